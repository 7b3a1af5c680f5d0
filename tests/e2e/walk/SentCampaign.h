#pragma once

// A campaign the person made, then sent and finished on the service, its activity
// brought to this computer as the events road stores it: five recipients, their opens
// and clicks on two links, a bounce, an unsubscription and a complaint over the first
// hours. For the walks that open a sent campaign's report.
#include "StandInRoute.h"

#include "core/FileSystem.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"

#include <QJsonArray>
#include <QTimeZone>

#include <sqlite3.h>

#include <array>

namespace walk {

// A recipient's row; one who opened it did so on a system and with a mail client.
inline QVariantMap emailRow(qint64 emailID, qint64 opens, qint64 clicks, qint64 system = 0, qint64 client = 0)
{
    const QVariant os = opens > 0 ? QVariant(system) : QVariant();
    const QVariant software = opens > 0 ? QVariant(client) : QVariant();
    QVariantMap row{
        {"EmailID", emailID},   {"ShortSendID", 1},      {"OpenCount", opens},           {"LastOpenDate", {}},
        {"ClickCount", clicks}, {"LastClickDate", {}},   {"OpenDesktop", opens > 0},     {"ShortGeolocationID", {}},
        {"ShortListID", {}},    {"OperatingSystem", os}, {"SoftwareOrBrowser", software}};
    for (const char* zero : {"Unsubscribe", "Bounce", "Abuse", "OpenMobile", "OpenDurationCount", "Test"})
        row.insert(QString::fromLatin1(zero), 0);
    return row;
}

// The hour's counts of opens, clicks, bounces, unsubscriptions and complaints.
inline QVariantMap hourRow(const QDateTime& hour, const std::array<int, 5>& counts)
{
    return {{"Year", hour.date().year()},
            {"Month", hour.date().month()},
            {"Day", hour.date().day()},
            {"Hour", hour.time().hour()},
            {"OpenCount", counts[0]},
            {"OpenDistinctCount", counts[0]},
            {"ClickCount", counts[1]},
            {"ClickDistinctCount", counts[1]},
            {"BounceCount", counts[2]},
            {"UnsubscribeCount", counts[3]},
            {"UnsubscribeDistinctCount", counts[3]},
            {"AbuseCount", counts[4]},
            {"AbuseDistinctCount", counts[4]},
            {"Test", 0}};
}

// The campaign's send, finished on the service.
inline bool sendOnTheService(const QString& account, const QString& campaign, const QString& send, const QString& name)
{
    return postStandIn(QStringLiteral("standin/routing/sends"), {{"id", send},
                                                                 {"campaignId", campaign},
                                                                 {"accountId", account},
                                                                 {"kind", 1},
                                                                 {"recipients", 5},
                                                                 {"displayName", name}}) &&
           postStandIn(QStringLiteral("standin/routing/sends/%1/script").arg(send),
                       {{"steps", QJsonArray{QJsonObject{{"state", "ROUTING"}, {"at", 0}},
                                             QJsonObject{{"state", "FINISH"}, {"at", 0}}}}});
}

// The identifier of the campaign's first send, as its database holds it.
inline QString firstSendOf(const QString& account, const QString& campaign)
{
    const QString path =
        FileSystem::objectFolder(DataKind::Campaigns, account, campaign) + QStringLiteral("/Campaign.db");
    sqlite3* db = nullptr;
    QString send;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT ID FROM Send WHERE Type = 0", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            send = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return send;
}

// What the send left in the campaign's database: the routing identifier the service
// gave its first send (the send's own identifier on the stand-in).
inline bool recordRouting(const QString& account, const QString& campaign, const QString& send)
{
    const QString path =
        FileSystem::objectFolder(DataKind::Campaigns, account, campaign) + QStringLiteral("/Campaign.db");
    sqlite3* db = nullptr;
    bool done = false;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray id = send.toUtf8();
        if (sqlite3_prepare_v2(db, "UPDATE Send SET RoutingID = ?1 WHERE ID = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            done = sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(db) == 1;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return done;
}

// What the events road stored of the campaign's activity: five recipients and their
// opens, clicks, a bounce, an unsubscription and a complaint over the first hours.
inline bool activityOnThisComputer(const QString& account, const QString& campaign, const QString& name,
                                   const QDateTime& firstHour)
{
    ActivityGlobalRepository global(account);
    if (!global.insertCampaignIDsBulk({{{"ShortCampaignID", 1}, {"CampaignID", campaign}, {"DisplayName", name}}}) ||
        !global.insertOrReplaceStatCampaignsTotalBulk({{{"ShortCampaignID", 1},
                                                        {"RecipientCount", 5},
                                                        {"SentDate", firstHour.addSecs(-3600)},
                                                        {"OpenCount", 7},
                                                        {"OpenDistinctCount", 4},
                                                        {"ClickCount", 4},
                                                        {"ClickDistinctCount", 3},
                                                        {"BounceCount", 1},
                                                        {"UnsubscribeCount", 1},
                                                        {"AbuseCount", 1},
                                                        {"Test", 0}}}) ||
        !global.insertEmailIDsBulk({{{"EmailID", 1}, {"Email", "reader1@atelier.example"}},
                                    {{"EmailID", 2}, {"Email", "reader2@atelier.example"}},
                                    {{"EmailID", 3}, {"Email", "reader3@atelier.example"}},
                                    {{"EmailID", 4}, {"Email", "reader4@atelier.example"}},
                                    {{"EmailID", 5}, {"Email", "reader5@atelier.example"}}}))
        return false;
    ActivityCampaignRepository activity(campaign, account);
    // Windows with Outlook, macOS with Apple Mail, iOS with Gmail.
    if (!activity.insertOrReplaceEmails({emailRow(1, 2, 1, 0, 0), emailRow(2, 1, 0, 1, 1), emailRow(3, 0, 0),
                                         emailRow(4, 3, 2, 0, 0), emailRow(5, 1, 1, 4, 3)}))
        return false;
    // Two tracked links: the first clicked by the first and fourth readers, the second
    // by the fifth.
    const auto click = [](qint64 urlID, qint64 emailID, qint64 clicks) {
        return QVariantMap{
            {"UrlID", urlID}, {"EmailID", emailID}, {"ClickCount", clicks}, {"ClickDistinctCount", 1}, {"Test", 0}};
    };
    return global.insertUrlIDsBulk(
               {{{"UrlID", 1}, {"Url", "https://atelier.example/sale"}, {"Kind", 3}, {"DisplayName", "Sale"}},
                {{"UrlID", 2}, {"Url", "https://atelier.example/blog"}, {"Kind", 3}, {"DisplayName", "Blog"}}}) &&
           activity.insertUrlsBulk({{{"UrlID", 1}, {"Test", 0}}, {{"UrlID", 2}, {"Test", 0}}}) &&
           activity.insertLinksBulk(
               {{{"LinkID", "walk-sale"}, {"UrlID", 1}}, {{"LinkID", "walk-blog"}, {"UrlID", 2}}}) &&
           activity.insertOrReplaceClicks({click(1, 1, 1), click(1, 4, 2), click(2, 5, 1)}) &&
           activity.insertOrReplaceTimeframesBulk({hourRow(firstHour, {3, 1, 1, 0, 0}),
                                                   hourRow(firstHour.addSecs(3600), {2, 2, 0, 1, 0}),
                                                   hourRow(firstHour.addSecs(5 * 3600), {1, 1, 0, 0, 1}),
                                                   hourRow(firstHour.addSecs(26 * 3600), {1, 0, 0, 0, 0})});
}

} // namespace walk
