/*
 * Opens an SQL Server login through db-lib, runs statements on it and hands their rows to
 * callbacks one at a time. The table list, the table objects and their counts all go through
 * query(), which cancels a statement it has sent before it returns, so that the connection is free
 * for the next one. The db-lib handlers leave their message in a thread-local string; connect()
 * and query() clear it before they start and add it to the errors they report.
 */
#include "SqlServerConnection.h"

#include "SqlIdentifier.h"
#include "core/Log.h"

#include <sybdb.h>

#include <mutex>

// Keeps the db-lib type out of the header, which only declares this struct.
struct SqlServerConnection::Process
{
    DBPROCESS* dbproc = nullptr;
};

namespace {

// The last message of the client library on this thread.
thread_local QString t_lastMessage;

// Called by db-lib for its own errors. INT_CANCEL makes the failing call return FAIL, or a null
// pointer from dbopen, which is what connect() and query() test; the text waits in t_lastMessage
// for them.
int onError(DBPROCESS*, int, int, int, char* text, char* systemText)
{
    t_lastMessage = QString::fromUtf8(text ? text : "");
    if (systemText && *systemText)
        t_lastMessage += QStringLiteral(" (%1)").arg(QString::fromUtf8(systemText));
    return INT_CANCEL;
}

int onMessage(DBPROCESS*, DBINT, int, int severity, char* text, char*, char*, int)
{
    // Severities up to 10 are informational, such as the notice that dbuse changed the database,
    // and must not appear as the reason of a later failure.
    if (severity > 10 && text)
        t_lastMessage = QString::fromUtf8(text);
    return 0;
}

// The handlers and time-outs hold for the whole process, so they are set once, however many
// connections are made. The constructor calls this, which puts it before any dblogin.
void initialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (dbinit() == FAIL)
            QV_LOG_ERROR("[IMPORT] THE SQL SERVER CLIENT LIBRARY COULD NOT BE INITIALISED");
        dberrhandle(onError);
        dbmsghandle(onMessage);
        dbsetlogintime(SqlServerConnection::LoginTimeoutSeconds);
        dbsettime(SqlServerConnection::StatementTimeoutSeconds);
    });
}

// The types whose bytes query() passes on as they stand: they arrive in UTF-8 because connect()
// asks for that character set. Other types go through dbconvert.
bool isText(int type)
{
    return type == SYBCHAR || type == SYBVARCHAR || type == SYBTEXT || type == SYBNTEXT || type == SYBNVARCHAR;
}

// table() hands one out only after readColumns() has succeeded, so columns() needs no query of its
// own.
class SqlServerTable : public DatabaseTable
{
public:
    SqlServerTable(SqlServerConnection& connection, QString name)
        : m_connection(connection)
        , m_name(std::move(name))
    {
    }
    bool readColumns(Error* error)
    {
        // The columns come with the answer: ask for one that holds no row.
        return m_connection.query(
            QStringLiteral("SELECT TOP 0 * FROM %1").arg(sqlidentifier::sqlServerQuoted(m_name)),
            [this](const QStringList& columns) { m_columns = columns; }, [](const auto&) { return true; }, error);
    }
    QString name() const override { return m_name; }
    QStringList columns() const override { return m_columns; }
    qint64 rowCount(Error* error) override
    {
        qint64 count = -1;
        const bool ok = m_connection.query(
            QStringLiteral("SELECT COUNT_BIG(*) FROM %1").arg(sqlidentifier::sqlServerQuoted(m_name)), {},
            [&](const QList<QByteArrayView>& cells) {
                // COUNT_BIG gives a 64-bit number, which query() has already turned into text; -1
                // stands for no answer.
                count = cells.isEmpty() ? -1 : cells.first().toByteArray().trimmed().toLongLong();
                return true;
            },
            error);
        return ok ? count : -1;
    }
    bool readRows(const RowConsumer& onRow, Error* error) override
    {
        // Cell i belongs to columns()[i], since readColumns() selects * as well, as long as the
        // table is not altered between the two.
        return m_connection.query(QStringLiteral("SELECT * FROM %1").arg(sqlidentifier::sqlServerQuoted(m_name)), {},
                                  onRow, error);
    }

private:
    // Not owned: the connection must outlive the table.
    SqlServerConnection& m_connection;
    QString m_name;
    QStringList m_columns;
};

} // namespace

QString SqlServerConnection::codeText(int code)
{
    switch (code) {
    case LoginFailed:
        return QStringLiteral("Login struct failed to initialize");
    case ConnectFailed:
        return QStringLiteral("An error occurred while attempting to connect to the server");
    case DatabaseFailed:
        return QStringLiteral("An error occurred while attempting to change databases");
    case StatementFailed:
        return QStringLiteral("An error occurred while attempting to execute the SQL statement");
    case ColumnsFailed:
        return QStringLiteral("Column struct failed to initialize");
    case BufferFailed:
        return QStringLiteral("Data buffer failed to allocate");
    case ColumnNameFailed:
        return QStringLiteral("An error occurred while attempting to bind a column name");
    case ColumnStatusFailed:
        return QStringLiteral("An error occurred while attempting to bind a column status");
    case BufferFull:
        return QStringLiteral("Buffer full");
    case RowFailed:
        return QStringLiteral("An error occurred while attempting to read a row");
    default:
        return {};
    }
}

Error SqlServerConnection::error(int code, const QString& detail)
{
    // Code 205 with the detail "x" gives "Buffer full (205): x".
    QString text = QStringLiteral("%1 (%2)").arg(codeText(code)).arg(code);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return Error::withDescription(QStringLiteral("SQLServer"), code, text);
}

SqlServerConnection::SqlServerConnection()
{
    initialiseLibrary();
}

SqlServerConnection::~SqlServerConnection()
{
    close();
}

// m_process is set last, so isOpen() is true only once the login and, when a database is named,
// the change to it have both succeeded. With an empty name the login's default database stays in
// use.
bool SqlServerConnection::connect(const QString& server, const QString& database, const QString& user,
                                  const QString& password, Error* error)
{
    close();
    t_lastMessage.clear();
    LOGINREC* login = dblogin();
    if (!login) {
        // The parameter hides the static function of the same name, hence the qualified calls.
        if (error)
            *error = SqlServerConnection::error(LoginFailed);
        return false;
    }
    DBSETLUSER(login, user.toUtf8().constData());
    DBSETLPWD(login, password.toUtf8().constData());
    DBSETLCHARSET(login, "UTF-8");
    DBSETLAPP(login, "Tarvonel");
    DBPROCESS* dbproc = dbopen(login, server.toUtf8().constData());
    // Needed no longer once dbopen has returned, and freed here for success and failure alike.
    dbloginfree(login);
    if (!dbproc) {
        const Error refused = SqlServerConnection::error(ConnectFailed, t_lastMessage);
        QV_LOG_DEBUG("Connection SQLServer Fail : %1", refused.description());
        if (error)
            *error = refused;
        return false;
    }
    if (!database.isEmpty() && dbuse(dbproc, database.toUtf8().constData()) == FAIL) {
        const Error refused = SqlServerConnection::error(DatabaseFailed, t_lastMessage);
        QV_LOG_DEBUG("Connection SQLServer Fail : %1", refused.description());
        // The link is open but not yet held by m_process, so close() would not reach it.
        dbclose(dbproc);
        if (error)
            *error = refused;
        return false;
    }
    m_process = new Process{dbproc};
    return true;
}

void SqlServerConnection::close()
{
    if (m_process) {
        dbclose(m_process->dbproc);
        delete m_process;
        m_process = nullptr;
    }
}

// Sends the statement, reports the column names, then turns each row into byte views for `onRow`.
// An `onRow` that returns false ends the reading early, which still counts as success. It must not
// run another query on this connection: that one's dbcancel would drop the rows still to come.
bool SqlServerConnection::query(const QString& statement, const std::function<void(const QStringList&)>& onColumns,
                                const DatabaseTable::RowConsumer& onRow, Error* error)
{
    if (!m_process) {
        if (error)
            *error = SqlServerConnection::error(StatementFailed, QStringLiteral("the connection is closed"));
        return false;
    }
    DBPROCESS* dbproc = m_process->dbproc;
    t_lastMessage.clear();
    if (dbcmd(dbproc, statement.toUtf8().constData()) == FAIL || dbsqlexec(dbproc) == FAIL ||
        dbresults(dbproc) == FAIL) {
        if (error)
            *error = SqlServerConnection::error(StatementFailed, t_lastMessage);
        // Clears what is left of the failed statement, so that the next dbcmd starts afresh.
        dbcancel(dbproc);
        return false;
    }
    const int count = dbnumcols(dbproc);
    if (count < 0) {
        if (error)
            *error = SqlServerConnection::error(ColumnsFailed, t_lastMessage);
        dbcancel(dbproc);
        return false;
    }
    QStringList names;
    // db-lib counts columns from 1, the lists here from 0.
    for (int c = 1; c <= count; ++c) {
        const char* name = dbcolname(dbproc, c);
        if (!name) {
            if (error)
                *error = SqlServerConnection::error(ColumnNameFailed, t_lastMessage);
            dbcancel(dbproc);
            return false;
        }
        names.append(QString::fromUtf8(name));
    }
    if (onColumns)
        onColumns(names);
    // One buffer per column, reused from row to row. The cells are views into these buffers or
    // into db-lib's current row, and the next row overwrites both: a consumer that keeps a cell
    // must copy it.
    QList<QByteArray> converted(count);
    QList<QByteArrayView> cells(count);
    STATUS status;
    while ((status = dbnextrow(dbproc)) != NO_MORE_ROWS) {
        if (status == FAIL || status == BUF_FULL) {
            if (error)
                *error = SqlServerConnection::error(status == BUF_FULL ? BufferFull : RowFailed, t_lastMessage);
            dbcancel(dbproc);
            return false;
        }
        for (int c = 0; c < count; ++c) {
            const BYTE* data = dbdata(dbproc, c + 1);
            const DBINT length = dbdatlen(dbproc, c + 1);
            const int type = dbcoltype(dbproc, c + 1);
            // A NULL and an empty text both reach the consumer as an empty cell.
            if (!data || length <= 0) {
                cells[c] = QByteArrayView("", 0);
            } else if (isText(type)) {
                cells[c] = QByteArrayView(reinterpret_cast<const char*>(data), length);
            } else {
                QByteArray& text = converted[c];
                // Room for the text form: an 8-byte integer gets 8 * 3 + 64 = 88 bytes, a 100-byte
                // binary value 364, enough for two hex digits a byte.
                text.resize(qMax<qsizetype>(64, qsizetype(length) * 3 + 64));
                const DBINT written = dbconvert(dbproc, type, data, length, SYBCHAR,
                                                reinterpret_cast<BYTE*>(text.data()), DBINT(text.size()));
                if (written < 0) {
                    if (error)
                        *error = SqlServerConnection::error(BufferFailed, t_lastMessage);
                    dbcancel(dbproc);
                    return false;
                }
                // Only the written part counts; trimmed() narrows the view and copies nothing.
                cells[c] = QByteArrayView(text.constData(), written).trimmed();
            }
        }
        if (!onRow(cells))
            break;
    }
    // Drops the rows left after an early end and any further result sets, which would otherwise
    // stand in the way of the next statement.
    dbcancel(dbproc);
    return true;
}

std::optional<QStringList> SqlServerConnection::tables(Error* error)
{
    QStringList names;
    if (!query(
            QStringLiteral("SELECT NAME FROM dbo.sysobjects WHERE xtype = 'U' ORDER BY NAME"), {},
            [&](const QList<QByteArrayView>& cells) {
                if (!cells.isEmpty() && !cells.first().isEmpty())
                    names.append(QString::fromUtf8(cells.first()));
                return true;
            },
            error))
        return std::nullopt;
    return names;
}

// The name is checked against a freshly read list, upper and lower case told apart, before it goes
// into a statement. A list that cannot be read, an unknown name and unreadable columns all give
// null.
std::unique_ptr<DatabaseTable> SqlServerConnection::table(const QString& name, Error* error)
{
    const std::optional<QStringList> listed = tables(error);
    if (!listed)
        return nullptr;
    if (!sqlidentifier::isListed(name, *listed)) {
        if (error)
            *error = SqlServerConnection::error(StatementFailed,
                                                QStringLiteral("the database holds no table \"%1\"").arg(name));
        return nullptr;
    }
    auto table = std::make_unique<SqlServerTable>(*this, name);
    if (!table->readColumns(error))
        return nullptr;
    return table;
}
