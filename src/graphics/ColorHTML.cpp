/*
 * Turns a colour text from HTML into a QColor, sending hexadecimal texts to ColorHex and splitting
 * rgb texts at their commas.
 */
#include "ColorHTML.h"

#include "ColorHex.h"
#include "ModuleColorUtils.h"
#include "core/StringAdditions.h"

#include <algorithm>
#include <limits>

namespace ColorHTML {

namespace {

int leadingInt(const QString& text)
{
    // Clamped, since a plain cast would wrap: 4294967296 becomes 2147483647, not 0.
    const qint64 value = StringAdditions::leadingInteger(text);
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QColor colorFromHTMLColor(const QString& text)
{
    // "#" signs do not count: "#12" is as short as "12".
    if (text.size() - text.count(u'#') <= 2)
        return QColor(Qt::transparent);
    if (!text.toLower().contains(QLatin1String("rgb")))
        return ColorHex::colorWithHex(text);
    const qsizetype open = text.indexOf(u'(');
    if (open < 0)
        return QColor(Qt::transparent);
    // The last part keeps its closing parenthesis, as in "207)", which is why the values are read
    // as leading integers.
    const QStringList parts = text.mid(open + 1).split(u',');
    if (parts.size() < 3)
        return QColor(Qt::transparent);
    return ModuleColorUtils::easyColor(leadingInt(parts[0]), leadingInt(parts[1]), leadingInt(parts[2]));
}

} // namespace ColorHTML
