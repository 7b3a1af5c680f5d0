#pragma once

#include "core/Error.h"
#include "import/DatabaseTable.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A connection to an SQL Server database through FreeTDS db-lib: UTF-8 text, a login
// time-out of 5 s and a statement time-out of 30 s. Used by one thread at a time.
//
// Errors have the domain "SQLServer" and one of the codes below, with its text; the
// client library's own message, when it gave one, follows. The password never
// appears in them.
class SqlServerConnection
{
public:
    enum Code
    {
        LoginFailed = 100,
        ConnectFailed = 101,
        DatabaseFailed = 102,
        StatementFailed = 200,
        ColumnsFailed = 201,
        BufferFailed = 202,
        ColumnNameFailed = 203,
        ColumnStatusFailed = 204,
        BufferFull = 205,
        RowFailed = 206
    };
    static constexpr int LoginTimeoutSeconds = 5;
    static constexpr int StatementTimeoutSeconds = 30;

    // The text of a code; empty for another number.
    static QString codeText(int code);
    // The error of a code, with the library's message when there is one.
    static Error error(int code, const QString& detail = {});

    SqlServerConnection();
    ~SqlServerConnection();
    SqlServerConnection(const SqlServerConnection&) = delete;
    SqlServerConnection& operator=(const SqlServerConnection&) = delete;

    // `server` as FreeTDS takes it ("host", "host:port" or a configured name).
    bool connect(const QString& server, const QString& database, const QString& user, const QString& password,
                 Error* error);
    void close();
    bool isOpen() const { return m_process != nullptr; }

    // The user tables of the database.
    std::optional<QStringList> tables(Error* error);
    // A table the database lists (any other name is refused), read with
    // "SELECT * FROM [name]"; its columns are those of the answer, in its order.
    std::unique_ptr<DatabaseTable> table(const QString& name, Error* error);

    // Runs a statement and streams its first result set; `onColumns` gets the column
    // names before the first row.
    bool query(const QString& statement, const std::function<void(const QStringList&)>& onColumns,
               const DatabaseTable::RowConsumer& onRow, Error* error);

private:
    struct Process;
    Process* m_process = nullptr;
};
