/*
 * Holds the SQL of an account's global activity database and passes it to the bulk and query
 * helpers of BaseRepository. Reads hand one dictionary per row to the caller's block, so a table
 * is not gathered in memory here. Most writes take a list of rows and bind each dictionary's
 * values by column name. Two operations go to the database queue themselves: the batched lookup by
 * value, and the version update, which needs the database's error text for its log line. The
 * constructor fixes the folder, and with it whether there is a queue at all.
 */
#include "EventsGlobalStore.h"

#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"

#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"

#include <QFileInfo>

namespace {

// Names both the database that the constructor opens and the migrations bundle that
// hasDefaultMigrations looks for, so the two change together.
const QString DatabaseName = QStringLiteral("ActivityGlobal");

// A table name cannot be a bound parameter, so enumerate writes it into the statement; taking it
// from this closed list keeps free text out of the SQL. A new Table value needs a case here, as
// the null string returned at the end would leave "SELECT * FROM " without a table.
QString tableName(EventsGlobalStore::Table table)
{
    using T = EventsGlobalStore::Table;
    switch (table) {
    case T::EmailIDs:
        return QStringLiteral("EmailIDs");
    case T::CampaignIDs:
        return QStringLiteral("CampaignIDs");
    case T::UrlIDs:
        return QStringLiteral("UrlIDs");
    case T::SendIDs:
        return QStringLiteral("SendIDs");
    case T::ListIDs:
        return QStringLiteral("ListIDs");
    case T::ShortListIDsCampaignIDs:
        return QStringLiteral("ShortListIDsCampaignIDs");
    case T::GeolocationIDs:
        return QStringLiteral("GeolocationIDs");
    case T::StatCampaignsTotal:
        return QStringLiteral("StatCampaignsTotal");
    case T::SplitStat:
        return QStringLiteral("SplitStat");
    case T::Items:
        return QStringLiteral("Items");
    }
    return {};
}

} // namespace

// folderForAccount is static, so it can be called here before the base class exists.
EventsGlobalStore::EventsGlobalStore(const QString& accountID, const QString& migrationsBundle)
    : BaseRepository(folderForAccount(accountID), accountID, DatabaseName, migrationsBundle)
{
}

QString EventsGlobalStore::folderForAccount(const QString& accountID)
{
    const QString root = FileSystem::homeDirectory();
    // The identifier is tested before it becomes part of a path, because one holding a separator
    // would lead to another folder. With root "/data" and account "a1" the result is
    // "/data/Events/a1/Activity".
    if (root.isEmpty() || !FilePath::isSafeComponent(accountID))
        return {};
    return FilePath::join(FilePath::join(root, QStringLiteral("Events"), accountID), QStringLiteral("Activity"));
}

bool EventsGlobalStore::hasDefaultMigrations()
{
    return QFileInfo(QVDatabaseQueue::defaultMigrationsBundle(DatabaseName)).isDir();
}

bool EventsGlobalStore::enumerate(Table table, const RowBlock& block)
{
    return runQuery(QStringLiteral("SELECT * FROM %1").arg(tableName(table)), {},
                    [&](QVResultSet& rows) { block(rows.resultDictionary()); });
}

bool EventsGlobalStore::insertEmailIDsBulk(const QList<QVariantMap>& rows)
{
    // A plain INSERT, as in the other insert methods without "OR REPLACE": a row that breaks a
    // unique key fails the whole call, so callers pass only rows that are not stored yet.
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO EmailIDs (EmailID, Email) VALUES (:EmailID, :Email)"));
}

bool EventsGlobalStore::insertCampaignIDsBulk(const QList<QVariantMap>& rows)
{
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO CampaignIDs (ShortCampaignID, CampaignID, DisplayName) "
                                                    "VALUES (:ShortCampaignID,:CampaignID,:DisplayName)"));
}

bool EventsGlobalStore::updateCampaignIDsDisplayNameBulk(const QList<QVariantMap>& rows)
{
    // Matches on the full CampaignID, not on the short number that other tables use. A campaign
    // without a row is simply not matched, which SQL does not treat as an error.
    return executeBulkWithData(
        rows, QStringLiteral("UPDATE CampaignIDs SET DisplayName=:DisplayName WHERE CampaignID=:CampaignID"));
}

bool EventsGlobalStore::insertUrlIDsBulk(const QList<QVariantMap>& rows)
{
    return executeBulkWithData(
        rows, QStringLiteral("INSERT INTO UrlIDs (UrlID, Url, Kind, DisplayName) VALUES (:UrlID, :Url, :Kind, :DisplayName)"));
}

bool EventsGlobalStore::insertSendIDsBulk(const QList<QVariantMap>& rows)
{
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO SendIDs (ShortSendID, SendID, Kind, ShortCampaignID) "
                                                    "VALUES (:ShortSendID, :SendID, :Kind, :ShortCampaignID)"));
}

bool EventsGlobalStore::insertListIDsBulk(const QList<QVariantMap>& rows)
{
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO ListIDs (ShortListID, ListID, DisplayName) "
                                                    "VALUES (:ShortListID, :ListID, :DisplayName)"));
}

bool EventsGlobalStore::insertShortListIDsCampaignIDsBulk(const QList<QVariantMap>& rows)
{
    // Pairs a short list number with a full campaign identifier; the two columns do not use the
    // same form.
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO ShortListIDsCampaignIDs (ShortListID, CampaignID) "
                                                    "VALUES (:ShortListID, :CampaignID)"));
}

bool EventsGlobalStore::insertGeolocationIDsBulk(const QList<QVariantMap>& rows)
{
    return executeBulkWithData(rows,
                               QStringLiteral("INSERT INTO GeolocationIDs (ShortGeolocationID, Longitude, Latitude, City) "
                                              "VALUES (:ShortGeolocationID, :Longitude, :Latitude, :City)"));
}

bool EventsGlobalStore::insertItemsBulk(const QList<QVariantMap>& rows)
{
    // REPLACE deletes the conflicting row and inserts a new one. Columns not named here, such as
    // the Version that updateItemVersion sets, therefore fall back to their defaults when an item
    // is written again.
    return insertBulkBaseObject(rows, QStringLiteral("INSERT OR REPLACE INTO Items (ItemID, ParentID, ServerID, Type) "
                                                     "VALUES (:ItemID, :ParentID, :ServerID, :Type)"));
}

bool EventsGlobalStore::insertOrReplaceStatCampaignsTotalBulk(const QList<QVariantMap>& rows)
{
    // The whole row is replaced, so each dictionary must carry complete totals, not increments.
    return executeBulkWithData(
        rows, QStringLiteral("INSERT OR REPLACE INTO StatCampaignsTotal (ShortCampaignID, RecipientCount, SentDate, "
                             "OpenCount, OpenDistinctCount, ClickCount, ClickDistinctCount, BounceCount, "
                             "UnsubscribeCount, AbuseCount, Test) VALUES (:ShortCampaignID, :RecipientCount, :SentDate, "
                             ":OpenCount, :OpenDistinctCount, :ClickCount, :ClickDistinctCount, :BounceCount, "
                             ":UnsubscribeCount, :AbuseCount, :Test)"));
}

bool EventsGlobalStore::insertOrReplaceSplitStatBulk(const QList<QVariantMap>& rows)
{
    return executeBulkWithData(
        rows, QStringLiteral("INSERT OR REPLACE INTO SplitStat (CampaignID, SendID, RecipientCount, OpenCount, "
                             "OpenDistinctCount, ClickCount, ClickDistinctCount, LimitDate) VALUES (:CampaignID, "
                             ":SendID, :RecipientCount, :OpenCount, :OpenDistinctCount, :ClickCount, "
                             ":ClickDistinctCount, :LimitDate)"));
}

std::optional<qint64> EventsGlobalStore::maxOf(const QString& sql)
{
    // MAX without GROUP BY yields one row even for an empty table, so success alone does not mean
    // that a number was stored. Callers must test the optional: taking a failed read for 0 would
    // restart the numbering at values already in use.
    qint64 highest = 0;
    const bool ok = runQuery(sql, {}, [&](QVResultSet& rows) { highest = rows.longLongIntForColumnIndex(0); });
    return ok ? std::optional<qint64>(highest) : std::nullopt;
}

std::optional<qint64> EventsGlobalStore::maxShortCampaignID()
{
    return maxOf(QStringLiteral("SELECT MAX(ShortCampaignID) FROM CampaignIDs"));
}

std::optional<qint64> EventsGlobalStore::maxShortSendID()
{
    return maxOf(QStringLiteral("SELECT MAX(ShortSendID) FROM SendIDs"));
}

// Table and column are written into the SQL and must be constants of this class; only the values
// are bound. An empty list reads nothing and succeeds. A value repeated within one batch yields
// its rows once, but repeated across batches, say at positions 0 and 1200, it yields them twice.
bool EventsGlobalStore::enumerateWhereIn(const QString& table, const QString& column, const QStringList& values,
                                         const RowBlock& block)
{
    const std::shared_ptr<QVDatabaseQueue> queue = databaseQueue();
    if (!queue)
        return false;
    bool ok = true;
    for (qsizetype start = 0; start < values.size(); start += MaximumBoundValues) {
        // With 2000 values the batches hold 999, 999 and 2: at start 1998 the count is min(999,
        // 2).
        const qsizetype count = std::min<qsizetype>(MaximumBoundValues, values.size() - start);
        QVariantList arguments;
        arguments.reserve(count);
        for (qsizetype i = start; i < start + count; ++i)
            arguments.append(values.at(i));
        // One "?" per value, so three values give "?,?,?". The loop below starts at 1 because the
        // first is already there.
        QString placeholders = QStringLiteral("?");
        placeholders.reserve(int(count * 2));
        for (qsizetype i = 1; i < count; ++i)
            placeholders += QStringLiteral(",?");
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)").arg(table, column, placeholders);
        const bool ran = queue->inDatabase([&](QVDatabase& db) {
            QVResultSet rows = db.executeQueryWithArguments(sql, arguments);
            if (!rows.isValid()) {
                ok = false;
                return;
            }
            while (rows.next())
                block(rows.resultDictionary());
            // next() also ends the loop when a read breaks off, so the failure has to be asked for
            // separately. Rows already handed to the block are not taken back, and the remaining
            // batches still run.
            if (rows.hasFailed())
                ok = false;
        });
        // Covers the case where the queue did not run the block, which would leave ok untouched.
        ok = ok && ran;
    }
    return ok;
}

bool EventsGlobalStore::enumerateEmailIDsWhereEmailIn(const QStringList& emails, const RowBlock& block)
{
    return enumerateWhereIn(QStringLiteral("EmailIDs"), QStringLiteral("Email"), emails, block);
}

bool EventsGlobalStore::enumerateItemsWhereServerIDIn(const QStringList& serverIDs, const RowBlock& block)
{
    return enumerateWhereIn(QStringLiteral("Items"), QStringLiteral("ServerID"), serverIDs, block);
}

bool EventsGlobalStore::updateItemVersion(qint64 version, const QString& itemID, qint64 type)
{
    const std::shared_ptr<QVDatabaseQueue> queue = databaseQueue();
    if (!queue)
        return false;
    // Stays false if the block is never run. An item that does not exist matches no row, so a true
    // result does not prove that a version was stored.
    bool ok = false;
    queue->inDatabase([&](QVDatabase& db) {
        ok = db.executeUpdateWithArguments(QStringLiteral("UPDATE Items SET Version=? WHERE ItemID=? AND Type=?"),
                                           {version, itemID, type});
        if (!ok)
            QV_LOG_ERROR("Unable to record the version of item %1 (type %2): %3", itemID, type, db.lastErrorMessage());
    });
    return ok;
}
