// Fixed queries and bulk writes on the sends, settings, contents, links, objects,
// attachments, testers and previews of a campaign.
#include "CampaignRepository.h"

#include "storage/QVDatabaseQueue.h"

#include <algorithm>

// Loads the rows of a query with named parameters into typed entities, in the order the query
// gives them. The result of runQuery is not passed on, so an empty list can mean that no row
// matched or that the query did not run. The single-row getters below turn that empty list into a
// null pointer.
template <typename Row>
QList<std::shared_ptr<Row>> CampaignRepository::entitiesOf(const QString& sql, const QVariantMap& parameters)
{
    QList<std::shared_ptr<Row>> list;
    runQuery(sql, parameters, [&](QVResultSet& rows) {
        // Each row needs an object of its own: the list holds shared pointers, so one reused
        // object would make every element show the last row read.
        auto row = std::make_shared<Row>();
        row->loadFromResultSet(rows);
        list.append(row);
    });
    return list;
}

// --- Sends ---------------------------------------------------------------------------------

qint64 CampaignRepository::enumerateSendsUsingBlock(const DatabaseRowBlock& usingBlock)
{
    // The result is the number of rows visited, and a null block still gets the count. Without a
    // queue the result is 0, the same as for an empty table.
    const auto queue = databaseQueue();
    if (!queue)
        return 0;
    qint64 count = 0;
    // The lambda fills `count` by reference and the method returns it straight after, so this
    // relies on the lambda having finished when inDatabase returns. The block is handed `db` so
    // that its own queries can use the connection that is already held.
    queue->inDatabase([&](QVDatabase& db) {
        QVResultSet rows = db.executeQuery(QStringLiteral("SELECT * FROM Send"));
        // The block may run queries of its own on the connection: the row is read
        // before it is handed over.
        while (rows.next()) {
            const QVariantMap row = rows.resultDictionary();
            ++count;
            if (usingBlock)
                usingBlock(db, row);
        }
    });
    return count;
}

// Takes the table name from the entity's schema instead of spelling it out. Unlike
// enumerateSendsUsingBlock, it gives the caller neither a count nor the connection.
void CampaignRepository::enumerateSendsUsingDictionaryBlock(const DictionaryBlock& usingBlock)
{
    enumerateBaseObjectWithTableName(CampaignSendEntity::entitySchema().tableName(), usingBlock);
}

// The query has no ORDER BY, so callers must not read a meaning into the order of the list.
QList<QVariantMap> CampaignRepository::sends()
{
    QList<QVariantMap> list;
    enumerateSendsUsingBlock([&](QVDatabase&, const QVariantMap& row) { list.append(row); });
    return list;
}

QVariantMap CampaignRepository::sendFromId(const QString& sendID)
{
    return firstRow(QStringLiteral("SELECT * FROM Send WHERE ID = ?"), {sendID});
}

QString CampaignRepository::routingIDForSendID(const QString& sendID)
{
    // A row map without RoutingID and a NULL column both end as an empty text, because
    // QVariantMap::value gives an invalid QVariant for a missing key and toString makes it empty.
    // The caller cannot tell an unknown send from one without a routing identifier.
    return firstRow(QStringLiteral("SELECT RoutingID FROM Send WHERE ID=?"), {sendID})
        .value(QStringLiteral("RoutingID"))
        .toString();
}

QDateTime CampaignRepository::sentDateForSendID(const QString& sendID)
{
    const QString text = firstRow(QStringLiteral("SELECT SentDate FROM Send WHERE ID=?"), {sendID})
                             .value(QStringLiteral("SentDate"))
                             .toString();
    // A missing or NULL date gives an invalid QDateTime and never reaches the parser, so callers
    // test isValid().
    return text.isEmpty() ? QDateTime() : QVDatabase::dateFromString(text);
}

// Both columns change in one statement, so a reader does not see the new state with the old date.
// An invalid date does not mean "leave it": with state -104 and QDateTime(), State becomes -104
// and a null value replaces the SentDate that was there. An UPDATE that matches no row is no error
// in SQL.
bool CampaignRepository::updateSendState(qint64 state, const QDateTime& andSentDate, const QString& withID)
{
    return executeStatement(QStringLiteral("UPDATE Send SET State = ?, SentDate = ? WHERE ID = ?"),
                            {state, andSentDate.isValid() ? QVariant(andSentDate) : QVariant(), withID}, nullptr);
}

// --- Settings and contents -------------------------------------------------------------------

QVariantMap CampaignRepository::sendSettingFromId(const QString& settingID)
{
    return firstRow(QStringLiteral("SELECT * FROM SendSetting WHERE ID = ?"), {settingID});
}

std::shared_ptr<CampaignSendSettingEntity> CampaignRepository::sendSettingWhereID(const QString& settingID)
{
    const auto settings = entitiesOf<CampaignSendSettingEntity>(
        QStringLiteral("SELECT * FROM SendSetting WHERE ID=:ID LIMIT 1"), {{QStringLiteral("ID"), settingID}});
    return settings.isEmpty() ? nullptr : settings.first();
}

// Keeps "no such setting" apart from a stored value: nullopt means that no row came back. A NULL
// or non-numeric column becomes 0 through toLongLong, so 0 is also what an unset kind looks like
// here.
std::optional<qint64> CampaignRepository::textualContentKindFromSendSettingID(const QString& settingID)
{
    std::optional<qint64> kind;
    enumerateRows(QStringLiteral("SELECT TextualContentKind FROM SendSetting WHERE ID=?"), {settingID},
                  [&](const QVariantMap& row) {
                      // Only the first row counts. first() is right because the query selects a
                      // single column: a QVariantMap is sorted by key, so with a second column it
                      // would return the alphabetically first one, not the first one selected.
                      if (!kind)
                          kind = row.first().toString().toLongLong();
                  });
    return kind;
}

QList<QVariantMap> CampaignRepository::contentsWhereSendID(const QString& sendID)
{
    return rowList(QStringLiteral("select * from Content where Send_ID = ?"), {sendID});
}

QList<QVariantMap> CampaignRepository::contentsTextWhereSendID(const QString& sendID)
{
    // Kind 0 leaves out the HTML content, which is Kind 1.
    return rowList(QStringLiteral("select * from Content where Send_ID = ? AND Kind = 0"), {sendID});
}

// The ID to pass is that of the HTML Content row, since a WizardContent row shares it.
QVariantMap CampaignRepository::wizardContentFromId(const QString& wizardContentID)
{
    return firstRow(QStringLiteral("SELECT * FROM WizardContent WHERE ID = ?"), {wizardContentID});
}

// --- Links -----------------------------------------------------------------------------------

bool CampaignRepository::insertOrReplaceLinks(const QList<QVariantMap>& links)
{
    // REPLACE deletes the row with the same key before it inserts, so the maps must carry complete
    // links, not just the changed columns. TrackingID needs care: NULL means not tracked, while an
    // empty text means tracked.
    return writeMaps(links, QStringLiteral("INSERT OR REPLACE INTO Link (ID, DisplayName, TrackingID, Kind, URL, "
                                           "GoogleAnalyticsContent, XPath, Content_ID) VALUES (:ID, :DisplayName, "
                                           ":TrackingID, :Kind, :URL, :GoogleAnalyticsContent, :XPath, :Content_ID)"));
}

bool CampaignRepository::removeLinkIDs(const QList<QVariantMap>& links)
{
    return writeMaps(links, QStringLiteral("DELETE FROM Link WHERE ID = :ID"));
}

bool CampaignRepository::deleteLinksWhereContentID(const QString& contentID)
{
    return executeStatement(QStringLiteral("DELETE FROM Link WHERE Content_ID = ?"), {contentID}, nullptr);
}

void CampaignRepository::enumerateLinksWhereContentID(const QString& contentID, const DictionaryBlock& usingBlock)
{
    enumerateRows(QStringLiteral("select * from Link where Content_ID = ?"), {contentID}, usingBlock);
}

QList<QVariantMap> CampaignRepository::linksWhereContentID(const QString& contentID)
{
    return rowList(QStringLiteral("select * from Link where Content_ID = ?"), {contentID});
}

// Unlike linksWhereContentID, the returned bool lets the caller tell a failed query from a content
// without links. Rows are appended to `list`, which is not cleared first, so what it already held
// stays in front.
bool CampaignRepository::linkEntitiesWhereContentID(const QString& contentID,
                                                    QList<std::shared_ptr<CampaignLinkEntity>>& list)
{
    return runQueryWithArguments(QStringLiteral("select * from Link where Content_ID = ?"), {contentID},
                                 [&list](QVResultSet& rows) {
                                     auto row = std::make_shared<CampaignLinkEntity>();
                                     row->loadFromResultSet(rows);
                                     list.append(row);
                                 });
}

// Links with TrackingID "abc", "" and NULL give the first two: the test is for NULL, not for
// emptiness, and agrees with hasMonitoredLinks.
void CampaignRepository::enumerateTrackedLinksWhereContentID(const QString& contentID,
                                                             const DictionaryBlock& usingBlock)
{
    enumerateRows(QStringLiteral("select * from Link where Content_ID = ? AND TrackingID IS NOT NULL"), {contentID},
                  usingBlock);
}

// Looks at the whole Link table, whatever the content. A negative count, which countTestEmail also
// guards against, reads as false.
bool CampaignRepository::hasMonitoredLinks()
{
    // As the send reads it: an empty TrackingID is tracked (the service gives the
    // identifier), NULL is not.
    return countBaseObject(QStringLiteral("TrackingID IS NOT NULL"), QStringLiteral("Link")) > 0;
}

// --- Objects and attachments ---------------------------------------------------------------

bool CampaignRepository::insertObjects(const QList<QVariantMap>& objects)
{
    // A new object starts with its three update flags at 1, written as constants, so the maps
    // supply only the other five columns. This is a plain INSERT: an existing key makes it fail,
    // where insertOrReplaceLinks would overwrite.
    return writeMaps(objects, QStringLiteral("INSERT INTO Object (ID, SourceType, StorageType, URI, Send_ID, Updated, "
                                             "UpdatedOriginal, UpdatedModified) VALUES (:ID, :SourceType, "
                                             ":StorageType, :URI, :Send_ID, 1, 1, 1)"));
}

// The update flags set by insertObjects are left as they are.
bool CampaignRepository::updateObjectStorageTypes(const QList<QVariantMap>& objects)
{
    return writeMaps(objects, QStringLiteral("UPDATE Object SET StorageType = :StorageType WHERE ID = :ID"));
}

bool CampaignRepository::removeObjectIDs(const QList<QVariantMap>& objects)
{
    return writeMaps(objects, QStringLiteral("DELETE FROM Object WHERE ID = :ID"));
}

QList<std::shared_ptr<CampaignObjectEntity>> CampaignRepository::objectsWhereSendID(const QString& sendID,
                                                                                    quint64 andStorageType)
{
    return entitiesOf<CampaignObjectEntity>(
        QStringLiteral("select * from Object where Send_ID = :Send_ID AND StorageType = :StorageType"),
        {{QStringLiteral("Send_ID"), sendID}, {QStringLiteral("StorageType"), andStorageType}});
}

QList<std::shared_ptr<CampaignObjectEntity>> CampaignRepository::objectsWhereSendID(const QString& sendID)
{
    return entitiesOf<CampaignObjectEntity>(QStringLiteral("select * from Object where Send_ID = :Send_ID"),
                                            {{QStringLiteral("Send_ID"), sendID}});
}

void CampaignRepository::enumerateObjectsWhereSendID(const QString& sendID, const DictionaryBlock& usingBlock)
{
    enumerateRows(QStringLiteral("select * from Object where Send_ID = ?"), {sendID}, usingBlock);
}

QList<std::shared_ptr<CampaignAttachmentEntity>> CampaignRepository::attachmentsWhereSendID(const QString& sendID)
{
    return entitiesOf<CampaignAttachmentEntity>(QStringLiteral("select * from Attachment where Send_ID = :Send_ID"),
                                                {{QStringLiteral("Send_ID"), sendID}});
}

void CampaignRepository::enumerateAttachmentsWhereSendID(const QString& sendID, const DictionaryBlock& usingBlock)
{
    enumerateRows(QStringLiteral("select * from Attachment where Send_ID = ?"), {sendID}, usingBlock);
}

// --- Testers and previews -------------------------------------------------------------------

quint64 CampaignRepository::countTestEmail()
{
    // The clamp must come before the cast: a count of -1 turned straight into quint64 would be
    // 18446744073709551615 testers.
    return quint64(std::max<qint64>(0, countBaseObject(QString(), QStringLiteral("TestEmail"))));
}

void CampaignRepository::enumerateTestEmailUsingBlock(
    const std::function<void(const std::shared_ptr<CampaignTestEmailEntity>&)>& usingBlock)
{
    // The lambda below calls the block without a test, and calling an empty std::function throws
    // std::bad_function_call.
    if (!usingBlock)
        return;
    // The static cast holds because the rows are created from the entity class passed in the same
    // call. The two types must change together.
    loadRows(QStringLiteral("SELECT * FROM TestEmail"), entityClass<CampaignTestEmailEntity>(),
             [&](const EntityPtr& row) { usingBlock(std::static_pointer_cast<CampaignTestEmailEntity>(row)); });
}

// The left outer join keeps testers who match no recipient; their recipient columns are NULL.
// Grouping gives one row for each distinct tester address, so when several recipients share the
// address, SQLite picks which one supplies the values. A recipient with a NULL LocalPart or Domain
// never matches, because the concatenation is then NULL.
void CampaignRepository::enumerateTestingRecipientsUsingBlock(const DictionaryBlock& usingBlock)
{
    // The join's expression is that of the Recipient_Address index, which finds each
    // tester's recipients without reading the whole table.
    enumerateRows(QStringLiteral("select t.Email, r.* from TestEmail t left outer join recipient r on "
                                 "lower(t.Email) = lower(r.LocalPart || '@' || r.Domain) group by t.email"),
                  {}, usingBlock);
}

int CampaignRepository::sendPreviewCount()
{
    return int(std::max<qint64>(0, countBaseObject(QString(), QStringLiteral("SendPreview"))));
}

// Returns null when the send has no content of that kind. If there were several, LIMIT 1 without
// an order would leave the choice to the database.
std::shared_ptr<CampaignContentEntity> CampaignRepository::contentWhereSendID(const QString& sendID, qint64 kind)
{
    const auto contents = entitiesOf<CampaignContentEntity>(
        QStringLiteral("select * from Content where Send_ID = :Send_ID and Kind = :Kind limit 1"),
        {{QStringLiteral("Send_ID"), sendID}, {QStringLiteral("Kind"), kind}});
    return contents.isEmpty() ? nullptr : contents.first();
}
