/*
 * Converts between colours with components from 0 to 1 and their hexadecimal or comma-separated
 * texts. The readers report no failure: text without a readable number gives opaque black, which a
 * caller cannot tell from a black that was written.
 */
#include "HTMLutilsColors.h"

#include "core/NumberString.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace HTMLutils {

namespace {

// The first decimal integer of the piece, after skipping everything before its
// first digit; nothing when it has no digit.
std::optional<qint64> firstInteger(const QString& piece)
{
    qsizetype i = 0;
    while (i < piece.size() && !(piece[i] >= u'0' && piece[i] <= u'9'))
        ++i;
    if (i == piece.size())
        return std::nullopt;
    qint64 value = 0;
    // Capping after every digit keeps the product far inside 64 bits, however long the digit run.
    for (; i < piece.size() && piece[i] >= u'0' && piece[i] <= u'9'; ++i)
        value = std::min<qint64>(value * 10 + (piece[i].unicode() - u'0'), std::numeric_limits<qint32>::max());
    return value;
}

QString hexComponent(double component)
{
    // The clamp keeps the text at two digits; 0.5 gives 127.5, cut to 127, written "7F".
    const int value = std::clamp(int(component * 255.0), 0, 255);
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString getHTMLvalueForColor(const std::optional<RGBColor>& color)
{
    if (!color)
        return QString();
    return u'#' + hexComponent(color->red) + hexComponent(color->green) + hexComponent(color->blue);
}

RGBColor colorWithHexColorString(const QString& text)
{
    QString digits = text;
    digits.remove(u'#');
    // Digits fill from the low end: "fff" reads as 0x000FFF, so red 0, green 15, blue 255.
    const quint32 value = NumberString::scanHex(digits).value_or(0);
    return RGBColor{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, 1.0};
}

RGBColor colorWithRGBColorString(const QString& text)
{
    qint64 current = 0;
    QList<qint64> values;
    for (const QString& piece : text.split(u',')) {
        // The number outlives its piece, so "10,,30" gives 10, 10, 30.
        if (const std::optional<qint64> number = firstInteger(piece))
            current = *number;
        values.append(current);
    }
    const auto component = [&](qsizetype i) {
        // A piece that is absent altogether gives 0 and repeats nothing: "10,20" has blue 0.
        return i < values.size() ? std::min<double>(double(values[i]) / 255.0, 1.0) : 0.0;
    };
    return RGBColor{component(0), component(1), component(2), 1.0};
}

} // namespace HTMLutils
