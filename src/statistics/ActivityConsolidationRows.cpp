// The typed reads and the one-transaction write of the events consolidation.
#include "ActivityCampaignRepository.h"
#include "ActivityCampaignStatements.h"
#include "ActivityConsolidationTotals.h"

#include "core/Log.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"
#include "storage/QVStatement.h"

#include <QSet>

#include <algorithm>
#include <tuple>

#include <sqlite3.h>

namespace {

// From this many identifiers on, one pass over the table costs less than the batched
// IN lists (a consolidation may name every recipient of a large campaign).
constexpr qsizetype WholeTableThreshold = 20'000;

// SQLite reads a NULL integer column as 0, so NULL is tested first; otherwise a missing identifier
// would come back as 0 and be written back as 0.
std::optional<qint64> optionalInteger(const QVResultSet& row, int column)
{
    return row.columnIndexIsNull(column) ? std::nullopt : std::optional<qint64>(row.longLongIntForColumnIndex(column));
}

// Binds a row's values by position, without a QVariant per value. Dates are written
// as the connection writes them; the text of the last date is kept, as events come
// mostly in time order.
class RowBinder
{
public:
    // The fold over the comma operator binds strictly from left to right, so the first argument
    // lands on parameter 1. The compiler checks neither the number nor the order of the values
    // against the statement; the caller must match its parameter order.
    bool run(QVStatement& statement, auto&&... values)
    {
        m_statement = &statement;
        // SQLite numbers parameters from 1, and the count starts afresh for each row.
        m_index = 1;
        (bind(values), ...);
        return statement.execute();
    }

private:
    void bind(qint64 value) { m_statement->bindInteger(m_index++, value); }
    void bind(int value) { bind(qint64(value)); }
    void bind(bool value) { bind(qint64(value ? 1 : 0)); }
    void bind(const QByteArray& text) { m_statement->bindUtf8(m_index++, text); }
    // An empty value still takes up its position: without the explicit NULL, the values after it
    // would shift one column to the left.
    void bind(const std::optional<qint64>& value)
    {
        if (value)
            bind(*value);
        else
            m_statement->bindNull(m_index++);
    }
    void bind(const QDateTime& date)
    {
        if (!date.isValid()) {
            m_statement->bindNull(m_index++);
            return;
        }
        // m_lastDate starts out invalid and invalid dates have returned above, so the first valid
        // date is always formatted. After that, a run of events sharing one instant formats its
        // text once.
        if (date != m_lastDate) {
            m_lastDate = date;
            m_lastDateText = QVDatabase::stringFromDate(date).toUtf8();
        }
        m_statement->bindUtf8(m_index++, m_lastDateText);
    }

    QVStatement* m_statement = nullptr;
    int m_index = 1;
    QDateTime m_lastDate;
    QByteArray m_lastDateText;
};

} // namespace

// Runs `sql` once per slice of `values`, with %1 replaced by as many question marks as the slice
// has values. 2500 values make three queries, of 999, 999 and 502. An empty list runs no query and
// answers true.
bool ActivityCampaignRepository::readInBatches(const QString& sql, const QVariantList& values,
                                               const std::function<void(QVResultSet&)>& block)
{
    // SQLite limits the bound parameters of one statement, and 999 is its classic default limit.
    constexpr qsizetype batchSize = 999;
    bool ok = true;
    for (qsizetype start = 0; start < values.size(); start += batchSize) {
        const QVariantList batch = values.mid(start, batchSize);
        const QStringList placeholders(batch.size(), QStringLiteral("?"));
        // The query stands to the left of `&& ok` so that later batches still run after a failed
        // one. The answer is false if any batch failed, though the block may by then have received
        // rows from the others.
        ok = runQueryWithArguments(sql.arg(placeholders.join(QLatin1Char(','))), batch, block) && ok;
    }
    return ok;
}

// Rows come in no set order, and an address may give two of them, one real and one test.
// Identifiers without a stored row are passed over silently. They should be distinct: one that
// falls into two batches has its rows delivered twice.
bool ActivityCampaignRepository::readEmailsWhereEmailIDIn(const QList<qint64>& emailIDs,
                                                          const std::function<void(ActivityEmailRow&&)>& block)
{
    const QString select = QStringLiteral(
        "SELECT EmailID, ShortSendID, OpenCount, LastOpenDate, ClickCount, LastClickDate, Unsubscribe, Bounce, Abuse, "
        "OpenDesktop, OpenMobile, ShortGeolocationID, ShortListID, OpenDurationCount, OperatingSystem, "
        "SoftwareOrBrowser, Test FROM Emails");
    const bool wholeTable = emailIDs.size() >= WholeTableThreshold;
    // Filled only for the full pass, where each row of the table is checked against it; a hash
    // lookup keeps that check cheap with 20,000 identifiers or more.
    const QSet<qint64> wanted = wholeTable ? QSet<qint64>(emailIDs.cbegin(), emailIDs.cend()) : QSet<qint64>();
    const auto onRow = [&](QVResultSet& row) {
        if (wholeTable && !wanted.contains(row.longLongIntForColumnIndex(0)))
            return;
        ActivityEmailRow email;
        email.emailID = row.longLongIntForColumnIndex(0);
        email.shortSendID = row.longLongIntForColumnIndex(1);
        email.openCount = row.longLongIntForColumnIndex(2);
        // NULL becomes an invalid date, which RowBinder writes back as NULL, so an address that
        // never opened keeps an empty LastOpenDate through a read and a save.
        email.lastOpenDate = row.columnIndexIsNull(3) ? QDateTime() : row.dateForColumnIndex(3);
        email.clickCount = row.longLongIntForColumnIndex(4);
        email.lastClickDate = row.columnIndexIsNull(5) ? QDateTime() : row.dateForColumnIndex(5);
        email.unsubscribe = row.boolForColumnIndex(6);
        email.bounce = row.boolForColumnIndex(7);
        email.abuse = row.boolForColumnIndex(8);
        email.openDesktop = row.boolForColumnIndex(9);
        email.openMobile = row.boolForColumnIndex(10);
        email.shortGeolocationID = optionalInteger(row, 11);
        email.shortListID = optionalInteger(row, 12);
        email.openDurationCount = row.longLongIntForColumnIndex(13);
        email.operatingSystem = optionalInteger(row, 14);
        email.softwareOrBrowser = optionalInteger(row, 15);
        email.test = row.boolForColumnIndex(16);
        block(std::move(email));
    };
    if (wholeTable)
        return runQueryWithArguments(select, {}, onRow);
    // The %1 is left in place here; readInBatches fills it for each batch.
    return readInBatches(select + QStringLiteral(" WHERE EmailID IN (%1)"),
                         QVariantList(emailIDs.cbegin(), emailIDs.cend()), onRow);
}

// `select` must give the identifier as column 0 and its number as column 1, and must have no WHERE
// clause, since one is appended for the batched form. Identifiers that are not stored are not
// reported. The view handed to the block owns no memory, so a block that keeps the identifier must
// copy it.
bool ActivityCampaignRepository::readIdentifiers(const QString& select, const QString& column,
                                                 const QSet<QByteArray>& identifiers, const IdentifierBlock& block)
{
    if (identifiers.size() >= WholeTableThreshold) {
        return runQueryWithArguments(select, {}, [&](QVResultSet& row) {
            const QByteArrayView identifier = row.utf8ForColumnIndex(0);
            // fromRawData wraps the row's bytes without copying them, which spares an allocation
            // for each row of the table. The wrapper serves this lookup only and must not outlive
            // the row.
            if (identifiers.contains(QByteArray::fromRawData(identifier.data(), identifier.size())))
                block(identifier, row.longLongIntForColumnIndex(1));
        });
    }
    QVariantList values;
    values.reserve(identifiers.size());
    for (const QByteArray& identifier : identifiers)
        values.append(QString::fromUtf8(identifier)); // bound as text
    // The two-argument arg() substitutes in a single pass, so the "%1" given as second value
    // survives as text: for RecipientID the result is " WHERE RecipientID IN (%1)", ready for
    // readInBatches. Two chained arg() calls would not keep it.
    return readInBatches(select + QStringLiteral(" WHERE %1 IN (%2)").arg(column, QStringLiteral("%1")), values,
                         [&](QVResultSet& row) { block(row.utf8ForColumnIndex(0), row.longLongIntForColumnIndex(1)); });
}

bool ActivityCampaignRepository::readRecipientsWhereRecipientIDIn(const QSet<QByteArray>& recipientIDs,
                                                                  const IdentifierBlock& block)
{
    return readIdentifiers(QStringLiteral("SELECT RecipientID, EmailID FROM Recipients"), QStringLiteral("RecipientID"),
                           recipientIDs, block);
}

bool ActivityCampaignRepository::readLinksWhereLinkIDIn(const QSet<QByteArray>& linkIDs, const IdentifierBlock& block)
{
    return readIdentifiers(QStringLiteral("SELECT LinkID, UrlID FROM Links"), QStringLiteral("LinkID"), linkIDs, block);
}

// Gives the whole table, real and test rows alike; the caller tells them apart by `test`.
bool ActivityCampaignRepository::readClicks(const std::function<void(ActivityClickRow&&)>& block)
{
    return runQueryWithArguments(
        QStringLiteral("SELECT UrlID, EmailID, ClickCount, ClickDistinctCount, Test FROM Clicks"), {},
        [&](QVResultSet& row) {
            // The values fill the struct by position, so the selected columns must stay in the
            // order of ActivityClickRow's fields.
            block({row.longLongIntForColumnIndex(0), row.longLongIntForColumnIndex(1), row.longLongIntForColumnIndex(2),
                   row.longLongIntForColumnIndex(3), row.boolForColumnIndex(4)});
        });
}

bool ActivityCampaignRepository::readTimeframes(const std::function<void(ActivityTimeframeRow&&)>& block)
{
    return runQueryWithArguments(
        QStringLiteral("SELECT Year, Month, Day, Hour, OpenCount, OpenDistinctCount, ClickCount, ClickDistinctCount, "
                       "AbuseCount, AbuseDistinctCount, UnsubscribeCount, UnsubscribeDistinctCount, BounceCount, Test "
                       "FROM Timeframes"),
        {}, [&](QVResultSet& row) {
            // Fields are set by name here, as four int fields followed by nine counters would be
            // easy to misplace in a positional list.
            ActivityTimeframeRow hour;
            hour.year = int(row.longLongIntForColumnIndex(0));
            hour.month = int(row.longLongIntForColumnIndex(1));
            hour.day = int(row.longLongIntForColumnIndex(2));
            hour.hour = int(row.longLongIntForColumnIndex(3));
            hour.openCount = row.longLongIntForColumnIndex(4);
            hour.openDistinctCount = row.longLongIntForColumnIndex(5);
            hour.clickCount = row.longLongIntForColumnIndex(6);
            hour.clickDistinctCount = row.longLongIntForColumnIndex(7);
            hour.abuseCount = row.longLongIntForColumnIndex(8);
            hour.abuseDistinctCount = row.longLongIntForColumnIndex(9);
            hour.unsubscribeCount = row.longLongIntForColumnIndex(10);
            hour.unsubscribeDistinctCount = row.longLongIntForColumnIndex(11);
            hour.bounceCount = row.longLongIntForColumnIndex(12);
            hour.test = row.boolForColumnIndex(13);
            block(std::move(hour));
        });
}

bool ActivityCampaignRepository::readOpenDurations(const std::function<void(ActivityOpenDurationRow&&)>& block)
{
    return runQueryWithArguments(
        QStringLiteral("SELECT Kind, OpenDurationCount, OpenDurationDistinctCount, Test FROM OpenDurations"), {},
        [&](QVResultSet& row) {
            block({row.longLongIntForColumnIndex(0), row.longLongIntForColumnIndex(1), row.longLongIntForColumnIndex(2),
                   row.boolForColumnIndex(3)});
        });
}

bool ActivityCampaignRepository::readConsolidatedItems(const std::function<void(ActivityConsolidatedItemRow&&)>& block)
{
    return runQueryWithArguments(
        QStringLiteral("SELECT ItemID, Version, GlobalRecords FROM ConsolidatedItems"), {}, [&](QVResultSet& row) {
            // The view is copied into a QByteArray of its own below, so that the record can
            // outlive the current row.
            const QByteArrayView records = row.utf8ForColumnIndex(2);
            block({QString::fromUtf8(row.utf8ForColumnIndex(0)), row.longLongIntForColumnIndex(1),
                   QByteArray(records.data(), records.size())});
        });
}

bool ActivityCampaignRepository::readPendingListFeeds(const std::function<void(const ActivityListFeedRow&)>& block)
{
    return runQueryWithArguments(QStringLiteral("SELECT Kind, EmailID, Info FROM PendingListFeeds"), {},
                                 [&](QVResultSet& row) {
                                     block({row.longLongIntForColumnIndex(0), row.longLongIntForColumnIndex(1),
                                            row.longLongIntForColumnIndex(2)});
                                 });
}

// saveConsolidation stores these addresses in the same transaction as the counts, and they stay
// until this call. A run stopped in between therefore finds them again through
// readPendingListFeeds; calling this too early would lose them.
bool ActivityCampaignRepository::clearPendingListFeeds()
{
    return deleteAllBaseObject(QStringLiteral("PendingListFeeds"), QStringLiteral("1"));
}

// Wraps rows that are already complete as a source of one event batch followed by the rest. The
// lambdas can capture by reference because the source is used up before this call returns.
bool ActivityCampaignRepository::saveConsolidation(const ActivityConsolidationRows& rows)
{
    bool given = false;
    return saveConsolidation({[&given, &rows]() -> std::optional<QList<ActivityEventRow>> {
                                  if (given)
                                      return std::nullopt;
                                  // The second call must answer none: the reading loop ends on
                                  // that alone and would otherwise insert the same events for
                                  // ever.
                                  given = true;
                                  return rows.events;
                              },
                              [&rows]() -> std::optional<ActivityConsolidationRows> {
                                  ActivityConsolidationRows others = rows;
                                  // The events were already given as the batch. As the other
                                  // overload also writes any events found in the rest, leaving
                                  // them here would log each one twice.
                                  others.events.clear();
                                  return others;
                              }});
}

// Writes the events as they arrive, then the other tables, all in one transaction. Any failed
// statement, or a source that answers none for the rest, rolls back everything, including event
// batches already inserted. The source is consumed exactly once, either inside the transaction or
// by `drain`.
bool ActivityCampaignRepository::saveConsolidation(const ConsolidationSource& source)
{
    const std::shared_ptr<QVDatabaseQueue> queue = databaseQueue();
    // The source is read to its end whatever happens, so that its producer is never
    // left waiting.
    const auto drain = [&source] {
        // Only an empty optional ends the loop; a batch that is an empty list counts as an answer
        // and reading goes on.
        while (source.nextEvents())
            ;
        return source.otherRows();
    };
    if (!queue) {
        drain();
        return false;
    }
    // A consolidation rewrites many pages of one file: a larger page cache keeps them
    // from spilling to disk before the commit.
    queue->inDatabase([](QVDatabase& db) { db.executeStatements(QStringLiteral("PRAGMA cache_size=-65536")); });
    QString failure;
    Error error;
    bool read = false;
    const bool committed = queue->inTransaction(
        [&](QVDatabase& db, bool& rollback) {
            // Marks that the source is being read here, so that the drain after the transaction
            // does not ask a finished producer again.
            read = true;
            const auto fail = [&](const char* table) {
                // The message is taken at once, since the next statement on the connection, the
                // rollback included, would replace it.
                failure = QStringLiteral("%1: %2").arg(QLatin1String(table), db.lastErrorMessage());
                rollback = true;
                return false;
            };
            // Prepares one statement and runs it for each row, stopping at the first failure. An
            // empty list succeeds without preparing anything. `bindRow` both binds and executes;
            // when it answers false, the connection's last error is recorded under `table`.
            const auto write = [&](const char* table, const QString& sql, const auto& list, const auto& bindRow) {
                if (list.isEmpty())
                    return true;
                QVStatement statement = db.prepareStatement(sql);
                if (!statement.isValid())
                    return fail(table);
                for (const auto& row : list) {
                    if (!bindRow(statement, row))
                        return fail(table);
                }
                return true;
            };
            using namespace ActivityCampaignStatements;
            // Kept outside the write of the emails so that it is prepared at most once, and only
            // if some address turns out to have no row.
            QVStatement insertEmail;
            // One binder serves all the tables, so the text of the last date carries over from one
            // row and one batch to the next.
            RowBinder binder;
            const auto run = [&binder](QVStatement& statement, auto&&... values) {
                return binder.run(statement, values...);
            };
            const auto writeEvents = [&](QVStatement& statement, const QList<ActivityEventRow>& events) {
                // The first batch prepares the statement and later ones reuse it through the
                // reference. If preparing fails, the first event of the loop below reports it as a
                // failure of "Events".
                if (!statement.isValid())
                    statement = db.prepareStatement(ActivityCampaignStatements::events());
                for (const ActivityEventRow& r : events) {
                    if (!statement.isValid() ||
                        !run(statement, r.shortSendID, r.emailID, r.urlID, r.shortGeolocationID, r.shortListID,
                             r.operatingSystem, r.softwareOrBrowser, r.date, r.kind, r.test))
                        return fail("Events");
                }
                return true;
            };
            // The events first, batch by batch as they come; after a failure the rest
            // is read and dropped.
            QVStatement insertEvent;
            bool ok = true;
            // Calling nextEvents() does not depend on `ok`: after a failed insert the producer can
            // still hand over all its batches.
            while (const std::optional<QList<ActivityEventRow>> batch = source.nextEvents()) {
                if (ok)
                    ok = writeEvents(insertEvent, *batch);
            }
            // Asked for even when an event failed, because the producer may be waiting to deliver
            // it.
            std::optional<ActivityConsolidationRows> others = source.otherRows();
            if (!others) { // abandoned: nothing is kept
                rollback = true;
                return;
            }
            // Written in the order of their keys: each table's key index is then walked
            // once instead of at random, which touches (and spills) far fewer pages.
            std::sort(others->emails.begin(), others->emails.end(), [](const auto& a, const auto& b) {
                // std::tie compares field by field, and false sorts before true: the rows (9,
                // real), (7, test), (7, real) are written as (7, real), (7, test), (9, real).
                return std::tie(a.emailID, a.test) < std::tie(b.emailID, b.test);
            });
            std::sort(others->clicks.begin(), others->clicks.end(), [](const auto& a, const auto& b) {
                return std::tie(a.urlID, a.emailID, a.test) < std::tie(b.urlID, b.emailID, b.test);
            });
            std::sort(others->listFeeds.begin(), others->listFeeds.end(), [](const auto& a, const auto& b) {
                return std::tie(a.kind, a.emailID) < std::tie(b.kind, b.emailID);
            });
            const ActivityConsolidationRows& rows = *others;
            // The rest may carry events of its own; they go through the statement the batches
            // used.
            ok = ok && writeEvents(insertEvent, rows.events);
            {
                // The totals of the Emails and Clicks rows are kept here rather than by
                // the triggers, unless the tables carry triggers of another kind.
                ActivityConsolidationTotals totals(db);
                // When this is false, every call on `totals` below is skipped and the tables'
                // triggers do the counting. Mixing the two within one save would count rows twice
                // or not at all.
                const bool own = totals.active();
                ok = ok &&
                     write("Clicks", clicks(), rows.clicks,
                           [&](QVStatement& s, const ActivityClickRow& r) {
                               bool stored = false;
                               // Has to come before the write, which overwrites the stored counts.
                               // The upsert handles a new and an existing row alike, so `stored`
                               // does not matter for clicks.
                               if (own && !totals.beforeClick(r, stored))
                                   return false;
                               if (!run(s, r.urlID, r.emailID, r.clickCount, r.clickDistinctCount, r.test))
                                   return false;
                               if (own)
                                   totals.afterClick(r);
                               return true;
                           }) &&
                     write("Emails", emailUpdate(), rows.emails, [&](QVStatement& s, const ActivityEmailRow& r) {
                         bool stored = false;
                         if (own && !totals.beforeEmail(r.emailID, r.test, stored))
                             return false;
                         // With the totals kept here, `stored` is already known and an UPDATE that
                         // would match nothing is skipped. Otherwise it is still false at this
                         // point, so the UPDATE is tried and its change count gives the answer.
                         if (!own || stored) {
                             if (!run(s, r.shortSendID, r.openCount, r.lastOpenDate, r.clickCount, r.lastClickDate,
                                      r.unsubscribe, r.bounce, r.abuse, r.openDesktop, r.openMobile,
                                      r.shortGeolocationID, r.shortListID, r.openDurationCount, r.operatingSystem,
                                      r.softwareOrBrowser, r.emailID, r.test))
                                 return false;
                             // Must be read straight after the UPDATE. SQLite counts each matched
                             // row, even when its values stay the same, and leaves out changes
                             // made by triggers, so 0 means that no row has this key.
                             stored = sqlite3_changes(db.sqliteHandle()) > 0;
                         }
                         // A row removed meanwhile is written whole again.
                         if (!stored) {
                             if (!insertEmail.isValid())
                                 insertEmail = db.prepareStatement(emails());
                             // The order is that of emails(), with EmailID first, unlike the
                             // UPDATE above where it comes next to last.
                             if (!run(insertEmail, r.emailID, r.shortSendID, r.openCount, r.lastOpenDate, r.clickCount,
                                      r.lastClickDate, r.unsubscribe, r.bounce, r.abuse, r.openDesktop, r.openMobile,
                                      r.shortGeolocationID, r.shortListID, r.openDurationCount, r.operatingSystem,
                                      r.softwareOrBrowser, r.test))
                                 return false;
                         }
                         // Reached for updated and inserted rows alike, once the row has been
                         // written.
                         if (own)
                             totals.afterEmail(r);
                         return true;
                     });
                // Applied once, after both tables, and inside the transaction, so the totals are
                // committed or rolled back together with the rows they sum up.
                if (ok && own && !totals.apply())
                    ok = fail("Totals");
            }
            // The && chain stops at the first table that fails; the later ones are not tried, as
            // the transaction is rolled back anyway.
            ok = ok &&
                 write("Timeframes", timeframes(), rows.timeframes,
                       [&](QVStatement& s, const ActivityTimeframeRow& r) {
                           return run(s, r.year, r.month, r.day, r.hour, r.openCount, r.openDistinctCount, r.clickCount,
                                      r.clickDistinctCount, r.abuseCount, r.abuseDistinctCount, r.unsubscribeCount,
                                      r.unsubscribeDistinctCount, r.bounceCount, r.test);
                       }) &&
                 write("OpenDurations", openDurations(), rows.openDurations,
                       [&](QVStatement& s, const ActivityOpenDurationRow& r) {
                           return run(s, r.kind, r.openDurationCount, r.openDurationDistinctCount, r.test);
                       }) &&
                 write("ConsolidatedItems",
                       QStringLiteral("INSERT OR REPLACE INTO ConsolidatedItems (ItemID, Version, GlobalRecords) "
                                      "VALUES (?1, ?2, ?3)"),
                       rows.items,
                       [&](QVStatement& s, const ActivityConsolidatedItemRow& r) {
                           // RowBinder takes text as UTF-8 bytes and has no overload for QString,
                           // hence the conversion. The item's version is committed with the counts
                           // it stands for, so it can never be stored without them.
                           return run(s, r.itemID.toUtf8(), r.version, r.globalRecords);
                       }) &&
                 write("PendingListFeeds",
                       QStringLiteral(
                           "INSERT OR REPLACE INTO PendingListFeeds (Kind, EmailID, Info) VALUES (?1, ?2, ?3)"),
                       rows.listFeeds,
                       [&](QVStatement& s, const ActivityListFeedRow& r) { return run(s, r.kind, r.emailID, r.info); });
            if (!ok)
                rollback = true;
        },
        &error);
    if (!read) // no transaction could begin
        drain();
    // `failure` is set by a failed statement and names its table. If it is empty and nothing was
    // committed, the reason is taken from `error`, which the transaction call was given to fill.
    if (!failure.isEmpty())
        QV_LOG_ERROR("ERROR SAVE CONSOLIDATION %1 : REPOSITORY %2", failure, repositoryClassName());
    else if (!committed)
        QV_LOG_ERROR("ERROR SAVE CONSOLIDATION %1 : REPOSITORY %2", error.description(), repositoryClassName());
    return committed && failure.isEmpty();
}
