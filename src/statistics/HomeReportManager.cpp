/*
 * Builds the home screen's chart figures by reading campaign activity through repositories created
 * inside each call, so nothing is kept between calls. The first three methods pass straight
 * through to the global repository. The two chart methods walk a campaign's time-frame rows and
 * turn each into the same four figures through figuresOf. With one campaign the slots are hours
 * and hold raw counts; with several, each slot is a campaign and holds percentages, with the
 * counts moved to the annotations.
 */
#include "HomeReportManager.h"

#include "ActivityCampaignRepository.h"
#include "ActivityGlobalRepository.h"
#include "core/DateManager.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Figures = QHash<int, qint64>;

// The four chart figures of one time-frame row.
Figures figuresOf(const QVariantMap& row)
{
    // A column that is absent from the row or NULL converts to 0, so a figure is present for every
    // row.
    const auto n = [&row](const char* column) { return row.value(QLatin1String(column)).toLongLong(); };
    return {{HomeReportManager::Open, n("OpenCount")},
            {HomeReportManager::Click, n("ClickCount")},
            {HomeReportManager::UnsubscribeAndAbuse, n("UnsubscribeCount") + n("AbuseCount")},
            {HomeReportManager::Bounce, n("BounceCount")}};
}

// Shared by both chart methods. The hourly chart sorts again itself, and the campaign totals are
// sums, so neither result depends on this order.
const QString kOrder = QStringLiteral("YEAR, MONTH, DAY");

} // namespace

qint64 HomeReportManager::countStatCampaigns(const QString& accountID)
{
    return ActivityGlobalRepository(accountID).countCampaignIDs();
}

QVariantMap HomeReportManager::lastCampaignWithStat(const QString& accountID)
{
    return ActivityGlobalRepository(accountID).lastCampaign();
}

QList<QVariantMap> HomeReportManager::lastCampaignsWithStat(const QString& accountID)
{
    return ActivityGlobalRepository(accountID).lastCampaigns();
}

std::optional<HomeReportManager::Chart> HomeReportManager::timeFramesForCampaignID(const QString& accountID,
                                                                                   const QString& campaignID)
{
    ActivityCampaignRepository activity(campaignID, accountID);
    // The repository orders "YEAR, MONTH, DAY" with the day descending, so its first row
    // is not the first activity: the rows are put in time order here and the chart
    // starts at the earliest hour. Test and real rows count alike; of two rows of the
    // same hour the one delivered later stands.
    std::vector<std::pair<QDateTime, Figures>> rows;
    activity.enumerateTimeFramesWithOrderBy(kOrder, [&rows](const QVariantMap& row) {
        const QDateTime date =
            DateManager::dateWithHour(row.value(QStringLiteral("Hour")), row.value(QStringLiteral("Day")),
                                      row.value(QStringLiteral("Month")), row.value(QStringLiteral("Year")));
        // A row whose parts form no valid date belongs to no hour, and it must not become the
        // start of the chart.
        if (date.isValid())
            rows.emplace_back(date, figuresOf(row));
    });
    // The sort has to be stable: rows of the same hour keep their delivery order, and the insert
    // below then lets the last one replace the earlier ones.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QHash<QDateTime, Figures> stored;
    // Without rows the start stays an invalid date, the loop below does not run, and the empty
    // hash leads to the nullopt return.
    const QDateTime start = rows.empty() ? QDateTime() : rows.front().first;
    const QDateTime end = start.addDays(1);
    for (const auto& [date, figures] : rows) {
        if (date <= end)
            stored.insert(date, figures);
    }
    if (stored.isEmpty())
        return std::nullopt;

    Chart chart;
    // Stands in for an hour without a row, so that all 24 slots exist and each carries the four
    // figures.
    const Figures zeros{{Open, 0}, {Click, 0}, {UnsubscribeAndAbuse, 0}, {Bounce, 0}};
    for (int hour = 0; hour < 24; ++hour) {
        // Slots count from the first activity, not from midnight: with a start at 14:00, slot 3 is
        // 17:00 and slot 10 is 00:00 of the next day.
        const QDateTime date = start.addSecs(qint64(hour) * 3600);
        const Figures figures = stored.value(date, zeros);
        chart.timeFrames.insert(hour, figures);
        QVariantMap annotation;
        // The annotation map has text keys, so the figure numbers become "0" to "3" beside the
        // named entries.
        for (auto it = figures.cbegin(); it != figures.cend(); ++it)
            annotation.insert(QString::number(it.key()), it.value());
        // Here this is the hour the slot stands for, not the date the campaign was sent.
        annotation.insert(QStringLiteral("SentDate"), date);
        chart.annotations.insert(hour, annotation);
    }
    return chart;
}

HomeReportManager::Chart HomeReportManager::timeFramesForCampaignIDs(const QString& accountID,
                                                                     const QList<QVariantMap>& campaigns)
{
    Chart chart;
    const int count = int(campaigns.size());
    for (int i = 0; i < count; ++i) {
        const QVariantMap& campaign = campaigns[i];
        // Reverses the list: of 10 campaigns the first gets slot 9 and the last slot 0, so a list
        // with the newest first reads oldest to newest by slot.
        const int key = count - 1 - i;
        ActivityCampaignRepository activity(campaign.value(QStringLiteral("CampaignID")).toString(), accountID);
        qint64 recipients = activity.recipientCountIsTest(false);
        // Avoids a division by zero. The replacement also reaches the "RecipientCount" annotation,
        // which then says 1.
        if (recipients == 0)
            recipients = 1;
        // Seeded with all four figures so that a campaign without time-frame rows still gets zeros
        // in its slot.
        Figures totals{{Open, 0}, {Click, 0}, {UnsubscribeAndAbuse, 0}, {Bounce, 0}};
        activity.enumerateTimeFramesWithOrderBy(kOrder, [&totals](const QVariantMap& row) {
            const Figures figures = figuresOf(row);
            for (auto it = figures.cbegin(); it != figures.cend(); ++it)
                totals[it.key()] += it.value();
        });
        QVariantMap annotation;
        Figures percentages;
        for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
            annotation.insert(QString::number(it.key()), it.value());
            const double quotient = float(it.value()) / float(recipients);
            // Truncated, not rounded: 2 of 3 recipients give 66. There is no upper cap, so 3 opens
            // for 2 recipients give 150.
            percentages.insert(it.key(), qint64(std::trunc(quotient * 100.0)));
        }
        annotation.insert(QStringLiteral("RecipientCount"), recipients);
        annotation.insert(QStringLiteral("DisplayName"), campaign.value(QStringLiteral("DisplayName")));
        annotation.insert(QStringLiteral("SentDate"), campaign.value(QStringLiteral("SentDate")));
        chart.timeFrames.insert(key, percentages);
        chart.annotations.insert(key, annotation);
    }
    return chart;
}
