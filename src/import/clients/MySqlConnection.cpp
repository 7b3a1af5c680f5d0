/*
 * Reads a MySQL database for the import through the client library's C interface. One handle lives
 * from connect() to close(), and query() sends each statement and streams its rows to a callback.
 * Listing tables, describing one, counting its rows and reading them all go through query(). Rows
 * are not buffered, so a callback must not start another statement on the same connection, and its
 * cells hold only until it returns.
 */
#include "MySqlConnection.h"

#include "SqlIdentifier.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QElapsedTimer>

#include <mysql.h>

#include <mutex>

namespace {

constexpr int kErrorDomainCode = 1;

// The library's set-up is not thread-safe, hence the single guarded call. A failure is logged and
// not tried again.
void initialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (mysql_library_init(0, nullptr, nullptr) != 0)
            QV_LOG_ERROR("[IMPORT] THE MYSQL CLIENT LIBRARY COULD NOT BE INITIALISED");
    });
}

// Empty text becomes a null array, which connect() passes on as a null pointer: no default
// database, or the client's default socket.
QByteArray orNull(const QString& text)
{
    return text.isEmpty() ? QByteArray() : text.toUtf8();
}

// Borrows the connection, which must stay alive and open while the table is read. The column names
// are those found when table() made it.
class MySqlTable : public DatabaseTable
{
public:
    MySqlTable(MySqlConnection& connection, QString name, QStringList columns)
        : m_connection(connection)
        , m_name(std::move(name))
        , m_columns(std::move(columns))
    {
    }
    QString name() const override { return m_name; }
    QStringList columns() const override { return m_columns; }
    // Gives -1 when the statement fails or brings no cell, so that an empty table's 0 stays
    // distinct.
    qint64 rowCount(Error* error) override
    {
        qint64 count = -1;
        const bool ok = m_connection.query(
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(sqlidentifier::mysqlQuoted(m_name)),
            [&](const QList<QByteArrayView>& cells) {
                count = cells.isEmpty() ? -1 : cells.first().toByteArray().toLongLong();
                return true;
            },
            error);
        return ok ? count : -1;
    }
    // A consumer that stops early still gets true: only a failed reading is false.
    bool readRows(const RowConsumer& onRow, Error* error) override
    {
        return m_connection.query(QStringLiteral("SELECT * FROM %1").arg(sqlidentifier::mysqlQuoted(m_name)), onRow,
                                  error);
    }

private:
    MySqlConnection& m_connection;
    QString m_name;
    QStringList m_columns;
};

} // namespace

MySqlConnection::MySqlConnection()
{
    initialiseLibrary();
}

MySqlConnection::~MySqlConnection()
{
    close();
}

// Reads the handle's last error, so it must run before close() or another client call replaces it.
// `what` serves when the client has no text.
Error MySqlConnection::failure(const QString& what) const
{
    const QString text = m_mysql ? QString::fromUtf8(mysql_error(m_mysql)) : QString();
    return Error::withDescription(QStringLiteral("MySQL"), m_mysql ? int(mysql_errno(m_mysql)) : kErrorDomainCode,
                                  text.isEmpty() ? what : text);
}

// The client gives the same number for a dropped link and for an expired wait, so the elapsed time
// decides. With a time-out of 30 s, a loss after 29,750 ms or more is reported as a server that
// did not answer in time; an earlier one keeps the client's text.
Error MySqlConnection::failureAfter(const QString& what, qint64 elapsedMs) const
{
    // The client's own number for a connection lost in the middle of a statement.
    constexpr unsigned kServerLost = 2013;
    Error error = failure(what);
    if (m_mysql && mysql_errno(m_mysql) == kServerLost && elapsedMs >= qint64(m_readTimeoutSeconds) * 1000 - 250)
        error = Error::withDescription(
            QStringLiteral("MySQL"), int(kServerLost),
            Strings::text(QStringLiteral("UcImportDB_ServerDidNotAnswerInTime")).arg(m_readTimeoutSeconds));
    return error;
}

bool MySqlConnection::connect(const Endpoint& endpoint, Error* error)
{
    close();
    m_mysql = mysql_init(nullptr);
    if (!m_mysql) {
        if (error)
            *error = Error::withDescription(QStringLiteral("MySQL"), kErrorDomainCode,
                                            QStringLiteral("The MySQL client could not be set up"));
        return false;
    }
    // These options act on the connection about to be made, so they have to come between
    // mysql_init and mysql_real_connect.
    const unsigned connectTimeout = ConnectTimeoutSeconds;
    const unsigned readTimeout = m_readTimeoutSeconds;
    mysql_options(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_options(m_mysql, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    mysql_options(m_mysql, MYSQL_OPT_WRITE_TIMEOUT, &readTimeout);
    mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = endpoint.host.isEmpty() ? QByteArrayLiteral("localhost") : endpoint.host.toUtf8();
    const QByteArray user = endpoint.user.isEmpty() ? QByteArrayLiteral("root") : endpoint.user.toUtf8();
    const QByteArray password = endpoint.password.toUtf8();
    const QByteArray database = orNull(endpoint.database);
    const QByteArray socket = orNull(endpoint.socket);
    const unsigned port = endpoint.port == 0 ? 3306 : endpoint.port;
    // The character set is requested again once connected, because names and cells are read as
    // UTF-8; a refusal counts as a failed connection.
    if (!mysql_real_connect(m_mysql, host.constData(), user.constData(), password.constData(),
                            database.isNull() ? nullptr : database.constData(), port,
                            socket.isNull() ? nullptr : socket.constData(), 0) ||
        mysql_set_character_set(m_mysql, "utf8mb4") != 0) {
        // Taken before close(), which frees the handle holding the error.
        const Error refused = failure(QStringLiteral("The connection to the MySQL server failed"));
        QV_LOG_DEBUG("Import MySQL error : %1", refused.description());
        if (error)
            *error = refused;
        close();
        return false;
    }
    return true;
}

void MySqlConnection::close()
{
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
}

// True means the statement ran and its rows were read to the end, or the consumer stopped them. On
// false, rows may already have been handed over.
bool MySqlConnection::query(const QString& statement, const DatabaseTable::RowConsumer& onRow, Error* error)
{
    if (!m_mysql) {
        if (error)
            *error = Error::withDescription(QStringLiteral("MySQL"), kErrorDomainCode,
                                            QStringLiteral("The connection to the MySQL server is closed"));
        return false;
    }
    const QByteArray sql = statement.toUtf8();
    QElapsedTimer answering;
    answering.start();
    if (mysql_real_query(m_mysql, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) {
        if (error)
            *error = failureAfter(QStringLiteral("The MySQL server refused a statement"), answering.elapsed());
        return false;
    }
    // Null has two meanings here, a statement without a result set or a failure; the error number
    // separates them.
    MYSQL_RES* result = mysql_use_result(m_mysql);
    if (!result) {
        if (mysql_errno(m_mysql) != 0) {
            if (error)
                *error = failureAfter(QStringLiteral("The MySQL server gave no answer"), answering.elapsed());
            return false;
        }
        return true; // a statement without rows
    }
    const unsigned fields = mysql_num_fields(result);
    // One list serves all rows, its views pointing into the client's row memory, which the next
    // fetch may overwrite.
    QList<QByteArrayView> cells(fields);
    bool stopped = false;
    // The time-out counts the wait for each row: measured from the fetch that failed.
    while (true) {
        answering.restart();
        MYSQL_ROW row = mysql_fetch_row(result);
        if (!row)
            break;
        const unsigned long* lengths = mysql_fetch_lengths(result);
        // The lengths keep cells holding NUL bytes whole. An SQL NULL arrives as an empty cell,
        // the same as empty text.
        for (unsigned c = 0; c < fields; ++c)
            cells[c] = row[c] ? QByteArrayView(row[c], qsizetype(lengths[c])) : QByteArrayView("", 0);
        if (!onRow(cells)) {
            stopped = true;
            break;
        }
    }
    // Rows end either at the last one or at a failure of the reading: only the error
    // number tells them apart.
    const bool failed = !stopped && mysql_errno(m_mysql) != 0;
    // Built before the result is freed, as freeing may talk to the server and change both the
    // error number and the elapsed time.
    Error readError;
    if (failed)
        readError = failureAfter(QStringLiteral("The rows could not be read to their end"), answering.elapsed());
    // Frees the connection for its next statement. After an early stop the client first reads off
    // the remaining rows, which can take time on a large table.
    mysql_free_result(result);
    if (failed && error)
        *error = readError;
    return !failed;
}

// No value means the listing failed; an empty list is a database without tables.
std::optional<QStringList> MySqlConnection::tables(Error* error)
{
    QStringList names;
    if (!query(
            QStringLiteral("SHOW TABLES"),
            [&](const QList<QByteArrayView>& cells) {
                if (!cells.isEmpty())
                    names.append(QString::fromUtf8(cells.first()));
                return true;
            },
            error))
        return std::nullopt;
    return names;
}

std::unique_ptr<DatabaseTable> MySqlConnection::table(const QString& name, Error* error)
{
    const std::optional<QStringList> listed = tables(error);
    if (!listed)
        return nullptr;
    // The name goes into the statement's text, so it must first match a listed table; quoting then
    // handles its special characters.
    if (!sqlidentifier::isListed(name, *listed)) {
        if (error)
            *error = Error::withDescription(QStringLiteral("MySQL"), kErrorDomainCode,
                                            QStringLiteral("The database holds no table \"%1\"").arg(name));
        return nullptr;
    }
    QStringList columns;
    if (!query(
            QStringLiteral("SHOW COLUMNS FROM %1").arg(sqlidentifier::mysqlQuoted(name)),
            [&](const QList<QByteArrayView>& cells) {
                // The first cell of each row is the column's name.
                columns.append(cells.isEmpty() ? QString() : QString::fromUtf8(cells.first()));
                return true;
            },
            error))
        return nullptr;
    return std::make_unique<MySqlTable>(*this, name, columns);
}
