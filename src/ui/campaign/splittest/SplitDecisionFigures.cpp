/*
 * Turns split statistics rows and send settings into the figures of a split test, in integer
 * arithmetic and without shared state.
 */
#include "SplitDecisionFigures.h"

#include "campaigns/SplitDecisionDate.h"

#include <algorithm>

namespace SplitDecisionFigures {

namespace {

quint64 count(const QVariantMap& row, const char* key)
{
    // A missing key reads as 0, so a row lacking its recipient count is skipped below.
    return row.value(QLatin1String(key)).toULongLong();
}

} // namespace

Rates ratesFromRows(const QList<QVariantMap>& rows, const QString& sendA, const QString& sendB)
{
    Rates rates;
    for (const QVariantMap& row : rows) {
        const quint64 recipients = count(row, "RecipientCount");
        if (recipients == 0)
            continue;
        const NumberText::Rate open = NumberText::rateOf(qint64(count(row, "OpenDistinctCount")), qint64(recipients));
        const NumberText::Rate click = NumberText::rateOf(qint64(count(row, "ClickDistinctCount")), qint64(recipients));
        const QString send = row.value(QStringLiteral("SendID")).toString();
        // Rows are not summed: a later row for the same send replaces the earlier rates.
        if (send == sendA) {
            rates.openA = open;
            rates.clickA = click;
        } else if (send == sendB) {
            rates.openB = open;
            rates.clickB = click;
        }
    }
    return rates;
}

int barPercent(const NumberText::Rate& rate)
{
    // Rounds tenths to the nearest whole: 347 gives 35, while 4 gives 0 and is then raised to 1.
    const qint64 whole = std::clamp<qint64>((rate.tenths + 5) / 10, 0, 100);
    return int(whole == 0 && (rate.tenths > 0 || rate.belowShown) ? 1 : whole);
}

Recipients recipientsOf(qint64 count, std::optional<qint64> percent)
{
    Recipients recipients;
    // Dividing by 200 before doubling keeps both groups equal: 1001 recipients at 15 per cent give
    // 75 each, so test is 150 and rest 851.
    recipients.test = 2 * (count * percent.value_or(0) / 200);
    recipients.rest = count - recipients.test;
    return recipients;
}

std::optional<QDateTime> decisionDate(const QDateTime& sent, qint64 delay, qint64 delayKind)
{
    return splitDecisionDate(sent, delay, delayKind);
}

TimeLeft timeLeft(qint64 seconds)
{
    TimeLeft left;
    if (seconds <= 0)
        return left;
    left.days = seconds / 86400;
    // Each unit subtracts the larger ones: 93784 seconds give 1 day, 26 - 24 = 2 hours and 1563 -
    // 120 - 1440 = 3 minutes.
    left.hours = seconds / 3600 - 24 * left.days;
    left.minutes = seconds / 60 - 60 * left.hours - 1440 * left.days;
    return left;
}

} // namespace SplitDecisionFigures
