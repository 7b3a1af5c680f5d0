/*
 * Cuts an inline style into parts by plain text search and reads whole numbers out of values. The
 * splitting knows nothing of quotes or parentheses. The two unit readers only choose which stretch
 * of the value to read and leave sign, digits and overflow to the shared integer reader.
 */
#include "StyleDeclarations.h"

#include <limits>

namespace StyleDeclarations {

QList<Part> read(const QString& style)
{
    QList<Part> parts;
    const QStringList pieces = style.split(u';');
    parts.reserve(pieces.size());
    for (const QString& piece : pieces) {
        Part part;
        part.text = piece;
        const qsizetype colon = piece.indexOf(u':');
        if (colon < 0) {
            part.name = piece;
        } else {
            part.hasColon = true;
            part.name = piece.left(colon);
            const qsizetype next = piece.indexOf(u':', colon + 1);
            part.value = next < 0 ? piece.mid(colon + 1) : piece.mid(colon + 1, next - colon - 1);
        }
        parts.append(part);
    }
    return parts;
}

qint64 integerValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        // The test runs before the multiplication, so nothing overflows. Once the limit is
        // reached, further digits keep it there, and its negative still fits the type.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? -value : value;
}

qint64 pxValue(const QString& value)
{
    const qsizetype px = value.indexOf(QLatin1String("px"));
    if (px < 0)
        return 0;
    // Every digit that stands right before the unit, with its sign: "2px solid",
    // "solid 12px" and "120px" alike.
    qsizetype start = px;
    while (start > 0 && value[start - 1] >= u'0' && value[start - 1] <= u'9')
        --start;
    // A minus directly before the digits belongs to the number, so "0 -12px" gives -12.
    if (start > 0 && value[start - 1] == u'-')
        --start;
    return integerValue(QStringView(value).mid(start, px - start));
}

qint64 unitValue(const QString& value)
{
    if (value.size() < 2)
        return integerValue(value);
    // The last two characters are dropped whatever they are, so "10em" gives 10 just as "10px"
    // does.
    return integerValue(QStringView(value).left(value.size() - 2));
}

} // namespace StyleDeclarations
