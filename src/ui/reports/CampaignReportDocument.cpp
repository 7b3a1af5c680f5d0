/*
 * Builds the JSON object for the report export from the manager's figures. It works out the
 * display-time shares and the device and mail-client splits, pairs counts with their rates through
 * countAndRate, and nests it all under general_stats beside the statistics type and the routing
 * identifier. It only reads the manager and keeps no state between calls.
 */
#include "CampaignReportDocument.h"

#include "ReportHomeFigures.h"
#include "ReportTechnologyFigures.h"
#include "core/Strings.h"
#include "statistics/CampaignReportManager.h"

#include <QJsonArray>

#include <cmath>

namespace CampaignReportDocument {

namespace {

// JSON has no NaN or infinity, so both are caught here before the value goes in; the count is
// passed on unchanged.
QJsonObject countAndRate(qint64 count, float rate)
{
    // A rate that is not a number (nothing to divide) is sent as 0.
    return {{QStringLiteral("count"), count}, {QStringLiteral("rate"), std::isfinite(rate) ? double(rate) : 0.0}};
}

// The two rates of a split, unrounded, and its groups' list, the largest first.
QJsonObject split(const ReportTechnologyFigures::Split& split, const QString& firstKey, const QString& secondKey)
{
    const qint64 total = split.firstCount + split.secondCount;
    // The second rate is what is left of 100, so the two add up: counts 3 and 1 give 75 and 25.
    // With both counts 0 the rates are 0 and 0, not 0 and 100.
    const float first = total > 0 ? float(split.firstCount) / float(total) * 100.0f : 0.0f;
    const float second = total > 0 ? 100.0f - first : 0.0f;
    QJsonArray list;
    for (const ReportTechnologyFigures::Bar& bar : split.bars)
        list.append(QJsonObject{{QStringLiteral("rate"), bar.percent}, {QStringLiteral("name"), bar.name}});
    return {{firstKey, double(first)}, {secondKey, double(second)}, {QStringLiteral("list"), list}};
}

} // namespace

QJsonObject build(const CampaignReportManager& manager, const QString& routingID)
{
    const qint64 glance = manager.overViewCount();
    const qint64 read = manager.readCount();
    const qint64 inDepth = manager.advancedReadCount();
    // The keys below are written in another order than the shares: rapid_rate takes the first,
    // quick_rate the second and inDepth_rate the third.
    const ReportHomeFigures::ExactShares time = ReportHomeFigures::exactDisplayTime(glance, read, inDepth);
    // no_enough_data is 1 only when the three counts add up to 0; the title goes along either way.
    const QJsonObject displayTime{{QStringLiteral("no_enough_data"), glance + read + inDepth == 0 ? 1 : 0},
                                  {QStringLiteral("no_enough_data_title"),
                                   Strings::text(QStringLiteral("UcStatSingleMonitoring_DisplayTimeNoEnoughtData"))},
                                  {QStringLiteral("quick_rate"), time.second},
                                  {QStringLiteral("rapid_rate"), time.first},
                                  {QStringLiteral("inDepth_rate"), time.third}};
    const QJsonObject virality{{QStringLiteral("facebook_count"), manager.facebookCount()},
                               {QStringLiteral("google_count"), manager.googlePlusCount()},
                               {QStringLiteral("twitter_count"), manager.twitterCount()}};

    const ReportTechnologyFigures::Shares shares = ReportTechnologyFigures::shares(manager.allTechnologies());
    const QJsonObject technology{{QStringLiteral("desktop_mobile"),
                                  split(shares.devices, QStringLiteral("desktop_rate"), QStringLiteral("mobile_rate"))},
                                 {QStringLiteral("email_tools"),
                                  split(shares.clients, QStringLiteral("app_rate"), QStringLiteral("webmail_rate"))}};

    // The reactivity rate has no count of its own here, so its count is sent as 0 to keep the
    // shape of the other rate entries.
    const QJsonObject general{
        {QStringLiteral("total_recipient"), manager.recipientCount()},
        {QStringLiteral("bounces"), countAndRate(manager.bounceCount(), manager.bounceRate())},
        {QStringLiteral("clicks"), countAndRate(manager.clickCount(), manager.clickRate())},
        {QStringLiteral("openings"), countAndRate(manager.openCount(), manager.openRate())},
        {QStringLiteral("opt_outs"),
         countAndRate(manager.abuseAndUnsubscribeCount(), manager.abuseAndUnsubscribeRate())},
        {QStringLiteral("reactivity_rate"), countAndRate(0, manager.reactivityRate())},
        {QStringLiteral("general_behavior"),
         QJsonObject{{QStringLiteral("display_time"), displayTime}, {QStringLiteral("virality"), virality}}},
        {QStringLiteral("technology"), technology}};

    // The type tells the receiver how to read the counts, as the same keys are used for both
    // settings of the manager's switch. The routing identifier is passed on as given, also when
    // empty.
    return {{QStringLiteral("stats_type"), manager.distinct() ? QStringLiteral("distinct") : QStringLiteral("global")},
            {QStringLiteral("routing_id"), routingID},
            {QStringLiteral("general_stats"), general}};
}

} // namespace CampaignReportDocument
