/*
 * Turns counts and rates into text in a language's number style. Rates from two counts and rates
 * already in per cent are both reduced to whole tenths plus two flags, and one function writes
 * that form, so both read alike. Counts are computed in integers throughout; floating point serves
 * only rates that arrive as doubles.
 */
#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

NumberStyle NumberStyle::forLanguage(QStringView language)
{
    // The third character must end the language code: "FR-ca" matches, "fro" falls to English.
    const bool french = language.size() >= 2 && language.left(2).compare(u"fr", Qt::CaseInsensitive) == 0 &&
                        (language.size() == 2 || language.at(2) == u'-' || language.at(2) == u'_');
    if (french)
        return {QStringLiteral("\u00A0"), QStringLiteral(","), QStringLiteral("\u00A0")};
    return {QStringLiteral(","), QStringLiteral("."), QString()};
}

namespace NumberText {

namespace {

// The quotient rounded half away from zero; the divisor is above 0.
qint64 roundedQuotient(__int128 dividend, __int128 divisor)
{
    const bool negative = dividend < 0;
    const __int128 magnitude = negative ? -dividend : dividend;
    __int128 quotient = magnitude / divisor;
    // Compares the remainder with half the divisor without fractions: 5 / 2 leaves 1, and 2 >= 2
    // raises the quotient to 3.
    if (2 * (magnitude % divisor) >= divisor)
        ++quotient;
    return qint64(negative ? -quotient : quotient);
}

QString grouped(quint64 magnitude, const QString& separator)
{
    QString digits = QString::number(magnitude);
    // Working from the right leaves the positions still to visit unmoved: 1234567 is split at 4,
    // then at 1. Stopping above 0 keeps a separator from leading "123".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return digits;
}

} // namespace

QString count(qint64 value, const NumberStyle& style)
{
    // Negated as unsigned because the lowest qint64 has no positive counterpart in its own type.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = grouped(magnitude, style.thousandSeparator);
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

Rate rateOf(qint64 part, qint64 whole)
{
    if (whole == 0)
        return {};
    // Thousandths of the whole are tenths of a per cent: 3 of 7 gives 3000 / 7, rounded to 429,
    // shown as "42.9%". The product needs more than 64 bits for large counts.
    __int128 dividend = __int128(part) * 1000;
    __int128 divisor = whole;
    // The sign moves to the dividend, since the rounding helper needs a divisor above 0.
    if (divisor < 0) {
        dividend = -dividend;
        divisor = -divisor;
    }
    const qint64 tenths = roundedQuotient(dividend, divisor);
    // 1999 of 2000 is 999.5 tenths and rounds to 1000, so it is flagged; 2000 of 2000 is not.
    const bool shortOfWhole = dividend > 0 && dividend < divisor * 1000;
    return {tenths, part != 0 && tenths == 0, shortOfWhole && tenths == 1000};
}

Rate rateOfPercent(double percent)
{
    if (!std::isfinite(percent) || percent == 0)
        return {};
    // Rates come computed in single precision, with a few roundings on the way: a value
    // within a few of its units in the last place of a half (x.x5 stored as x.x4999…)
    // is that half, and rounds up as its count would. Any farther value rounds once, at
    // the digit shown: 43.54995 is 43.5, never 43.55 and then 43.6.
    constexpr double Largest = 1e12;
    const double tenths = std::abs(std::clamp(percent, -Largest, Largest)) * 10;
    const double noise = 4 * double(std::numeric_limits<float>::epsilon()) * tenths;
    const double whole = std::floor(tenths);
    // Near 43.55 the noise is about 0.0002 tenths: 435.49999 counts as a half and gives 436, while
    // 435.4995 stays 435.
    const qint64 magnitude = qint64(whole) + (tenths - whole >= 0.5 - noise ? 1 : 0);
    const qint64 shown = percent < 0 ? -magnitude : magnitude;
    // Zero returned earlier, so a shown 0 here always comes from a value that was not 0.
    return {shown, shown == 0, percent > 0 && shown == 1000 && tenths < 1000 - noise};
}

QString rateText(const Rate& rate, const NumberStyle& style)
{
    const QString percentSign = style.percentSpacing + QLatin1Char('%');
    if (rate.tenths == 0 && rate.belowShown)
        return QStringLiteral("<\u00A00") + style.decimalSeparator + QLatin1Char('1') + percentSign;
    if (rate.tenths == 1000 && rate.aboveShown)
        return QStringLiteral(">\u00A099") + style.decimalSeparator + QLatin1Char('9') + percentSign;
    const quint64 magnitude = rate.tenths < 0 ? quint64(0) - quint64(rate.tenths) : quint64(rate.tenths);
    QString text = grouped(magnitude / 10, style.thousandSeparator);
    if (magnitude % 10 != 0)
        text += style.decimalSeparator + QString::number(magnitude % 10);
    return (rate.tenths < 0 ? QStringLiteral("-") : QString()) + text + percentSign;
}

QString percent(qint64 part, qint64 whole, const NumberStyle& style)
{
    return rateText(rateOf(part, whole), style);
}

QString percentOf(double percent, const NumberStyle& style)
{
    return rateText(rateOfPercent(percent), style);
}

QString countAndPercent(qint64 part, qint64 whole, const NumberStyle& style)
{
    // Both places are filled in one pass, so the inserted texts are not searched for markers.
    return QStringLiteral("%1 (%2)").arg(count(part, style), percent(part, whole, style));
}

} // namespace NumberText
