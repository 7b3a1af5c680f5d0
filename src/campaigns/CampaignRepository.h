#pragma once

#include "BaseRecipientObject.h"
#include "CampaignActivityEntities.h"
#include "CampaignContentEntities.h"
#include "CampaignRecipientFieldEntity.h"
#include "CampaignSendEntities.h"
#include "CampaignTestEntities.h"
#include "CampaignWizardContentEntity.h"
#include "storage/BaseRepository.h"
#include "storage/BulkRowWriter.h"
#include "storage/RepositoryTables.h"

#include <QDateTime>

#include <memory>
#include <optional>

class QVDatabase;

// The database of one campaign, Campaign.db in the campaign's folder
// <root>/Data/<account>/Campaigns/<campaign id>, beside its ".metadata". Its schema
// comes from the migration bundle DB_Campaign, applied when the file is opened.
//
// Each table has the same family of operations over the repository base, named after
// the table: insert, update, delete, getAll (three forms), count, by key and first.
// Filters and orders are SQL texts written by the caller, never outside data; an
// order always sorts descending. Key columns are compared exactly. Reading operations
// append to the caller's list and answer false when the query failed (the list is
// then left as it was); count answers -1 on failure.
//
// Every operation runs synchronously on the file's serial queue, so a repository may
// be called from any thread, but never from a callback of its own queries.
class CampaignRepository : public BaseRepository
{
public:
    static QString databaseName() { return QStringLiteral("Campaign"); }

    // The database of a campaign of the account, its folder created when missing.
    // `migrationsBundle` empty means the compiled-in ":/DB_Campaign". A campaign
    // identifier that is not a single folder name, or an empty account, opens nothing:
    // every operation then fails.
    CampaignRepository(const QString& campaignID, const QString& accountID, const QString& migrationsBundle = {});
    // The same for a campaign known to hold recipients (its metadata counts them): a file
    // missing, emptied or without its tables is not opened (BaseRepository::StoredContent).
    CampaignRepository(const QString& campaignID, const QString& accountID, StoredContent content);
    // The same from the campaign's folder itself.
    static std::unique_ptr<CampaignRepository> withPath(const QString& folder, const QString& accountID,
                                                        const QString& migrationsBundle = {});

    QV_REPOSITORY_TABLE(Attachment, CampaignAttachmentEntity)
    QV_REPOSITORY_TABLE(Content, CampaignContentEntity)
    QV_REPOSITORY_TABLE(FilterAddress, CampaignFilterAddressEntity)
    QV_REPOSITORY_TABLE(Link, CampaignLinkEntity)
    QV_REPOSITORY_TABLE(LinkActivity, CampaignLinkActivityEntity)
    QV_REPOSITORY_TABLE(Object, CampaignObjectEntity)
    QV_REPOSITORY_TABLE(Preview, CampaignPreviewEntity)
    QV_REPOSITORY_TABLE(RecipientsSource, CampaignRecipientsSourceEntity)
    QV_REPOSITORY_TABLE(Send, CampaignSendEntity)
    QV_REPOSITORY_TABLE(SendActivity, CampaignSendActivityEntity)
    QV_REPOSITORY_TABLE(SendItemActivity, CampaignSendItemActivityEntity)
    QV_REPOSITORY_TABLE(SendSetting, CampaignSendSettingEntity)
    QV_REPOSITORY_TABLE(TestRecipient, CampaignTestRecipientEntity)
    QV_REPOSITORY_TABLE(VersionInfo, CampaignVersionInfoEntity)
    QV_REPOSITORY_TABLE(WizardContent, CampaignWizardContentEntity)

    // Counted by queries of their own instead.
    QV_REPOSITORY_WRITES(SendPreview, CampaignSendPreviewEntity)
    QV_REPOSITORY_GET_ALL(SendPreview, CampaignSendPreviewEntity)
    QV_REPOSITORY_GET_ALL_FILTERED(SendPreview, CampaignSendPreviewEntity)
    QV_REPOSITORY_LOOKUPS(SendPreview, CampaignSendPreviewEntity)

    QV_REPOSITORY_WRITES(TestEmail, CampaignTestEmailEntity)
    QV_REPOSITORY_GET_ALL(TestEmail, CampaignTestEmailEntity)
    QV_REPOSITORY_GET_ALL_FILTERED(TestEmail, CampaignTestEmailEntity)
    QV_REPOSITORY_LOOKUPS(TestEmail, CampaignTestEmailEntity)

    // A field row goes with its columns in the recipient tables, so it is inserted by
    // an operation of the recipients' own; deleting the row leaves the columns.
    bool updateRecipientField(const CampaignRecipientFieldEntity& row) { return updateBaseObject(row); }
    bool deleteRecipientField(const CampaignRecipientFieldEntity& row) { return deleteBaseObject(row); }
    QV_REPOSITORY_GET_ALL_FILTERED(RecipientField, CampaignRecipientFieldEntity)
    QV_REPOSITORY_COUNT(RecipientField, CampaignRecipientFieldEntity)
    QV_REPOSITORY_LOOKUPS(RecipientField, CampaignRecipientFieldEntity)

    // Recipients are maps rather than table rows: they are read through enumerations.
    qint64 countRecipient(const QString& filter) { return countBaseObject(filter, QStringLiteral("Recipient")); }

    // --- Recipient fields -----------------------------------------------------------------
    // A field is a TEXT column named by its ID in Recipient and in ExcludeRecipient, plus
    // its RecipientField row. Deleting rows leaves the columns: only a reset drops them.

    // Adds the column to Recipient, then to ExcludeRecipient, then inserts the row;
    // stops with false at the first step that fails (a column already there fails).
    bool insertRecipientField(CampaignRecipientFieldEntity& field);
    // "DELETE FROM RecipientField"; false (and the error given) when it failed.
    bool deleteAllRecipientFields() { return deleteAllRecipientFieldsWithError(nullptr); }
    bool deleteAllRecipientFieldsWithError(Error* error);
    // Every field in Index order.
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> recipientFields();
    void enumerateRectipientFieldUsingBlock(const DictionaryBlock& usingBlock);
    // One row per column of Recipient, in column order ("name" is the column name).
    void enumerateRecipientTableInfoUsingBlock(const DictionaryBlock& usingBlock);

    // --- Recipients and excluded recipients ------------------------------------------------

    // Says whether a recipient is written; may clear the recipient's flags.
    using RecipientValidateBlock = std::function<bool(BaseRecipientObject&)>;
    // Hands out the recipients to write one at a time, null after the last: a caller
    // can stream a large load instead of holding it in a list.
    using RecipientSource = std::function<BaseRecipientObject*()>;
    template <typename T>
    requires std::derived_from<T, BaseRecipientObject>
    static RecipientSource recipientsFrom(const QList<std::shared_ptr<T>>& list)
    {
        return [&list, i = qsizetype(0)]() mutable -> BaseRecipientObject* {
            return i < list.size() ? list.at(i++).get() : nullptr;
        };
    }

    // Insert-or-replace of every accepted recipient in one transaction, with one
    // statement over every column the table has: a column the recipient lacks is
    // stored NULL. A recipient without ID gets a fresh one (kept even when the write is
    // rolled back). The first failing row rolls everything back, logs, fills `error`
    // and answers false. The excluded variant writes ExcludeRecipient with Recipient's
    // columns, which both tables share. `expectedRows` (when known) lets a large load
    // into a small table take the bulk path (BulkRowWriter).
    bool insertOrReplaceRecipients(const RecipientSource& recipients, const RecipientValidateBlock& usingValidateBlock,
                                   Error* error = nullptr, qint64 expectedRows = -1);
    bool insertOrReplaceRecipients(const QList<std::shared_ptr<CampaignRecipientEntity>>& recipients,
                                   const RecipientValidateBlock& usingValidateBlock, Error* error = nullptr)
    {
        return insertOrReplaceRecipients(recipientsFrom(recipients), usingValidateBlock, error, recipients.size());
    }
    bool insertOrReplaceExcludeRecipients(const RecipientSource& recipients,
                                          const RecipientValidateBlock& usingValidateBlock, Error* error = nullptr,
                                          qint64 expectedRows = -1);
    bool insertOrReplaceExcludeRecipients(const QList<std::shared_ptr<CampaignExcludeRecipientEntity>>& recipients,
                                          const RecipientValidateBlock& usingValidateBlock, Error* error = nullptr)
    {
        return insertOrReplaceExcludeRecipients(recipientsFrom(recipients), usingValidateBlock, error,
                                                recipients.size());
    }

    // The compact path: rows straight from a producer, no recipient object per row.
    // `columns` are Recipient's column names (fields by their ID), in the order the
    // producer sets them; a row whose "ID" is left unset gets a fresh one ("ID" is added
    // to the columns when missing). Same transaction and failure rules as above.
    enum class RecipientTable
    {
        Recipient,
        ExcludeRecipient
    };
    bool writeRecipientRows(RecipientTable table, const QStringList& columns, const BulkRowProducer& producer,
                            qint64 expectedRows = -1, Error* error = nullptr);
    // The same from a source that pushes its rows (a file reader).
    bool writeRecipientRows(RecipientTable table, const QStringList& columns, const BulkRowPusher& pusher,
                            qint64 expectedRows = -1, Error* error = nullptr);

    // Deletes each element by its "ID" in one transaction (elements without one are
    // skipped); on a failure nothing is deleted, `error` is filled and the answer is
    // false.
    template <typename T>
    requires std::derived_from<T, BaseRecipientObject>
    bool deleteRecipientBulk(const QList<std::shared_ptr<T>>& recipients, Error* error = nullptr)
    {
        return deleteRecipientRows(RecipientTable::Recipient, idsOf(recipients), error);
    }
    bool deleteRecipientBulk(const QList<QVariantMap>& recipients, Error* error = nullptr)
    {
        return deleteRecipientRows(RecipientTable::Recipient, idsOf(recipients), error);
    }
    template <typename T>
    requires std::derived_from<T, BaseRecipientObject>
    bool deleteExcludeRecipientBulk(const QList<std::shared_ptr<T>>& recipients, Error* error = nullptr)
    {
        return deleteRecipientRows(RecipientTable::ExcludeRecipient, idsOf(recipients), error);
    }
    bool deleteExcludeRecipientBulk(const QList<QVariantMap>& recipients, Error* error = nullptr)
    {
        return deleteRecipientRows(RecipientTable::ExcludeRecipient, idsOf(recipients), error);
    }
    // Every recipient row goes (the file is not compacted).
    bool deleteRecipientsWithError(Error* error);
    // Detaches every recipient from its send.
    bool clearRecipientsWithError(Error* error);
    // Drops the table and creates it with its base columns (and Recipient's indexes)
    // only, in one transaction: rows and field columns go, RecipientField rows stay. A
    // failure is logged and leaves the table as it was.
    bool resetRecipientsTable();
    bool resetExcludeRecipientsTable();

    // Rows as they are read, one new object each; nothing is collected. `expectedRows`
    // (0: unknown) lets a large load ready its memory ahead (see RecipientArena).
    using RecipientBlock = std::function<void(const std::shared_ptr<CampaignRecipientEntity>&)>;
    using ExcludeRecipientBlock = std::function<void(const std::shared_ptr<CampaignExcludeRecipientEntity>&)>;
    void enumerateRecipientsUsingBlock(const RecipientBlock& usingBlock, qint64 expectedRows = 0);
    void enumerateExcludeRecipientsUsingBlock(const ExcludeRecipientBlock& usingBlock, qint64 expectedRows = 0);
    // The largest rowid of Recipient (0 when it is empty, -1 when it cannot be read):
    // the rows inserted afterwards come after it, so that what an import wrote is read
    // back alone with the next call.
    qint64 lastRecipientRowID();
    // The Recipient rows stored after that rowid, in their order, as the enumeration
    // above hands them. False when the query failed.
    bool enumerateRecipientsAfterRowID(qint64 rowID, const RecipientBlock& usingBlock, qint64 expectedRows = 0);
    // Every column of the recipients assigned to a send.
    void enumerateRecipientsWhereSendID(const QString& sendID, const DictionaryBlock& usingBlock);
    // The same for large sends: the named columns of each recipient as UTF-8 views
    // (null for NULL, or for a column the table lacks), valid during the call only.
    // False when the query failed.
    using RecipientColumnsBlock = std::function<void(const QList<QByteArrayView>& values)>;
    bool enumerateRecipientColumnsWhereSendID(const QString& sendID, const QStringList& columns,
                                              const RecipientColumnsBlock& usingBlock);
    qint64 recipientCount();

    // --- Sends, settings and contents -------------------------------------------------------
    // Single rows come as maps, empty when no row matches; list queries keep SQLite's
    // order. A failed query reads as no row.

    using DatabaseRowBlock = std::function<void(QVDatabase&, const QVariantMap&)>;
    // Each Send row with the open database, for further reads in the same access;
    // answers the number of rows.
    qint64 enumerateSendsUsingBlock(const DatabaseRowBlock& usingBlock);
    void enumerateSendsUsingDictionaryBlock(const DictionaryBlock& usingBlock);
    QList<QVariantMap> sends();
    QVariantMap sendFromId(const QString& sendID);
    // Null when no send has the identifier.
    QString routingIDForSendID(const QString& sendID);
    // Invalid when the send has no date or does not exist.
    QDateTime sentDateForSendID(const QString& sendID);
    // An invalid date stores NULL (no date, unlike the minimum date of a send never
    // routed).
    bool updateSendState(qint64 state, const QDateTime& andSentDate, const QString& withID);

    QVariantMap sendSettingFromId(const QString& settingID);
    std::shared_ptr<CampaignSendSettingEntity> sendSettingWhereID(const QString& settingID);
    // 0 for a NULL column; nothing when no setting has the identifier.
    std::optional<qint64> textualContentKindFromSendSettingID(const QString& settingID);

    QList<QVariantMap> contentsWhereSendID(const QString& sendID);
    // The first content of the send with that Kind (0 text, 1 HTML), or null; the
    // identifier is compared exactly, as a bound value.
    std::shared_ptr<CampaignContentEntity> contentWhereSendID(const QString& sendID, qint64 kind);

    // The text contents (Kind 0) of the send.
    QList<QVariantMap> contentsTextWhereSendID(const QString& sendID);
    QVariantMap wizardContentFromId(const QString& wizardContentID);

    // --- Links, objects and attachments ----------------------------------------------------
    // The bulk writes run one statement per map in one transaction; a map lacking a
    // named column, or any failing row, rolls everything back, is logged and answers
    // false. An empty list answers true.

    bool insertOrReplaceLinks(const QList<QVariantMap>& links);
    bool removeLinkIDs(const QList<QVariantMap>& links);
    bool deleteLinksWhereContentID(const QString& contentID);
    void enumerateLinksWhereContentID(const QString& contentID, const DictionaryBlock& usingBlock);
    QList<QVariantMap> linksWhereContentID(const QString& contentID);
    // The content's Link rows, its identifier bound and compared exactly; false when the
    // query failed.
    bool linkEntitiesWhereContentID(const QString& contentID, QList<std::shared_ptr<CampaignLinkEntity>>& list);
    // Links whose TrackingID is not NULL (an empty one is tracked too).
    void enumerateTrackedLinksWhereContentID(const QString& contentID, const DictionaryBlock& usingBlock);
    // Whether a link is tracked (its TrackingID is not NULL, an empty one included).
    bool hasMonitoredLinks();

    // A new object is always marked updated in its three forms.
    bool insertObjects(const QList<QVariantMap>& objects);
    bool removeObjectIDs(const QList<QVariantMap>& objects);
    // Each object's storage kind ({"ID", "StorageType"}), all in one transaction.
    bool updateObjectStorageTypes(const QList<QVariantMap>& objects);
    QList<std::shared_ptr<CampaignObjectEntity>> objectsWhereSendID(const QString& sendID, quint64 andStorageType);
    // Every Object row of the send, whatever its storage.
    QList<std::shared_ptr<CampaignObjectEntity>> objectsWhereSendID(const QString& sendID);
    void enumerateObjectsWhereSendID(const QString& sendID, const DictionaryBlock& usingBlock);
    QList<std::shared_ptr<CampaignAttachmentEntity>> attachmentsWhereSendID(const QString& sendID);
    void enumerateAttachmentsWhereSendID(const QString& sendID, const DictionaryBlock& usingBlock);

    // --- Testers and previews ---------------------------------------------------------------

    quint64 countTestEmail();
    void enumerateTestEmailUsingBlock(
        const std::function<void(const std::shared_ptr<CampaignTestEmailEntity>&)>& usingBlock);
    // One row per distinct tester address: "Email" and the columns of a recipient with
    // that address (ASCII case aside), or NULL columns when none has it.
    void enumerateTestingRecipientsUsingBlock(const DictionaryBlock& usingBlock);
    int sendPreviewCount();

    // A consistent copy of the live database (whatever its write-ahead log holds) in a
    // new file at `path`, by VACUUM INTO; false (and `error`) when it failed.
    bool copyDatabaseTo(const QString& path, Error* error = nullptr)
    {
        return executeStatement(QStringLiteral("VACUUM INTO ?"), {path}, error);
    }

    // --- Whole sends ------------------------------------------------------------------------

    // Runs the statements in order in one transaction, each with its positional
    // arguments; the first failure rolls everything back and fills `error`.
    using Statement = std::pair<QString, QVariantList>;
    bool executeInOneTransaction(const QList<Statement>& statements, Error* error = nullptr);
    // Inserts each map as a row of its table (columns named by the map's keys, which
    // come from rows this database gave) in one transaction; the first failure rolls
    // everything back and fills `error`.
    using TableRow = std::pair<QString, QVariantMap>;
    bool insertRowsInOneTransaction(const QList<TableRow>& rows, Error* error = nullptr)
    {
        return replaceRowsInOneTransaction({}, rows, error);
    }
    // The statements, then the inserts, all in one transaction.
    bool replaceRowsInOneTransaction(const QList<Statement>& statements, const QList<TableRow>& rows,
                                     Error* error = nullptr);

    // --- Routing preparation ----------------------------------------------------------------
    // Each preparation is one transaction: the first failing statement is logged, rolls
    // back everything the call wrote and the answer is false.

    // New test sends with their copied contents and links, and the testers (maps of
    // "ID", "LocalPart", "Domain", "Send_ID").
    bool prepareForRoutingTestWithSends(const QList<std::shared_ptr<CampaignSendEntity>>& sends,
                                        const QList<QVariantMap>& andTestRecipients,
                                        const QList<QVariantMap>& andContents, const QList<QVariantMap>& andLinks);
    // A new preview send with its copied contents and links; no recipient.
    bool prepareForRoutingPreviewWithSend(const CampaignSendEntity& send, const QList<QVariantMap>& andContents,
                                          const QList<QVariantMap>& andLinks);
    // Every unassigned recipient goes to the send.
    bool prepareForRoutingWithSend(const CampaignSendEntity& send, Error* error = nullptr);
    // Creates the rest send C with its default settings, marks A and B as split sends
    // and gives each of them (unassigned × percent ÷ 200) recipients picked at random,
    // C the others. A percent outside 0–100 is refused before anything is written.
    bool prepareForSplitRoutingWithSendA(const CampaignSendEntity& sendA, const CampaignSendEntity& andSendB,
                                         const CampaignSendEntity& andSendC, qint64 andSplitPercent);
    // The outcome of a routing for each send map ("ID", "TotalEmailCount"): its state,
    // the date (the minimum date when none is given) and its recipient count.
    bool saveState(qint64 state, const QDateTime& andSentDate, const QList<QVariantMap>& forSends,
                   Error* error = nullptr);

    // --- Activity import ---------------------------------------------------------------------
    // Rows of the sends listed, queried in batches of at most 999 identifiers, each
    // batch one access to the database; a failing batch gives no rows.

    // Links of the contents of sends whose setting monitors events, with "SendKind",
    // "Tracked" and "ContentKind".
    void enumerateLinksForActivityWithSendIDs(const QStringList& sendIDs, const DictionaryBlock& usingBlock);
    // "ID", "LocalPart", "Domain", "ListOrigin" and "Send_ID"; answers the number of rows.
    qint64 enumerateRecipientsWithSendIDs(const QStringList& sendIDs, const DictionaryBlock& usingDictionaryBlock);
    void enumerateTestRecipientsWithSendIDs(const QStringList& sendIDs, const DictionaryBlock& usingDictionaryBlock);

private:
    // The identifiers of a delete, read from the caller's elements one at a time.
    struct IDSource
    {
        qsizetype count = 0;
        std::function<QVariant(qsizetype)> at;
    };
    template <typename T> static IDSource idsOf(const QList<std::shared_ptr<T>>& list)
    {
        return {list.size(),
                [&list](qsizetype i) { return list.at(i)->objectForKeyedSubscript(QStringLiteral("ID")); }};
    }
    static IDSource idsOf(const QList<QVariantMap>& list)
    {
        return {list.size(), [&list](qsizetype i) { return list.at(i).value(QStringLiteral("ID")); }};
    }

    bool insertOrReplaceRecipientRows(RecipientTable table, const RecipientSource& recipients,
                                      const RecipientValidateBlock& validate, qint64 expectedRows, Error* error);
    bool deleteRecipientRows(RecipientTable table, const IDSource& ids, Error* error);
    bool resetRecipientTable(RecipientTable table);
    // One statement outside a transaction; false and `error` filled when it failed.
    bool executeStatement(const QString& sql, const QVariantList& arguments, Error* error);
    // Rows of a recipient query packed as recipients are (see BaseRecipientObject).
    bool enumeratePackedRows(const QString& sql, const QVariantList& arguments, qint64 expectedRows,
                             const std::function<void(RecipientArena&, QByteArrayView)>& onRow);
    QList<QVariantMap> rowList(const QString& sql, const QVariantList& arguments);
    // Rows of a query with named parameters as row objects (defined where used).
    template <typename Row> QList<std::shared_ptr<Row>> entitiesOf(const QString& sql, const QVariantMap& parameters);
    QVariantMap firstRow(const QString& sql, const QVariantList& arguments);
    // A named-parameter statement run once per map in one transaction.
    bool writeMaps(const QList<QVariantMap>& maps, const QString& sql);
    // Runs `work` in one transaction; `work` answers false after logging its failure,
    // which rolls everything back and fills `error` with the connection's error.
    // `withLargeCache` for work on every recipient.
    bool runInTransaction(const std::function<bool(QVDatabase&)>& work, Error* error, bool withLargeCache = false);
    // enumerateInBatches over identifiers.
    qint64 enumerateInBatches(const QString& sql, const QStringList& ids, const DictionaryBlock& onRow)
    {
        return BaseRepository::enumerateInBatches(sql, QVariantList(ids.cbegin(), ids.cend()), onRow);
    }

    struct InFolder
    {
        QString path;
    };
    CampaignRepository(InFolder folder, const QString& accountID, const QString& migrationsBundle,
                       StoredContent content = StoredContent::MayBeMade);
};
