/*
 * Converts between QColor and hexadecimal text, so that a colour with 8-bit components survives
 * being written by hexColor and read again by colorWithHex.
 */
#include "ColorHex.h"

#include "core/NumberString.h"

namespace ColorHex {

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
        // A short form doubles each digit: "#1AF" is read as 11, AA, FF, that is 17, 170, 255.
        const QString pair = shortForm ? QString(2, digits[i]) : digits.mid(i, 2);
        if (const auto value = NumberString::scanHex(pair))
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
    // An 8-bit 208 is held as 208 * 257 = 53456, and 53456 * 255 / 65535 is exactly 208, written
    // "D0".
    const auto component = [](quint16 value) {
        return QStringLiteral("%1").arg(uint(value) * 255u / 65535u, 2, 16, QLatin1Char('0')).toUpper();
    };
    return u'#' + component(rgb.red()) + component(rgb.green()) + component(rgb.blue());
}

} // namespace ColorHex
