#pragma once

#include "statistics/HomeReportManager.h"

#include <QDateTime>
#include <QString>

// What the home screen's chart shows, read from the account's activity stores: an
// empty last day without any campaign in the statistics, the last campaign with
// activity hour by hour with one to four, the last ten side by side with more.
// Reading it opens databases: never on the main thread.
struct HomeChartData
{
    // More campaigns than this in the statistics are shown side by side.
    static constexpr int SingleCampaignLimit = 4;

    enum class Mode
    {
        Empty, // no campaign: an empty chart of the last day, the title left as it was
        OneCampaign, // the last campaign, hour by hour over a day from its first activity
        SideBySide, // the last campaigns, each figure as a share of its recipients
        Keep, // one campaign without activity rows: the chart keeps what it shows
        Hidden // side by side, but nothing to show
    };

    // Figure numbers (HomeReportManager::Figure): opens, clicks, unsubscribers, bounces.
    static constexpr int SeriesCount = 4;

    Mode mode = Mode::Empty;
    qint64 campaignsWithStatistics = 0;
    QString title;
    QDateTime first;
    QDateTime last;
    HomeReportManager::Chart chart;

    bool showsPercentages() const { return mode == Mode::SideBySide; }
    bool showsAxisXTitle() const { return mode == Mode::OneCampaign; }

    static HomeChartData load(const QString& accountID, const QDateTime& now);
};
