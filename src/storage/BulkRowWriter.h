#pragma once

#include "core/Error.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

class QVDatabase;
class RowStatement;

// The values of the row being written, bound straight into the prepared insert: a
// producer sets the columns it has (by their position in BulkLoad::columns) and the
// others are written NULL. No map or object stands between the producer and SQLite.
class BulkRow
{
public:
    int columnCount() const { return int(m_setInRow.size()); }
    bool isSet(int column) const;

    void setNull(int column);
    void setInteger(int column, qint64 value);
    void setDouble(int column, double value);
    // Encoded to UTF-8 in a buffer kept from row to row; a null view writes NULL.
    void setText(int column, QStringView text);
    // Bound where they are: the bytes must stay valid until the producer is called again.
    void setUtf8(int column, QByteArrayView text);
    void setBlob(int column, QByteArrayView bytes);
    // By the connection's binding rules (QVDatabase), for producers holding variants.
    void setValue(int column, const QVariant& value);

private:
    friend class BulkRowWriter;
    BulkRow(RowStatement& statement, int columns);
    bool mark(int column);
    // Binds NULL to every column the producer left alone, then starts a new row.
    void finishRow();

    RowStatement& m_statement;
    std::vector<quint32> m_setInRow;
    quint32 m_row = 1;
};

// What a bulk load writes: "INSERT OR REPLACE INTO table (columns...)".
struct BulkLoad
{
    QString table;
    QStringList columns;
    // How many rows the producer is about to give, when known (-1 otherwise). A large
    // load into an empty or small table drops the table's secondary indexes and builds
    // them again from their stored SQL after the rows, in the same transaction, and
    // runs with the rollback journal instead of the write-ahead log (a database in
    // another journal mode keeps it).
    qint64 expectedRows = -1;
};

// Fills `row` and answers true, or answers false when there are no more rows.
using BulkRowProducer = std::function<bool(BulkRow& row)>;
// The same rows pushed by a source that runs its own loop (a file reader): it fills
// `row`, calls `store` to write it, and goes on while `store` answers true. It answers
// false when it failed (or `store` did): the load then writes nothing.
using BulkRowEmitter = std::function<bool()>;
using BulkRowPusher = std::function<bool(BulkRow& row, const BulkRowEmitter& store)>;
// A producer as a pusher (which refers to it: it must outlive the pusher).
BulkRowPusher pushedRows(const BulkRowProducer& producer);

// Streams rows from a producer into one table in one exclusive transaction, with a
// bounded 64 MiB page cache. Either every row is written or none is: a failed row
// rolls everything back, dropped indexes included. Table and column names must be
// plain identifiers (QV_db::isPlainIdentifier); others fail the load before it starts.
class BulkRowWriter
{
public:
    // Rows from this many up use the large-load path (when the table is small enough).
    static constexpr qint64 LargeLoadRows = 20000;

    explicit BulkRowWriter(QVDatabase& database);

    // Runs on the connection's own thread, outside any transaction (inside one, the
    // load joins it and keeps the journal mode). `written` receives the rows written.
    bool load(const BulkLoad& load, const BulkRowProducer& producer, Error* error = nullptr, qint64* written = nullptr);
    bool load(const BulkLoad& load, const BulkRowPusher& pusher, Error* error = nullptr, qint64* written = nullptr);

private:
    bool isLargeLoad(const BulkLoad& load);
    QString journalMode();
    bool setJournalMode(const QString& mode);
    bool writeRows(const BulkLoad& load, const BulkRowPusher& pusher, bool large, qint64& written, Error& failure);

    QVDatabase& m_db;
};
