/*
 * Steps a prepared SQLite statement through its rows and turns the current row's columns into Qt
 * values. next() moves the statement on and closes the set at the end or on an error; close()
 * hands the statement back to the database, or finalizes it when there is none. A null statement
 * is the one mark of a closed, moved-from or unprepared set, and the accessors test it before
 * calling SQLite. Access by name resolves to an index first, and an unknown name becomes -1, which
 * the index accessors answer like NULL.
 */
#include "QVResultSet.h"

#include "QVDatabase.h"

#include <sqlite3.h>

QVResultSet::QVResultSet(sqlite3_stmt* statement, QVDatabase* database, QString sql)
    : m_statement(statement)
    , m_database(database)
    , m_sql(std::move(sql))
{
}

QVResultSet::~QVResultSet()
{
    close();
}

// Taking the statement out of the other set leaves it closed, so its destructor gives nothing back
// and the statement has one owner at a time.
QVResultSet::QVResultSet(QVResultSet&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
    , m_database(other.m_database)
    , m_sql(std::move(other.m_sql))
    , m_boundTexts(std::move(other.m_boundTexts))
    , m_failed(other.m_failed)
    , m_mappingOwner(other.m_mappingOwner)
    , m_mapping(std::move(other.m_mapping))
    , m_lowerColumnIndexes(std::move(other.m_lowerColumnIndexes))
    , m_columnNames(std::move(other.m_columnNames))
{
}

QVResultSet& QVResultSet::operator=(QVResultSet&& other) noexcept
{
    // Moving a set onto itself must do nothing: close() would give away the very statement that is
    // to be kept.
    if (this != &other) {
        // The statement held so far goes back with its own database and SQL text, so this has to
        // come before those members are overwritten.
        close();
        m_statement = std::exchange(other.m_statement, nullptr);
        m_database = other.m_database;
        m_sql = std::move(other.m_sql);
        m_boundTexts = std::move(other.m_boundTexts);
        m_failed = other.m_failed;
        m_mappingOwner = other.m_mappingOwner;
        m_mapping = std::move(other.m_mapping);
        m_lowerColumnIndexes = std::move(other.m_lowerColumnIndexes);
        m_columnNames = std::move(other.m_columnNames);
    }
    return *this;
}

bool QVResultSet::next()
{
    if (!m_statement)
        return false;
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE) {
        // Survives the close() below, so that after a false from next() the caller can still tell
        // an error from the end of the rows.
        m_failed = true;
        if (m_database)
            m_database->recordError(code, QString::fromUtf8(sqlite3_errmsg(m_database->sqliteHandle())));
    }
    // Comes after the error was recorded: sqlite3_errmsg() tells of the connection's latest call,
    // and giving the statement back may make further calls. Later calls of next() find no
    // statement and return false.
    close();
    return false;
}

// May be called repeatedly; from the second call on there is no statement and nothing happens.
// m_failed and the cached column names are left as they are.
void QVResultSet::close()
{
    if (!m_statement)
        return;
    if (m_database)
        m_database->recycle(m_statement, m_sql);
    else
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
    // Let go only after the statement has been given back or finalized, since a statement's
    // bindings may point into texts held outside SQLite.
    m_boundTexts.clear();
}

int QVResultSet::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

QString QVResultSet::columnName(int index) const
{
    return m_statement ? QString::fromUtf8(sqlite3_column_name(m_statement, index)) : QString();
}

// Tries the exact spelling first and only then a table of lower-case names, which is built on the
// first miss and kept for the following rows. Returns -1 for an unknown name or a closed set.
int QVResultSet::columnIndexForName(const QString& name) const
{
    if (!m_statement)
        return -1;
    // A scan finds an exact name for less than building a table would cost.
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        if (name == QLatin1String(sqlite3_column_name(m_statement, i)))
            return i;
    }
    if (m_lowerColumnIndexes.isEmpty()) {
        // Going backwards lets a lower index replace a higher one. With columns "Id" and "ID", a
        // search for "id" misses the scan; the table gets id = 1, then id = 0, and the answer is
        // 0.
        for (int i = count - 1; i >= 0; --i) // the first of equal names wins
            m_lowerColumnIndexes.insert(columnName(i).toLower(), i);
    }
    return m_lowerColumnIndexes.value(name.toLower(), -1);
}

int QVResultSet::columnIndexForName(const QString& name, int hint) const
{
    // The hint counts only if the column there has exactly this name; a wrong, negative or too
    // large hint costs a full search but never gives a wrong column.
    if (m_statement && hint >= 0 && hint < columnCount() &&
        name == QLatin1String(sqlite3_column_name(m_statement, hint)))
        return hint;
    return columnIndexForName(name);
}

// Holds one mapping at a time: a different owner address drops the previous owner's list. Two
// owners taking turns on the same set would therefore each find it empty again.
QList<int>& QVResultSet::columnMapping(const void* owner)
{
    if (owner != m_mappingOwner) {
        m_mappingOwner = owner;
        m_mapping.clear();
    }
    return m_mapping;
}

QVResultSet::ColumnType QVResultSet::columnType(int index) const
{
    if (!m_statement || index < 0)
        return ColumnType::Null;
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return ColumnType::Integer;
    case SQLITE_FLOAT:
        return ColumnType::Float;
    case SQLITE_TEXT:
        return ColumnType::Text;
    case SQLITE_BLOB:
        return ColumnType::Blob;
    default:
        return ColumnType::Null;
    }
}

QVResultSet::Cell QVResultSet::cellForColumnIndex(int index) const
{
    Cell cell;
    // The upper bound is checked here too, as the value object is read directly below. A cell
    // outside the row looks like NULL.
    if (!m_statement || index < 0 || index >= sqlite3_column_count(m_statement))
        return cell;
    // The connection is used by one thread at a time (it is opened without SQLite's
    // mutex), so the column's value object can be read directly.
    sqlite3_value* value = sqlite3_column_value(m_statement, index);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        cell.type = ColumnType::Integer;
        cell.integer = sqlite3_value_int64(value);
        break;
    // A float or a blob reports its kind only; the value has to be fetched with
    // doubleForColumnIndex() or objectForColumnIndex().
    case SQLITE_FLOAT:
        cell.type = ColumnType::Float;
        break;
    case SQLITE_TEXT: {
        cell.type = ColumnType::Text;
        // The text first: its size is the size of the text form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        // A missing text pointer still yields a non-null, empty view, so a cell of type Text is
        // not mistaken for NULL by its view.
        cell.utf8 = text ? QByteArrayView(text, sqlite3_value_bytes(value)) : QByteArrayView("", 0);
        break;
    }
    case SQLITE_BLOB:
        cell.type = ColumnType::Blob;
        break;
    default:
        break;
    }
    return cell;
}

bool QVResultSet::columnIndexIsNull(int index) const
{
    return !m_statement || index < 0 || sqlite3_column_type(m_statement, index) == SQLITE_NULL;
}

bool QVResultSet::columnIsNull(const QString& name) const
{
    return columnIndexIsNull(columnIndexForName(name));
}

QVariant QVResultSet::objectForColumnIndex(int index) const
{
    if (!m_statement || index < 0)
        return {};
    // The kind is asked before any value is read, because reading a column in another form can
    // make SQLite convert it, after which its type is no longer dependable.
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, index));
    case SQLITE_TEXT:
        return QVariant(stringForColumnIndex(index));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_statement, index);
        const int size = sqlite3_column_bytes(m_statement, index);
        return QVariant(QByteArray(static_cast<const char*>(data), size));
    }
    default:
        return {};
    }
}

QVariantMap QVResultSet::resultDictionary() const
{
    QVariantMap row;
    const int count = columnCount();
    // The names are gathered on the first row and reused while the column count stays the same.
    if (m_columnNames.size() != count) {
        m_columnNames.clear();
        for (int i = 0; i < count; ++i)
            m_columnNames.append(columnName(i));
    }
    // Of columns with the same spelling the last one stays in the map, whereas
    // columnIndexForName() finds the first.
    for (int i = 0; i < count; ++i)
        row.insert(m_columnNames.at(i), objectForColumnIndex(i));
    return row;
}

// Asks for the text before its size, since the text call may convert the value: an integer 42
// becomes "42", and the size is then 2.
QByteArrayView QVResultSet::utf8ForColumnIndex(int index) const
{
    if (!m_statement || index < 0)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    if (!text)
        return {};
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, index));
}

QString QVResultSet::stringForColumnIndex(int index) const
{
    if (!m_statement || index < 0)
        return {};
    // NULL gives no text pointer.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    if (!text)
        return {};
    QString result = QString::fromUtf8(text, sqlite3_column_bytes(m_statement, index));
    if (result.isNull())
        result = QLatin1String(""); // an empty text stays a text, unlike NULL
    return result;
}

QString QVResultSet::stringForColumn(const QString& name) const
{
    return stringForColumnIndex(columnIndexForName(name));
}

// Goes through the 64-bit reader so that high bits count: 4294967296 is true, though its low 32
// bits are all zero. A float loses its fraction first, so 0.5 is false.
bool QVResultSet::boolForColumnIndex(int index) const
{
    return longLongIntForColumnIndex(index) != 0;
}

bool QVResultSet::boolForColumn(const QString& name) const
{
    return boolForColumnIndex(columnIndexForName(name));
}

// SQLite gives the low 32 bits of a larger integer: 4294967297 reads as 1. Values that may exceed
// an int need longLongIntForColumnIndex().
int QVResultSet::intForColumnIndex(int index) const
{
    return (m_statement && index >= 0) ? sqlite3_column_int(m_statement, index) : 0;
}

qint64 QVResultSet::longLongIntForColumnIndex(int index) const
{
    return (m_statement && index >= 0) ? sqlite3_column_int64(m_statement, index) : 0;
}

qint64 QVResultSet::longLongIntForColumn(const QString& name) const
{
    return longLongIntForColumnIndex(columnIndexForName(name));
}

double QVResultSet::doubleForColumnIndex(int index) const
{
    return (m_statement && index >= 0) ? sqlite3_column_double(m_statement, index) : 0.0;
}

double QVResultSet::doubleForColumn(const QString& name) const
{
    return doubleForColumnIndex(columnIndexForName(name));
}

// Parses straight from SQLite's buffer, without building a QString for each cell; the view is used
// only within this call.
QDateTime QVResultSet::dateForColumnIndex(int index) const
{
    if (!m_statement || index < 0)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    if (!text)
        return {};
    // A date text is ASCII; other bytes cannot match the format anyway.
    return QVDatabase::dateFromString(QLatin1StringView(text, sqlite3_column_bytes(m_statement, index)));
}

QDateTime QVResultSet::dateForColumn(const QString& name) const
{
    return dateForColumnIndex(columnIndexForName(name));
}
