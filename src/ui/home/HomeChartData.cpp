/*
 * Chooses what the home chart shows from the number of campaigns that have statistics, then reads
 * only the data that choice needs. The mode tells the reader which of the other fields were
 * filled.
 */
#include "HomeChartData.h"

#include "core/Strings.h"

HomeChartData HomeChartData::load(const QString& accountID, const QDateTime& now)
{
    HomeChartData data;
    data.campaignsWithStatistics = HomeReportManager::countStatCampaigns(accountID);
    if (data.campaignsWithStatistics <= 0) {
        data.mode = Mode::Empty;
        data.first = now.addDays(-1);
        data.last = now;
        return data;
    }
    if (data.campaignsWithStatistics <= SingleCampaignLimit) {
        const QVariantMap last = HomeReportManager::lastCampaignWithStat(accountID);
        const std::optional<HomeReportManager::Chart> frames =
            HomeReportManager::timeFramesForCampaignID(accountID, last.value(QStringLiteral("CampaignID")).toString());
        if (!frames) {
            // Title, dates and chart are still unset here, so the mode must be checked before any
            // of them is used.
            data.mode = Mode::Keep;
            return data;
        }
        data.mode = Mode::OneCampaign;
        data.title = last.value(QStringLiteral("DisplayName")).toString();
        data.chart = *frames;
        // The day starts at the first frame's own date, which the view uses to label the hours.
        data.first = data.chart.annotations.value(0).value(QStringLiteral("SentDate")).toDateTime();
        data.last = data.first.addDays(1);
        return data;
    }
    const QList<QVariantMap> campaigns = HomeReportManager::lastCampaignsWithStat(accountID);
    data.chart = HomeReportManager::timeFramesForCampaignIDs(accountID, campaigns);
    if (data.chart.timeFrames.isEmpty()) {
        data.mode = Mode::Hidden;
        return data;
    }
    data.mode = Mode::SideBySide;
    data.title = Strings::text(QStringLiteral("UcHome_MultipleCampaignsResult"));
    // In this mode the view labels its slots with campaign names, not with these dates.
    data.first = now;
    data.last = now.addDays(9);
    return data;
}
