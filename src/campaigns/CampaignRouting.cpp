// Routing preparation: the sends about to be routed, the recipients each receives, and
// the outcome of the upload. Every operation is one transaction.
#include "CampaignRepository.h"

#include "CampaignStatements.h"
#include "core/DateManager.h"
#include "core/Log.h"

#include <cmath>

namespace {

using campaignstatements::describe;

const QString kSendRowStatement = QStringLiteral(
    "INSERT INTO SEND (ID, Type, CampaignID, RoutingID, AuthID, Kind, TotalEmailCount, SentDate, "
    "ProgressSentEmailCount, ProgressBounceCount, RejectedReason, OpenCount, UnsubscribeCount, BounceCount, "
    "AbuseCount, State, Credits, SendSetting_ID, SplitVersion) VALUES (:ID, :Type, :CampaignID, :RoutingID, "
    ":AuthID, :Kind, :TotalEmailCount, :SentDate, :ProgressSentEmailCount, :ProgressBounceCount, :RejectedReason, "
    ":OpenCount, :UnsubscribeCount, :BounceCount, :AbuseCount, :State, :Credits, :SendSetting_ID, :SplitVersion)");
const QString kContentRowStatement = QStringLiteral(
    "INSERT INTO CONTENT (ID, Kind, Updated, URI, UpdatedThumbnail, UpdatedFull, HtmlContentLastUpdate, "
    "TextContentHtmlBaseDate, EditorUsed, Send_ID) VALUES (:ID, :Kind, :Updated, :URI, :UpdatedThumbnail, "
    ":UpdatedFull, :HtmlContentLastUpdate, :TextContentHtmlBaseDate, :EditorUsed, :Send_ID)");
const QString kLinkRowStatement = QStringLiteral(
    "INSERT INTO LINK (ID, DisplayName, TrackingID, Kind, URL, GoogleAnalyticsContent, XPath, Content_ID) VALUES "
    "(:ID, :DisplayName, :TrackingID, :Kind, :URL, :GoogleAnalyticsContent, :XPath, :Content_ID)");
const QString kTestRecipientStatement = QStringLiteral(
    "INSERT INTO TESTRECIPIENT (Recipient_ID, LocalPart, Domain, Send_ID) VALUES (:Recipient_ID, :LocalPart, "
    ":Domain, :Send_ID)");
const QString kNormalAssignment = QStringLiteral("UPDATE RECIPIENT SET Send_ID = ? WHERE Send_ID IS NULL");

const char* const kSendFailure = "Unable to insert send due to : %1 - Query : %2 - Object : %3";
const char* const kContentFailure = "Unable to insert content due to : %1 - Query : %2 - Object : %3";
const char* const kLinkFailure = "Unable to insert link due to : %1 - Query : %2 - Object : %3";
const char* const kRecipientFailure = "Unable to insert recipient due to : %1 - Query : %2 - Object : %3";

// The send row's 19 values in statement order. A send without date gets the minimum
// date, the mark of a send not routed yet.
QVariantList sendRowArguments(const CampaignSendEntity& send)
{
    static const QStringList columns{QStringLiteral("ID"),
                                     QStringLiteral("Type"),
                                     QStringLiteral("CampaignID"),
                                     QStringLiteral("RoutingID"),
                                     QStringLiteral("AuthID"),
                                     QStringLiteral("Kind"),
                                     QStringLiteral("TotalEmailCount"),
                                     QStringLiteral("SentDate"),
                                     QStringLiteral("ProgressSentEmailCount"),
                                     QStringLiteral("ProgressBounceCount"),
                                     QStringLiteral("RejectedReason"),
                                     QStringLiteral("OpenCount"),
                                     QStringLiteral("UnsubscribeCount"),
                                     QStringLiteral("BounceCount"),
                                     QStringLiteral("AbuseCount"),
                                     QStringLiteral("State"),
                                     QStringLiteral("Credits"),
                                     QStringLiteral("SendSetting_ID"),
                                     QStringLiteral("SplitVersion")};
    QVariantList arguments;
    arguments.reserve(columns.size());
    for (const QString& column : columns)
        arguments.append(send.value(column));
    if (!send.SentDate().isValid())
        arguments[7] = DateManager::minDateValue();
    return arguments;
}

QString describe(const CampaignSendEntity& send)
{
    return describe(send.valuesDictionary());
}

// Runs one statement; on failure logs `line` with the error, the statement and the
// object, and answers false.
bool run(QVDatabase& db, const QString& sql, const QVariantList& arguments, const char* line, const QString& object)
{
    if (db.executeUpdateWithArguments(sql, arguments))
        return true;
    QV_LOG_ERROR(line, db.lastErrorMessage(), sql, object);
    return false;
}

// The same with named values; a map lacking one of them fails without running.
bool runWithMap(QVDatabase& db, const QString& sql, const QVariantMap& map, const char* line)
{
    QVStatement statement = db.prepareStatement(sql);
    QString why;
    if (campaignstatements::executeWithMap(db, statement, map, &why))
        return true;
    QV_LOG_ERROR(line, why, sql, describe(map));
    return false;
}

qint64 firstInteger(QVDatabase& db, const QString& sql, const QVariantList& arguments)
{
    QVResultSet rows = db.executeQueryWithArguments(sql, arguments);
    return rows.next() ? rows.longLongIntForColumnIndex(0) : 0; // a failed count counts 0
}

qint64 unassignedCount(QVDatabase& db)
{
    return firstInteger(db, QStringLiteral("SELECT COUNT(1) FROM Recipient WHERE Send_ID IS NULL"), {});
}

qint64 assignedCount(QVDatabase& db, const QVariant& sendID)
{
    return firstInteger(db, QStringLiteral("SELECT COUNT(1) FROM Recipient WHERE Send_ID = ?"), {sendID});
}

// The condition that keeps each of `total` rows with a probability that gives about
// `wanted` rows plus six standard deviations and a little more; nothing when that
// keeps every row anyway.
QString samplingCondition(qint64 wanted, qint64 total)
{
    const double expected = double(wanted) + 6.0 * std::sqrt(double(wanted)) + 100.0;
    if (expected >= double(total))
        return QString();
    // RANDOM() masked to 62 bits is uniform on [0, 2^62).
    const auto threshold = qint64(expected / double(total) * 4611686018427387904.0);
    return QStringLiteral(" AND (RANDOM() & 4611686018427387903) < %1").arg(threshold);
}

bool insertCopies(QVDatabase& db, const QList<QVariantMap>& contents, const QList<QVariantMap>& links)
{
    for (const QVariantMap& content : contents) {
        if (!runWithMap(db, kContentRowStatement, content, kContentFailure))
            return false;
    }
    for (const QVariantMap& link : links) {
        if (!runWithMap(db, kLinkRowStatement, link, kLinkFailure))
            return false;
    }
    return true;
}

} // namespace

bool CampaignRepository::prepareForRoutingTestWithSends(const QList<std::shared_ptr<CampaignSendEntity>>& sends,
                                                        const QList<QVariantMap>& andTestRecipients,
                                                        const QList<QVariantMap>& andContents,
                                                        const QList<QVariantMap>& andLinks)
{
    return runInTransaction(
        [&](QVDatabase& db) {
            for (const auto& send : sends) {
                if (!run(db, kSendRowStatement, sendRowArguments(*send), kSendFailure, describe(*send)))
                    return false;
            }
            if (!insertCopies(db, andContents, andLinks))
                return false;
            for (const QVariantMap& tester : andTestRecipients) {
                const QVariantList arguments{
                    tester.value(QStringLiteral("ID")), tester.value(QStringLiteral("LocalPart")),
                    tester.value(QStringLiteral("Domain")), tester.value(QStringLiteral("Send_ID"))};
                if (!run(db, kTestRecipientStatement, arguments, kRecipientFailure, describe(tester)))
                    return false;
            }
            return true;
        },
        nullptr);
}

bool CampaignRepository::prepareForRoutingPreviewWithSend(const CampaignSendEntity& send,
                                                          const QList<QVariantMap>& andContents,
                                                          const QList<QVariantMap>& andLinks)
{
    return runInTransaction(
        [&](QVDatabase& db) {
            return run(db, kSendRowStatement, sendRowArguments(send), kSendFailure, describe(send)) &&
                   insertCopies(db, andContents, andLinks);
        },
        nullptr);
}

bool CampaignRepository::prepareForRoutingWithSend(const CampaignSendEntity& send, Error* error)
{
    const QVariant sendID = send.ID();
    return runInTransaction(
        [&](QVDatabase& db) {
            return run(db, kNormalAssignment, {sendID},
                       "Unable to update recipient due to : %1 - Query : %2 - Object : %3", sendID.toString());
        },
        error, true);
}

bool CampaignRepository::prepareForSplitRoutingWithSendA(const CampaignSendEntity& sendA,
                                                         const CampaignSendEntity& andSendB,
                                                         const CampaignSendEntity& andSendC, qint64 andSplitPercent)
{
    // Above 100, A would take more than its half of the test share, and B less.
    if (andSplitPercent < 0 || andSplitPercent > 100) {
        QV_LOG_ERROR("Unable to split the routing : percent %1 is outside 0 to 100", andSplitPercent);
        return false;
    }
    return runInTransaction(
        [&](QVDatabase& db) {
            const QString sendC = describe(andSendC);
            if (!run(db, kSendRowStatement, sendRowArguments(andSendC), kSendFailure, sendC))
                return false;
            const QString settings = QStringLiteral(
                "INSERT INTO SENDSETTING (ID, TextualContentKind, CopyFromToReplyTo, Priority, MonitorEvents,"
                "Authenticated,GoogleAnalyticsActivated, UnsubscribeLinkNeeded,AdvancedFieldsUsed,UseCustomDomain) "
                "VALUES (?, 0, 1, 0, 0, 1,0,1,0,0)");
            if (!db.executeUpdateWithArguments(settings, {andSendC.value(QStringLiteral("SendSetting_ID"))}) ||
                !db.executeUpdateWithArguments(QStringLiteral("UPDATE SEND SET Kind=3 WHERE ID in (?,?)"),
                                               {sendA.ID(), andSendB.ID()})) {
                QV_LOG_ERROR(kSendFailure, db.lastErrorMessage(), kSendRowStatement, sendC);
                return false;
            }

            const qint64 unassigned = unassignedCount(db);
            // A and B each take `share` unassigned recipients at random, B among those A
            // left: one random pick of twice the share, split in its drawn order. The
            // random order is drawn for a Bernoulli sample a little larger than the
            // pick instead of for every unassigned recipient; in the rare case of a
            // sample short of the pick, A and B are topped up from the rest.
            const qint64 share = unassigned * andSplitPercent / 200;
            const QString pick =
                QStringLiteral("UPDATE RECIPIENT SET Send_ID = CASE WHEN pick.Position <= %1 THEN ? ELSE ? END "
                               "FROM (SELECT Picked, row_number() OVER (ORDER BY Draw) AS Position FROM (SELECT "
                               "rowid AS Picked, RANDOM() AS Draw FROM Recipient WHERE Send_ID IS NULL%3 ORDER BY "
                               "Draw LIMIT %2) ORDER BY Picked) AS pick WHERE Recipient.rowid = pick.Picked")
                    .arg(share)
                    .arg(share * 2)
                    .arg(samplingCondition(2 * share, unassigned));
            // Recipients a send holds already (left from an earlier routing) are not
            // part of its share.
            const qint64 heldByA = assignedCount(db, sendA.ID());
            const qint64 heldByB = assignedCount(db, andSendB.ID());
            if (!run(db, pick, {sendA.ID(), andSendB.ID()}, kRecipientFailure,
                     QStringLiteral("%1, %2").arg(sendA.ID().toString(), andSendB.ID().toString())))
                return false;
            for (const auto& [send, held] : {std::pair{&sendA, heldByA}, std::pair{&andSendB, heldByB}}) {
                const qint64 missing = share - (assignedCount(db, send->ID()) - held);
                if (missing <= 0)
                    continue;
                const QString topUp = QStringLiteral("UPDATE RECIPIENT SET Send_ID = ? WHERE rowid IN (SELECT rowid "
                                                     "FROM Recipient WHERE Send_ID IS NULL ORDER BY RANDOM() LIMIT %1)")
                                          .arg(missing);
                if (!run(db, topUp, {send->ID()}, kRecipientFailure, send->ID().toString()))
                    return false;
            }
            return run(db, kNormalAssignment, {andSendC.ID()}, kRecipientFailure, andSendC.ID().toString());
        },
        nullptr, true);
}

// A send map may also give "RoutingID", the identifier the service routes the send
// under once it took it.
bool CampaignRepository::saveState(qint64 state, const QDateTime& andSentDate, const QList<QVariantMap>& forSends,
                                   Error* error)
{
    const QDateTime date = andSentDate.isValid() ? andSentDate : DateManager::minDateValue();
    const QString sql = QStringLiteral(
        "UPDATE Send SET State = ?, SentDate = ?, TotalEmailCount = ?, RoutingID = ifnull(?, RoutingID) WHERE ID = ?");
    return runInTransaction(
        [&](QVDatabase& db) {
            for (const QVariantMap& send : forSends) {
                // A map without routing identifier binds NULL: the row keeps its own.
                const QVariantList arguments{state, date, send.value(QStringLiteral("TotalEmailCount")),
                                             send.value(QStringLiteral("RoutingID")), send.value(QStringLiteral("ID"))};
                if (!run(db, sql, arguments, "Unable to update Send due to : %1 - Query : %2 - Object : %3",
                         describe(send)))
                    return false;
            }
            return true;
        },
        error);
}
