#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The home screen's chart of recent campaign activity, from the account's activity
// databases. No state: each operation opens the databases it needs and drops them.
// The home screen charts timeFramesForCampaignIDs of lastCampaignsWithStat when more
// than 4 campaigns have statistics, else timeFramesForCampaignID of the last one.
class HomeReportManager
{
public:
    HomeReportManager() = delete;

    // Figure numbers of the chart: opens, clicks, unsubscriptions with complaints, bounces.
    enum Figure
    {
        Open = 0,
        Click = 1,
        UnsubscribeAndAbuse = 2,
        Bounce = 3
    };

    // "TimeFrames": slot → figure → number; "Annotations": slot → figure → number,
    // with the slot's "SentDate" (one campaign) or "RecipientCount", "DisplayName" and
    // "SentDate" (several campaigns).
    struct Chart
    {
        QHash<int, QHash<int, qint64>> timeFrames;
        QHash<int, QVariantMap> annotations;
    };

    // Campaigns known to the statistics, with or without activity.
    static qint64 countStatCampaigns(const QString& accountID);
    // The most recently sent campaign with any activity ("CampaignID", "DisplayName",
    // "SentDate"…); empty when none.
    static QVariantMap lastCampaignWithStat(const QString& accountID);
    // Up to 10 of them, newest first.
    static QList<QVariantMap> lastCampaignsWithStat(const QString& accountID);
    // 24 hourly slots from the campaign's earliest time-frame row (UTC hours); nothing
    // when the campaign has no activity.
    static std::optional<Chart> timeFramesForCampaignID(const QString& accountID, const QString& campaignID);
    // One slot per campaign (the first of the list gets the highest): each figure as a
    // whole percentage of the campaign's real recipients (at least 1).
    static Chart timeFramesForCampaignIDs(const QString& accountID, const QList<QVariantMap>& campaigns);
};
