#pragma once

// Two sent campaigns' statistics on this computer, as the events road stores them: what
// the report walks read.
#include "ActivityFixtureWriter.h"

#include "core/UUIDShort.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

namespace walkstatistics {

inline const QStringList ShowReportTips{QStringLiteral("Show report"), QStringLiteral("Voir le rapport")};

// A reader's row: one open, on a computer, and the clicks on its links.
inline QVariantMap emailRow(qint64 emailID, qint64 system, qint64 client, qint64 clicks)
{
    QVariantMap row{{"EmailID", emailID},        {"ShortSendID", 1},           {"OpenCount", 1},
                    {"LastOpenDate", {}},        {"ClickCount", clicks},       {"LastClickDate", {}},
                    {"OpenDesktop", 1},          {"ShortGeolocationID", {}},   {"ShortListID", {}},
                    {"OperatingSystem", system}, {"SoftwareOrBrowser", client}};
    for (const char* zero : {"Unsubscribe", "Bounce", "Abuse", "OpenMobile", "OpenDurationCount", "Test"})
        row.insert(QString::fromLatin1(zero), 0);
    return row;
}

inline QVariantMap totals(qint64 shortID, const QDateTime& sent, qint64 recipients, qint64 opens, bool test)
{
    return {{"ShortCampaignID", shortID},
            {"RecipientCount", recipients},
            {"SentDate", sent},
            {"OpenCount", opens},
            {"OpenDistinctCount", opens},
            {"ClickCount", opens / 3},
            {"ClickDistinctCount", opens / 4},
            {"BounceCount", 2},
            {"UnsubscribeCount", 1},
            {"AbuseCount", 0},
            {"Test", test ? 1 : 0}};
}

// A send's opens and clicks as the hourly counters hold them, from the send on, one
// row every `step` seconds: each row takes `percent` of what is left, the last one the
// rest. Its bounces and unsubscription come in the first hour.
inline QList<QVariantMap> activityAfter(const QDateTime& sent, qint64 opens, bool test, int rows, qint64 step,
                                        int percent)
{
    QList<QVariantMap> hours;
    qint64 opensLeft = opens, clicksLeft = opens / 4;
    for (int row = 0; row < rows; ++row) {
        const bool last = row == rows - 1;
        const qint64 open = last ? opensLeft : (opensLeft * percent + 99) / 100;
        const qint64 click = last ? clicksLeft : (clicksLeft * percent + 99) / 100;
        opensLeft -= open;
        clicksLeft -= click;
        const bool first = row == 0 && !test;
        hours.append(statisticstest::hourRow({.hour = sent.addSecs(row * step),
                                              .open = open,
                                              .openDistinct = open,
                                              .click = click,
                                              .clickDistinct = click,
                                              .unsubscribe = first ? 1 : 0,
                                              .unsubscribeDistinct = first ? 1 : 0,
                                              .bounce = first ? 2 : 0,
                                              .test = test}));
    }
    return hours;
}

// What the events road stored of two sent campaigns: their totals, a test send of
// the first, who opened them (twenty addresses each) with which system and mail
// client, and when: the first over the three days since its send, the second, four
// months old, over ten weeks. Both carried two tracked links; five readers of the
// first clicked the shop, two of them the blog too.
inline QStringList statisticsOnThisComputer(const QString& account)
{
    const QStringList campaigns{UUIDShort::UUIDShortString(), UUIDShort::UUIDShortString()};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime firstSent = now.addDays(-3), testSent = firstSent.addSecs(-600), secondSent = now.addDays(-130);
    ActivityGlobalRepository global(account);
    if (!global.insertCampaignIDsBulk(
            {{{"ShortCampaignID", 1}, {"CampaignID", campaigns.at(0)}, {"DisplayName", "Walk winter sale"}},
             {{"ShortCampaignID", 2}, {"CampaignID", campaigns.at(1)}, {"DisplayName", "Walk spring news"}}}) ||
        !global.insertOrReplaceStatCampaignsTotalBulk({totals(1, firstSent, 1200, 480, false),
                                                       totals(1, testSent, 3, 3, true),
                                                       totals(2, secondSent, 800, 200, false)}))
        return {};
    constexpr qint64 Day = 86'400;
    const QList<QVariantMap> hours[] = {activityAfter(firstSent, 480, false, 3, Day, 60) +
                                            activityAfter(testSent, 3, true, 1, Day, 100),
                                        activityAfter(secondSent, 200, false, 10, 7 * Day, 30)};
    QList<QVariantMap> addresses;
    for (qint64 c = 0; c < campaigns.size(); ++c) {
        for (qint64 i = 0; i < 20; ++i)
            addresses.append(
                {{"EmailID", c * 100 + i}, {"Email", QStringLiteral("reader%1@walk.example").arg(c * 100 + i)}});
    }
    if (!global.insertEmailIDsBulk(addresses) ||
        !global.insertUrlIDsBulk(
            {{{"UrlID", 1}, {"Url", "https://atelier.example/shop"}, {"Kind", 3}, {"DisplayName", "Shop"}},
             {{"UrlID", 2}, {"Url", "https://atelier.example/blog"}, {"Kind", 3}, {"DisplayName", "Blog"}}}))
        return {};
    const auto click = [](qint64 urlID, qint64 emailID) {
        return QVariantMap{
            {"UrlID", urlID}, {"EmailID", emailID}, {"ClickCount", 1}, {"ClickDistinctCount", 1}, {"Test", 0}};
    };
    for (int c = 0; c < campaigns.size(); ++c) {
        ActivityCampaignRepository activity(campaigns.at(c), account);
        QList<QVariantMap> emails;
        for (qint64 i = 0; i < 20; ++i) {
            // The first campaign's clickers: the shop's five, the blog's two among them.
            const qint64 clicks = c == 0 && i < 5 ? (i == 1 || i == 2 ? 2 : 1) : 0;
            emails.append(emailRow(c * 100 + i, i % 5 == 0 ? 4 : 1, i % 5 == 0 ? 3 : 1, clicks));
        }
        if (!activity.insertOrReplaceEmails(emails) || !activity.insertOrReplaceTimeframesBulk(hours[c]) ||
            !activity.insertUrlsBulk({{{"UrlID", 1}, {"Test", 0}}, {{"UrlID", 2}, {"Test", 0}}}) ||
            !activity.insertLinksBulk(
                {{{"LinkID", "walk-shop"}, {"UrlID", 1}}, {{"LinkID", "walk-blog"}, {"UrlID", 2}}}))
            return {};
    }
    if (!ActivityCampaignRepository(campaigns.at(0), account)
             .insertOrReplaceClicks(
                 {click(1, 0), click(1, 1), click(1, 2), click(1, 3), click(1, 4), click(2, 1), click(2, 2)}))
        return {};
    return campaigns;
}

} // namespace walkstatistics
