#include "ColorHex.h"

#include <optional>

namespace ColorHex {

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// A hexadecimal number as a scanner reads one: leading blanks skipped, an optional
// "0x" before digits, then as many digits as there are. No digit: no number.
std::optional<uint> scanHex(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')
        && hexDigit(text[i + 2]) >= 0)
        i += 2;
    uint value = 0;
    bool any = false;
    for (; i < text.size() && hexDigit(text[i]) >= 0; ++i) {
        value = value * 16 + uint(hexDigit(text[i]));
        any = true;
    }
    return any ? std::optional<uint>(value) : std::nullopt;
}

} // namespace

QColor colorWithHex(const QString& text)
{
    QString digits = text;
    digits.remove(u'#');
    if (digits.size() != 6 && digits.size() != 3)
        return QColor();
    const bool shortForm = digits.size() == 3;
    float components[3] = {0, 0, 0};
    int found = 0;
    for (qsizetype i = 0; i < digits.size() && found < 3; i += shortForm ? 1 : 2) {
        const QString pair = shortForm ? QString(2, digits[i]) : digits.mid(i, 2);
        if (const auto value = scanHex(pair))
            components[found++] = float(*value) / 255.0f;
    }
    return QColor::fromRgbF(components[0], components[1], components[2]);
}

QString hexColor(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("#000000");
    // From the 16-bit components, so that k/255 gives back exactly k.
    const QRgba64 rgb = color.toRgb().rgba64();
    const auto component = [](quint16 value) { return QStringLiteral("%1").arg(uint(value) * 255u / 65535u, 2, 16, QLatin1Char('0')).toUpper(); };
    return u'#' + component(rgb.red()) + component(rgb.green()) + component(rgb.blue());
}

} // namespace ColorHex
