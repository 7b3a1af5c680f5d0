#pragma once

#include "core/Error.h"
#include "import/DatabaseTable.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct st_mysql;

// A connection to a MySQL or MariaDB server through the client library: opened with
// the user's server, database, user and password, in utf8mb4, with connect and read
// time-outs so that a silent server ends the attempt. Used by one thread at a time;
// every statement's answer is streamed and read to its end before the next one.
//
// Errors carry the library's text, which never holds the password.
class MySqlConnection
{
public:
    static constexpr unsigned ConnectTimeoutSeconds = 10;
    static constexpr unsigned ReadTimeoutSeconds = 30;

    struct Endpoint
    {
        QString host; // empty: "localhost"
        QString database;
        QString user; // empty: "root"
        QString password;
        unsigned port = 0; // 0: 3306
        QString socket;
    };

    MySqlConnection();
    ~MySqlConnection();
    MySqlConnection(const MySqlConnection&) = delete;
    MySqlConnection& operator=(const MySqlConnection&) = delete;

    // The time a statement's answer may take before the attempt ends, from the next
    // connect() on (ReadTimeoutSeconds unless set).
    void setReadTimeoutSeconds(unsigned seconds) { m_readTimeoutSeconds = seconds; }

    // Closes any open handle first. False (and `error`) when the server refused.
    bool connect(const Endpoint& endpoint, Error* error);
    void close();
    bool isOpen() const { return m_mysql != nullptr; }

    // "SHOW TABLES": the names in the server's order.
    std::optional<QStringList> tables(Error* error);
    // A table the server lists (any other name is refused), with its columns read.
    // The table reads through this connection, which must outlive it.
    std::unique_ptr<DatabaseTable> table(const QString& name, Error* error);

    // Runs a statement and streams its answer; false (and `error`) on any failure,
    // also one met after some rows were read.
    bool query(const QString& statement, const DatabaseTable::RowConsumer& onRow, Error* error);

private:
    Error failure(const QString& what) const;
    // As failure(), but a connection lost once the answer's time ran out says that the
    // server did not answer in time, not that the connection broke.
    Error failureAfter(const QString& what, qint64 elapsedMs) const;

    st_mysql* m_mysql = nullptr;
    unsigned m_readTimeoutSeconds = ReadTimeoutSeconds;
};
