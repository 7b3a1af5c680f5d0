#pragma once

#include "QVResultSet.h"
#include "QVStatement.h"
#include "core/Error.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection. Dates bind and read as text "yyyy-MM-dd HH:mm:ss.SSS'Z'"
// in UTC (DatabaseDates::columnText); a connection waits up to 2 s for a lock that
// another connection holds.
//
// Binding rules: a null or invalid variant binds NULL; texts bind text; booleans
// bind 0 or 1; integers bind integers; floating numbers bind doubles; byte arrays
// bind blobs; dates bind their column text.
//
// A connection is not thread-safe (it is opened without SQLite's per-call mutex): a
// database queue or a migration run is its only user.
class QVDatabase
{
public:
    static constexpr int DefaultOpenFlags = 0x2 | 0x4; // read-write, create
    static constexpr int BusyTimeoutMs = 2000;

    explicit QVDatabase(QString path);
    ~QVDatabase();
    QVDatabase(const QVDatabase&) = delete;
    QVDatabase& operator=(const QVDatabase&) = delete;

    const QString& databasePath() const { return m_path; }
    sqlite3* sqliteHandle() const { return m_handle; }

    bool open(int flags = DefaultOpenFlags);
    bool isOpen() const { return m_handle != nullptr; }
    void close();

    bool executeUpdate(const QString& sql);
    // Named parameters (":name") from the map.
    bool executeUpdate(const QString& sql, const QVariantMap& parameters);
    // Positional parameters ("?") in order.
    bool executeUpdateWithArguments(const QString& sql, const QVariantList& arguments);
    // Several statements in one text, separated by semicolons.
    bool executeStatements(const QString& sql);

    QVResultSet executeQuery(const QString& sql);
    QVResultSet executeQuery(const QString& sql, const QVariantMap& parameters);
    QVResultSet executeQueryWithArguments(const QString& sql, const QVariantList& arguments);

    // A statement for repeated runs; invalid (and the last error set) when it does
    // not prepare. An empty text does not prepare either.
    QVStatement prepareStatement(const QString& sql);

    bool beginExclusiveTransaction();
    bool commit();
    bool rollback();
    bool isInTransaction() const;

    int lastErrorCode() const { return m_lastErrorCode; }
    QString lastErrorMessage() const { return m_lastErrorMessage; }
    // Domain "QVDatabase", the SQLite result code and the message.
    Error lastError() const;
    bool hadError() const { return m_lastErrorCode != 0; }

    static QString stringFromDate(const QDateTime& date);
    static QDateTime dateFromString(QStringView text);
    static QDateTime dateFromString(QLatin1StringView text);

private:
    friend class QVResultSet;
    friend class QVStatement;

    sqlite3_stmt* prepare(const QString& sql, bool cached);
    // Takes back a statement of a finished query for later queries of the same text.
    void recycle(sqlite3_stmt* statement, const QString& sql);
    void finalizeCachedStatements();
    void recordError();
    void recordError(int code, const QString& message);
    void clearError();

    QString m_path;
    sqlite3* m_handle = nullptr;
    QHash<QString, sqlite3_stmt*> m_cachedStatements;
    int m_lastErrorCode = 0;
    QString m_lastErrorMessage;
};

namespace QVSqlite {
// Binds one value by the connection's rules. Text is bound from `holder`, which must
// stay alive until the statement has run.
int bindValue(sqlite3_stmt* statement, int index, const QVariant& value, QByteArray& holder);
} // namespace QVSqlite
