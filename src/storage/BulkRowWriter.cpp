/*
 * Loads many rows into one table through a single prepared INSERT OR REPLACE, in a transaction of
 * its own or in a savepoint of the one already open. A caller's pusher, or a producer wrapped as
 * one, fills the same BulkRow again and again and calls the emitter to store each row. When a
 * large load meets a smaller table, the plain indexes are dropped first and rebuilt afterwards,
 * and outside a caller's transaction a WAL database also leaves the write-ahead log for the
 * duration. Any failure rolls back the rows and the dropped indexes together, and the caller is
 * told that 0 rows were written.
 */
#include "BulkRowWriter.h"

#include "LargePageCache.h"
#include "QVDatabase.h"
#include "QV_db.h"
#include "RowStatement.h"
#include "core/Log.h"

#include <sqlite3.h>

namespace {

Error bulkError(const QString& description)
{
    return Error::withDescription(QStringLiteral("BulkRowWriter"), 1, description);
}

// A secondary index the load may drop: its name and the SQL that built it.
struct StoredIndex
{
    QString name;
    QString sql;
};

// The indexes made by CREATE INDEX without UNIQUE: dropping a unique one would change
// what the inserts replace. Indexes of primary keys and UNIQUE constraints stay.
std::vector<StoredIndex> droppableIndexes(QVDatabase& db, const QString& table)
{
    std::vector<StoredIndex> indexes;
    QStringList names;
    QVResultSet list = db.executeQuery(QStringLiteral("PRAGMA index_list(%1)").arg(QV_db::quoteIdentifier(table)));
    while (list.next()) {
        const QString name = list.stringForColumn(QStringLiteral("name"));
        if (list.stringForColumn(QStringLiteral("origin")) == QLatin1String("c") &&
            list.longLongIntForColumn(QStringLiteral("unique")) == 0 && QV_db::isPlainIdentifier(name))
            names.append(name);
    }
    list.close();
    for (const QString& name : std::as_const(names)) {
        QVResultSet stored = db.executeQueryWithArguments(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND name=?"), {name});
        // SQLite stores a NULL sql for indexes it made itself; without a text to rebuild from, an
        // index must not be dropped.
        if (stored.next() && !stored.columnIndexIsNull(0))
            indexes.push_back({name, stored.stringForColumnIndex(0)});
    }
    return indexes;
}

} // namespace

// --- BulkRow ---------------------------------------------------------------------------

BulkRow::BulkRow(RowStatement& statement, int columns)
    : m_statement(statement)
    , m_setInRow(std::size_t(columns), 0)
{
}

// A column counts as set when its stamp equals the current row number, so moving to the next row
// clears every mark without touching the vector.
bool BulkRow::isSet(int column) const
{
    return column >= 0 && column < columnCount() && m_setInRow[std::size_t(column)] == m_row;
}

// An index out of range answers false, and the setters then bind nothing: the value is dropped
// silently.
bool BulkRow::mark(int column)
{
    if (column < 0 || column >= columnCount())
        return false;
    m_setInRow[std::size_t(column)] = m_row;
    return true;
}

// Columns count from 0 but SQLite parameters from 1, hence the + 1 here and in the other setters.
// An explicit null also marks the column, so isSet() tells it from one left out.
void BulkRow::setNull(int column)
{
    if (mark(column))
        m_statement.bindNull(column + 1);
}

void BulkRow::setInteger(int column, qint64 value)
{
    if (mark(column))
        m_statement.bindInteger(column + 1, value);
}

void BulkRow::setDouble(int column, double value)
{
    if (mark(column))
        m_statement.bindDouble(column + 1, value);
}

void BulkRow::setText(int column, QStringView text)
{
    if (mark(column))
        m_statement.bindText(column + 1, text);
}

void BulkRow::setUtf8(int column, QByteArrayView text)
{
    if (mark(column))
        m_statement.bindUtf8(column + 1, text);
}

void BulkRow::setBlob(int column, QByteArrayView bytes)
{
    if (mark(column))
        m_statement.bindBlob(column + 1, bytes);
}

void BulkRow::setValue(int column, const QVariant& value)
{
    if (mark(column))
        m_statement.bind(column + 1, value);
}

// SQLite keeps bindings from one run of a statement to the next, so a column not set in this row
// would repeat the previous row's value; it is bound to NULL instead. The row number moves on only
// after that check.
void BulkRow::finishRow()
{
    for (int column = 0; column < columnCount(); ++column) {
        if (m_setInRow[std::size_t(column)] != m_row)
            m_statement.bindNull(column + 1);
    }
    ++m_row;
}

// --- BulkRowWriter -----------------------------------------------------------------------

BulkRowWriter::BulkRowWriter(QVDatabase& database)
    : m_db(database)
{
}

// With 100000 rows expected and 5 million stored, the count stops at 100000, which is not below
// the expected number, so the answer is false. A count that fails also answers false and leaves
// the indexes alone.
bool BulkRowWriter::isLargeLoad(const BulkLoad& load)
{
    if (load.expectedRows < LargeLoadRows)
        return false;
    // Counting stops at the expected rows: a table as large as the load keeps its indexes.
    const QVariant stored = [&] {
        QVResultSet count = m_db.executeQueryWithArguments(
            QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 LIMIT ?)").arg(QV_db::quoteIdentifier(load.table)),
            {load.expectedRows});
        return count.next() ? count.objectForColumnIndex(0) : QVariant();
    }();
    return stored.isValid() && stored.toLongLong() < load.expectedRows;
}

QString BulkRowWriter::journalMode()
{
    QVResultSet result = m_db.executeQuery(QStringLiteral("PRAGMA journal_mode"));
    return result.next() ? result.stringForColumnIndex(0).toLower() : QString();
}

bool BulkRowWriter::setJournalMode(const QString& mode)
{
    QVResultSet result = m_db.executeQuery(QStringLiteral("PRAGMA journal_mode=%1").arg(mode));
    const QString now = result.next() ? result.stringForColumnIndex(0) : QString();
    return now.compare(mode, Qt::CaseInsensitive) == 0;
}

// The returned function keeps a reference to the producer and must not outlive it. A producer's
// false means the end of the rows, not an error; one that has to report failure needs the pusher
// form.
BulkRowPusher pushedRows(const BulkRowProducer& producer)
{
    return [&producer](BulkRow& row, const BulkRowEmitter& store) {
        while (producer(row)) {
            if (!store())
                return false;
        }
        return true;
    };
}

bool BulkRowWriter::load(const BulkLoad& load, const BulkRowProducer& producer, Error* error, qint64* written)
{
    return this->load(load, pushedRows(producer), error, written);
}

bool BulkRowWriter::load(const BulkLoad& load, const BulkRowPusher& pusher, Error* error, qint64* written)
{
    // Counted apart from `written`, which receives the number only after the commit.
    qint64 rows = 0;
    if (written)
        *written = 0;
    Error failure;
    const auto fail = [&](Error why) {
        QV_LOG_ERROR("Bulk load into %1 failed : %2", load.table, why);
        if (error)
            *error = std::move(why);
        return false;
    };
    if (!m_db.isOpen())
        return fail(bulkError(QStringLiteral("database is not open")));
    if (load.columns.isEmpty())
        return fail(bulkError(QStringLiteral("no columns to write into %1").arg(load.table)));
    // Names cannot be bound as parameters and go into the SQL text, so the table is checked along
    // with the columns.
    const QStringList names = QStringList(load.columns) << load.table;
    for (const QString& name : names) {
        if (!QV_db::isPlainIdentifier(name))
            return fail(bulkError(QStringLiteral("unusable name \"%1\"").arg(name)));
    }

    // Read before this load begins anything, as it decides between savepoint and transaction.
    // SQLite cannot leave WAL inside a transaction, so a nested load skips the switch but may
    // still drop indexes.
    const bool nested = m_db.isInTransaction();
    const bool large = isLargeLoad(load);
    // Leaving the write-ahead log needs the file to itself: when another connection is
    // open the switch is refused at once (no waiting for it) and the load stays in WAL.
    // A database in another journal mode keeps it.
    bool rollbackJournal = false;
    if (large && !nested && journalMode() == QLatin1String("wal")) {
        sqlite3_busy_timeout(m_db.sqliteHandle(), 0);
        rollbackJournal = setJournalMode(QStringLiteral("delete"));
        sqlite3_busy_timeout(m_db.sqliteHandle(), QVDatabase::BusyTimeoutMs);
        if (!rollbackJournal)
            QV_LOG_INFO("Bulk load into %1 stays in the write-ahead log : %2", load.table, m_db.lastErrorMessage());
    }

    // The savepoint lets a failed load undo its own rows while the caller's transaction stays
    // open.
    const bool begun =
        nested ? m_db.executeUpdate(QStringLiteral("SAVEPOINT bulk_rows")) : m_db.beginExclusiveTransaction();
    bool ok = begun;
    if (!begun)
        failure = m_db.lastError();
    if (begun) {
        {
            const LargePageCache cache(m_db);
            ok = writeRows(load, pusher, large, rows, failure);
        }
        if (ok) {
            ok =
                m_db.executeUpdate(nested ? QStringLiteral("RELEASE bulk_rows") : QStringLiteral("commit transaction"));
            if (!ok)
                failure = m_db.lastError();
        }
        // Also reached when the commit itself fails, since SQLite can then leave the transaction
        // open. ROLLBACK TO undoes the work but keeps the savepoint on the stack, so RELEASE has
        // to follow.
        if (!ok) {
            if (nested)
                m_db.executeStatements(QStringLiteral("ROLLBACK TO bulk_rows; RELEASE bulk_rows"));
            else
                m_db.rollback();
        }
    }
    // Must come after the commit or rollback, because the mode cannot change inside a transaction.
    // A failure here is only logged: the rows are already decided.
    if (rollbackJournal && !setJournalMode(QStringLiteral("wal")))
        QV_LOG_WARN("Database %1 could not go back to the write-ahead log : %2", m_db.databasePath(),
                    m_db.lastErrorMessage());
    if (!ok)
        return fail(failure);
    if (written)
        *written = rows;
    return true;
}

// Undoes nothing itself: on false, dropped indexes and stored rows are left for load() to roll
// back.
bool BulkRowWriter::writeRows(const BulkLoad& load, const BulkRowPusher& pusher, bool large, qint64& written,
                              Error& failure)
{
    std::vector<StoredIndex> indexes;
    if (large) {
        indexes = droppableIndexes(m_db, load.table);
        for (const StoredIndex& index : indexes) {
            if (!m_db.executeUpdate(QStringLiteral("DROP INDEX %1").arg(QV_db::quoteIdentifier(index.name)))) {
                failure = m_db.lastError();
                return false;
            }
        }
    }

    QStringList names;
    QStringList parameters;
    for (qsizetype i = 0; i < load.columns.size(); ++i) {
        names.append(QV_db::quoteIdentifier(load.columns.at(i)));
        // Numbered to match BulkRow's column + 1: two columns give VALUES (?1,?2).
        parameters.append(QStringLiteral("?%1").arg(i + 1));
    }
    RowStatement statement(m_db, QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                                     .arg(QV_db::quoteIdentifier(load.table), names.join(QLatin1Char(',')),
                                          parameters.join(QLatin1Char(','))));
    if (!statement.isValid()) {
        failure = statement.lastError();
        return false;
    }
    BulkRow row(statement, int(load.columns.size()));
    // Remembers a failed statement even if the pusher ignores the emitter's false and answers
    // true, and keeps its SQL error from being replaced by the general one below.
    bool rowFailed = false;
    const BulkRowEmitter store = [&] {
        row.finishRow();
        if (!statement.execute()) {
            failure = statement.lastError();
            rowFailed = true;
            return false;
        }
        // Counts statements run, not growth of the table: two rows with the same key count as 2
        // but leave one.
        ++written;
        return true;
    };
    if (!pusher(row, store) || rowFailed) {
        if (!rowFailed)
            failure = bulkError(QStringLiteral("the rows for %1 could not be produced").arg(load.table));
        return false;
    }

    // Built again from their stored text, the indexes read back exactly as before.
    for (const StoredIndex& index : indexes) {
        if (!m_db.executeUpdate(index.sql)) {
            failure = m_db.lastError();
            return false;
        }
    }
    return true;
}
