/*
 * Wraps one SQLite connection and the statements prepared on it. A statement remembers a failed
 * bind or step, so binds can be chained and the outcome asked once, from `run`. Statements use the
 * connection and must be gone before their `Database`: `sqlite3_close` refuses to close while one
 * is left.
 */
#include "Database.h"

#include <QDebug>
#include <QFile>

#include <sqlite3.h>

std::unique_ptr<Database> Database::open(const QString& path, QString* error)
{
    sqlite3* handle = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use it at
    // the same time.
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result));
        // SQLite usually hands out a handle even when opening fails, and it has to be closed.
        // Closing null does nothing.
        sqlite3_close(handle);
        return nullptr;
    }
    sqlite3_busy_timeout(handle, 2000);
    std::unique_ptr<Database> database(new Database(handle));
    // The object owns the handle by now, so a failure here closes it. Foreign keys are a setting
    // of the connection, not of the file, and must be turned on at each opening.
    if (!database->exec("PRAGMA journal_mode=WAL", error) || !database->exec("PRAGMA foreign_keys=ON", error))
        return nullptr;
    return database;
}

Database::~Database()
{
    sqlite3_close(m_handle);
}

bool Database::exec(const char* sql, QString* error)
{
    char* message = nullptr;
    if (sqlite3_exec(m_handle, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // Copied before the message is freed.
    const QString reason = QString::fromUtf8(message ? message : sqlite3_errmsg(m_handle));
    sqlite3_free(message);
    if (error)
        *error = reason;
    else
        qWarning().noquote() << "SQLite:" << reason;
    return false;
}

QString Database::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_handle));
}

Database::Statement::Statement(Database& database, const char* sql)
    : m_database(database)
{
    // After a failed prepare `bind` does nothing and `next` and `run` answer false, so callers may
    // go on without a check.
    if (sqlite3_prepare_v2(database.m_handle, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        qWarning().noquote() << "SQLite:" << database.lastError();
        m_statement = nullptr;
    }
}

Database::Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

Database::Statement& Database::Statement::bind(int index, const QVariant& value)
{
    if (!m_statement)
        return *this;
    int result = SQLITE_OK;
    // In Qt 6 a variant that holds a null QString isn't null itself: it binds an empty text, not
    // NULL.
    if (value.isNull()) {
        result = sqlite3_bind_null(m_statement, index);
    } else if (value.typeId() == QMetaType::Bool || value.typeId() == QMetaType::Int ||
               value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::UInt) {
        result = sqlite3_bind_int64(m_statement, index, value.toLongLong());
    } else {
        const QByteArray utf8 = value.toString().toUtf8();
        // TRANSIENT makes SQLite copy the text, since `utf8` ends with this block while the
        // statement runs later.
        result =
            sqlite3_bind_text(m_statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    if (result != SQLITE_OK)
        m_failed = true;
    return *this;
}

bool Database::Statement::next()
{
    if (!m_statement || m_failed)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE) {
        m_failed = true;
        qWarning().noquote() << "SQLite:" << m_database.lastError();
    }
    return false;
}

// `next` answers false both at the normal end and on an error, so the flag decides.
bool Database::Statement::run()
{
    next();
    return m_statement && !m_failed;
}

QString Database::Statement::text(int column) const
{
    // The text is fetched before its size: fetching may convert the value to UTF-8, and the size
    // must be that of the converted form.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)) : QString();
}

std::optional<QString> Database::Statement::optionalText(int column) const
{
    return isNull(column) ? std::nullopt : std::optional<QString>(text(column));
}

// NULL reads as 0 here; `isNull` tells the two apart.
qint64 Database::Statement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

bool Database::Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}
