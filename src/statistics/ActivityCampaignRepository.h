#pragma once

#include "ActivityCampaignEntities.h"
#include "ActivityCampaignRows.h"
#include "ActivityRepositoryTables.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>

class QVResultSet;

// The activity database of one sent campaign, ActivityCampaign.db in
// <data root>/Events/<account>/Activity/<campaign>: a row per recipient address, the
// recipient and link maps, the tracked URLs, the clicks per URL and address, the log of
// every event, the hourly counters and the open-duration counters. Schema:
// DB_ActivityCampaign. The events consolidation writes it; the report managers read it.
//
// Dates are stored as the service gave them (UTC instants). Bulk writes run in one
// transaction and answer whether they were stored. Counts take `isTest`: true counts
// every row, false only the rows whose Test is 0. Selection, condition and ordering
// texts are written by callers; identifiers are bound. Blocks run while the query
// holds the database: they must not call this repository.
class ActivityCampaignRepository : public BaseRepository
{
public:
    template <typename Row> using RowBlock = ActivityRowBlock<Row>;
    using Rows = QList<QVariantMap>;

    // Without a campaign or an account identifier (each logged), or when the folder
    // cannot be made, the repository has no queue and every operation fails.
    ActivityCampaignRepository(const QString& campaignID, const QString& accountID,
                               const QString& migrationsBundle = QString());

    QString _databaseName() const override { return QStringLiteral("ActivityCampaign"); }

    // --- Bulk writes: one map of named parameters per row ------------------------------
    bool insertOrReplaceTimeframesBulk(const Rows& rows);
    // Rows with a stored key replace it whole.
    bool insertOrReplaceEmails(const Rows& rows);
    bool insertOrReplaceRecipients(const Rows& rows);
    // A LinkID already stored fails the whole call.
    bool insertLinks(const Rows& rows);
    bool insertLinksBulk(const Rows& rows) { return insertLinks(rows); }
    bool insertUrlsBulk(const Rows& rows);
    bool insertOrReplaceClicks(const Rows& rows);
    bool insertEvents(const Rows& rows);
    bool insertOrReplaceOpenDurationsBulk(const Rows& rows);

    // --- Whole tables -------------------------------------------------------------------
    void enumerateTimeFrameUsingBlock(const DictionaryBlock& block);
    void enumerateLinksUsingBlock(const DictionaryBlock& block);
    void enumerateUrlsUsingBlock(const DictionaryBlock& block);
    void enumerateClicksUsingBlock(const DictionaryBlock& block);
    void enumerateOpenDurationsUsingBlock(const DictionaryBlock& block);
    QList<std::shared_ptr<ActivityCampaignLinksEntity>> allLinks();

    QV_ACTIVITY_TABLE(Timeframe, timeframeByPK, ActivityCampaignTimeframeEntity)
    bool insertTimeframeBulk(const QList<std::shared_ptr<ActivityCampaignTimeframeEntity>>& rows)
    {
        return insertBulkBaseObject(rows);
    }
    QV_ACTIVITY_DELETE_BULK(Timeframe, ActivityCampaignTimeframeEntity)

    // --- Counts (0 when there is nothing to count or the query fails) -------------------
    qint64 openCountIsTest(bool isTest);
    qint64 openDistinctCountIsTest(bool isTest);
    qint64 clickCountIsTest(bool isTest);
    qint64 clickDistinctCountIsTest(bool isTest);
    qint64 bounceCountIsTest(bool isTest);
    qint64 abuseCountIsTest(bool isTest);
    qint64 unsubscribeCountIsTest(bool isTest);
    qint64 unsubscribeDistinctCountIsTest(bool isTest);
    qint64 recipientCountIsTest(bool isTest);
    qint64 desktopCountIsTest(bool isTest);
    qint64 mobileCountIsTest(bool isTest);
    // The class's counter summed over its rows; nothing when the class has no row.
    std::optional<qint64> openDurationCountForKind(int kind, bool isTest, bool isDistinct);

    // The totals of the address rows for real sends ([0]) and test sends ([1]): what
    // the counts above read from "Emails", kept up to date by the schema's triggers.
    struct EmailTotals
    {
        qint64 openCount = 0, openDistinctCount = 0, clickCount = 0, clickDistinctCount = 0, bounceCount = 0,
               abuseCount = 0, recipientCount = 0, desktopCount = 0, mobileCount = 0;
    };
    std::array<EmailTotals, 2> emailTotalsByTest();
    // Clicks summed per URL and test flag (UrlID, Test, ClickCount, ClickDistinctCount),
    // kept up to date by the schema's triggers.
    void enumerateClickTotalsByUrlUsingBlock(const DictionaryBlock& block);

    // --- Selections ---------------------------------------------------------------------
    void enumerateEmailsWithSelection(const QString& selection, const DictionaryBlock& block);
    // The same rows read by column index, without a map per row (a campaign may have
    // millions of address rows). False when the query failed.
    bool readEmailsWithSelection(const QString& selection, const std::function<void(QVResultSet& row)>& block);
    void enumerateClicksWithSelection(const QString& selection, const DictionaryBlock& block);
    // The click rows read by column index. False when the query failed.
    bool readClicksWithSelection(const QString& selection, const std::function<void(QVResultSet& row)>& block);
    // Empty condition or ordering texts are left out; the ordering gets " DESC".
    void enumerateTimeFramesWithSelection(const QString& selection, const QString& filter, const QString& orderBy,
                                          const DictionaryBlock& block);
    void enumerateTimeFramesWithOrderBy(const QString& orderBy, const DictionaryBlock& block);
    // The hour rows read by column index, in no particular order. False when the query failed.
    bool readTimeFramesWithSelection(const QString& selection, const std::function<void(QVResultSet& row)>& block);

    // --- Rows by identifiers, in batches of at most 999 ---------------------------------
    void enumerateEmailsWhereEmailIDIn(const QList<qint64>& emailIDs, const DictionaryBlock& block);
    void enumerateRecipientsWhereRecipientIDIn(const QStringList& recipientIDs, const DictionaryBlock& block);
    void enumerateLinksWhereLinkIDIn(const QStringList& linkIDs, const DictionaryBlock& block);

    // --- Events of real sends -----------------------------------------------------------
    // Every click (UrlID, EmailID, Date), latest first.
    void enumerateEventsByDateUsingBlock(const DictionaryBlock& block);
    // One row per URL and address clicked, with the first or the last click's Date.
    void enumerateEventsByFirstDateGroupByUrlIDandEmailIDUsingBlock(const DictionaryBlock& block);
    void enumerateEventsByLastDateGroupByUrlIDandEmailIDUsingBlock(const DictionaryBlock& block);
    // One row per address that opened, with its first open's Date.
    void enumerateOpensEventsUsingBlock(const DictionaryBlock& block);

    // --- The events consolidation's typed rows (read by column index) -------------------
    bool readEmailsWhereEmailIDIn(const QList<qint64>& emailIDs, const std::function<void(ActivityEmailRow&&)>& block);
    // Identifiers as UTF-8, as the change files carry them.
    using IdentifierBlock = std::function<void(QByteArrayView identifier, qint64 number)>;
    // RecipientID → EmailID.
    bool readRecipientsWhereRecipientIDIn(const QSet<QByteArray>& recipientIDs, const IdentifierBlock& block);
    // LinkID → UrlID.
    bool readLinksWhereLinkIDIn(const QSet<QByteArray>& linkIDs, const IdentifierBlock& block);
    bool readClicks(const std::function<void(ActivityClickRow&&)>& block);
    bool readTimeframes(const std::function<void(ActivityTimeframeRow&&)>& block);
    bool readOpenDurations(const std::function<void(ActivityOpenDurationRow&&)>& block);
    bool readConsolidatedItems(const std::function<void(ActivityConsolidatedItemRow&&)>& block);
    bool readPendingListFeeds(const std::function<void(const ActivityListFeedRow&)>& block);
    // Once the lists hold every pending address.
    bool clearPendingListFeeds();
    // Every row in one transaction, each table through one prepared statement: the
    // clicks, hours, addresses and durations replace their stored rows (as upserts, so
    // that the totals' triggers follow), the events are added. All or nothing.
    bool saveConsolidation(const ActivityConsolidationRows& rows);
    // The same with the events given in batches as they are counted: `nextEvents`
    // answers each batch, then none; `otherRows` then answers the rest, or none to
    // abandon the whole (nothing is written). Both are read to their end in any case.
    struct ConsolidationSource
    {
        std::function<std::optional<QList<ActivityEventRow>>()> nextEvents;
        std::function<std::optional<ActivityConsolidationRows>()> otherRows;
    };
    bool saveConsolidation(const ConsolidationSource& source);

private:
    bool readIdentifiers(const QString& select, const QString& column, const QSet<QByteArray>& identifiers,
                         const IdentifierBlock& block);
    bool readInBatches(const QString& sql, const QVariantList& values, const std::function<void(QVResultSet&)>& block);
    qint64 count(const QString& sql, bool isTest, const char* testFilter);
};
