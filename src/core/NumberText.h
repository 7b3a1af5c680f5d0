#pragma once

#include <QString>
#include <QStringView>

// How a language writes its numbers: the separators and what stands between a rate and
// its "%". Everything the program shows or writes, and the service's documents, take
// their counts and rates from here, so that one figure reads the same everywhere.
struct NumberStyle
{
    QString thousandSeparator;
    QString decimalSeparator;
    // Nothing in English ("42.9%"); a no-break space in French ("42,9 %").
    QString percentSpacing;

    // French for "fr" (and "fr-…", "fr_…"); English for any other code.
    static NumberStyle forLanguage(QStringView language);
    bool operator==(const NumberStyle&) const = default;
};

namespace NumberText {

// The count grouped by thousands: "98,500", "98 500".
QString count(qint64 value, const NumberStyle& style);

// A rate as the program shows it: one decimal digit, rounded half away from zero.
struct Rate
{
    qint64 tenths = 0;
    // The exact value was not 0 but rounds to 0: it must not read "0%".
    bool belowShown = false;
    // The exact value was short of 100 but rounds to 100: it must not read "100%", as
    // if every one of the whole were counted.
    bool aboveShown = false;
    bool operator==(const Rate&) const = default;
};
// part / whole × 100, exactly; 0 when whole is 0.
Rate rateOf(qint64 part, qint64 whole);
// A rate already in per cent, as documents carry it (single-precision noise is ignored);
// what is not a number reads 0.
Rate rateOfPercent(double percent);

// "42.9%", "50%" (no decimal when it is 0), "< 0.1%" for a rate that rounds to 0 from
// a value that is not 0, "> 99.9%" for one that rounds to 100 from below; in French
// "42,9 %", "< 0,1 %", "> 99,9 %".
QString rateText(const Rate& rate, const NumberStyle& style);
// Shorthands: rateText(rateOf(part, whole)) and rateText(rateOfPercent(percent)).
QString percent(qint64 part, qint64 whole, const NumberStyle& style);
QString percentOf(double percent, const NumberStyle& style);
// "8 (0.4%)": a count with its rate over the whole.
QString countAndPercent(qint64 part, qint64 whole, const NumberStyle& style);

} // namespace NumberText
