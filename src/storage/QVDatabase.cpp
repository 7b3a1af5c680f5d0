/*
 * Runs SQL text on one SQLite connection and keeps finished statements prepared for the next run
 * of the same text. An update takes a statement out of the cache or prepares it, binds, runs and
 * hands it back at once; a query passes its statement and the bound bytes on to the result set
 * instead. A successful schema change empties the cache. Failures land in the last-error fields,
 * which the callers read after a false or invalid result. Apart from opening, closing and reading
 * that error, the work needs an open handle.
 */
#include "QVDatabase.h"

#include "DatabaseDates.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Nothing is evicted at this limit: with 64 texts held, a statement with a new text is finalized
// after use, until a schema change or a close empties the cache.
constexpr qsizetype kMaxCachedStatements = 64;

// Compiles the first statement of the text only; SQLite's pointer to the rest is not asked for.
// Null comes back both for a failure and for a blank text, and `code` tells them apart: it is
// SQLITE_OK for the blank one.
sqlite3_stmt* prepareRaw(sqlite3* handle, const QString& sql, int* code)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    *code = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr);
    if (*code != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

// Whether the statement changes the schema: one that starts with ALTER, CREATE or DROP.
// A statement kept prepared still describes the columns it was prepared with until its
// next step (SQLite prepares it again only then), so a caller reading the columns first
// would miss a column added since. Only the first word is read: this runs on every update.
bool changesSchema(QStringView sql)
{
    const QStringView trimmed = sql.trimmed();
    // The keyword must be followed by white space: "drop table t" matches, "CREATED" does not. The
    // size test comes before at(), which would read past the end of a bare "DROP".
    for (const QLatin1String keyword : {QLatin1String("ALTER"), QLatin1String("CREATE"), QLatin1String("DROP")}) {
        if (trimmed.startsWith(keyword, Qt::CaseInsensitive) && trimmed.size() > keyword.size() &&
            trimmed.at(keyword.size()).isSpace())
            return true;
    }
    return false;
}

// A script of several statements changes the schema when any of them does.
bool scriptChangesSchema(const QString& sql)
{
    // The split also cuts at semicolons inside quoted texts or trigger bodies. A piece such as "
    // DROP b')" from a quoted text then counts as a schema change, which costs no more than
    // preparing the cached statements again.
    const QList<QStringView> statements = QStringView(sql).split(u';');
    return std::any_of(statements.cbegin(), statements.cend(), changesSchema);
}

} // namespace

namespace QVSqlite {

int bindValue(sqlite3_stmt* statement, int index, const QVariant& value, QByteArray& holder)
{
    // In Qt 6 a valid variant that holds a null QString is not null itself, so it passes this test
    // and binds '' rather than NULL.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        holder = value.toByteArray();
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so `holder` must be neither
        // changed nor freed while the value is bound. An empty array binds a blob of length zero,
        // not NULL.
        return sqlite3_bind_blob64(statement, index, holder.constData(), sqlite3_uint64(holder.size()), SQLITE_STATIC);
    }
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        // The variant around an invalid date is not null either, so the test at the top lets it
        // through and it has to become NULL here.
        if (!date.isValid())
            return sqlite3_bind_null(statement, index);
        holder = DatabaseDates::columnText(date).toLatin1();
        break;
    }
    case QMetaType::QString:
        holder = value.toString().toUtf8();
        break;
    default:
        // A kind that Qt cannot turn into text gives an empty string here, and so binds '' without
        // an error.
        holder = value.toString().toUtf8();
        break;
    }
    // constData() of an empty array is "", never null, so an empty text binds ''.
    return sqlite3_bind_text64(statement, index, holder.constData(), sqlite3_uint64(holder.size()), SQLITE_STATIC,
                               SQLITE_UTF8);
}

} // namespace QVSqlite

QVDatabase::QVDatabase(QString path)
    : m_path(std::move(path))
{
}

QVDatabase::~QVDatabase()
{
    close();
}

bool QVDatabase::open(int flags)
{
    // Opening twice is harmless, but the flags of the second call are ignored.
    if (m_handle)
        return true;
    // SQLite would create the file readable by all (0644), and its journal files after
    // it: a new database is made here, readable by its owner only, and they follow.
    const bool onDisk = !m_path.isEmpty() && m_path != u":memory:" && !m_path.startsWith(u"file:");
    if (onDisk && (flags & SQLITE_OPEN_CREATE)) {
        // O_EXCL leaves an existing file and its permissions alone. A failure here is not
        // reported, since the SQLite open below gives its own result. The descriptor is closed
        // before SQLite opens the file, because closing one later would drop the POSIX locks this
        // process holds on it.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    sqlite3* handle = nullptr;
    // One thread at a time uses a connection (its queue's), so SQLite's own
    // per-call locking is not needed.
    const int code = sqlite3_open_v2(m_path.toUtf8().constData(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands out a handle even when the open fails; it carries the message and
        // must still be closed. It is null when there was no memory for it, hence the text made
        // from the code alone.
        recordError(code, handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(code)));
        sqlite3_close_v2(handle);
        return false;
    }
    m_handle = handle;
    sqlite3_extended_result_codes(m_handle, 0);
    sqlite3_busy_timeout(m_handle, BusyTimeoutMs);
    clearError();
    return true;
}

void QVDatabase::close()
{
    if (!m_handle)
        return;
    // Cached statements would keep the connection alive after sqlite3_close_v2, so they go first.
    finalizeCachedStatements();
    // Statements still open (a result set kept past its callback) delay the close
    // until they are finalized instead of failing it.
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

void QVDatabase::finalizeCachedStatements()
{
    for (sqlite3_stmt* statement : std::as_const(m_cachedStatements))
        sqlite3_finalize(statement);
    m_cachedStatements.clear();
}

void QVDatabase::recordError()
{
    if (!m_handle) {
        recordError(SQLITE_MISUSE, QStringLiteral("database is not open"));
        return;
    }
    recordError(sqlite3_errcode(m_handle), QString::fromUtf8(sqlite3_errmsg(m_handle)));
}

void QVDatabase::recordError(int code, const QString& message)
{
    // hadError() and lastError() take 0 for "no error", so a failure that arrives with SQLITE_OK
    // is stored as SQLITE_ERROR to stay visible.
    m_lastErrorCode = code == SQLITE_OK ? SQLITE_ERROR : code;
    m_lastErrorMessage = message;
}

void QVDatabase::clearError()
{
    m_lastErrorCode = 0;
    m_lastErrorMessage.clear();
}

Error QVDatabase::lastError() const
{
    if (m_lastErrorCode == 0)
        return {};
    return Error::withDescription(QStringLiteral("QVDatabase"), m_lastErrorCode, m_lastErrorMessage);
}

sqlite3_stmt* QVDatabase::prepare(const QString& sql, bool cached)
{
    if (!m_handle) {
        recordError();
        return nullptr;
    }
    if (cached) {
        // take() removes the statement from the cache, so two open queries with the same text
        // never share one: the second finds none and prepares its own.
        if (sqlite3_stmt* statement = m_cachedStatements.take(sql))
            return statement;
    }
    int code = SQLITE_OK;
    sqlite3_stmt* statement = prepareRaw(m_handle, sql, &code);
    if (code != SQLITE_OK) {
        recordError();
        return nullptr;
    }
    if (!statement) // only white space or comments
        recordError(SQLITE_MISUSE, QStringLiteral("empty statement"));
    return statement;
}

void QVDatabase::recycle(sqlite3_stmt* statement, const QString& sql)
{
    if (!statement)
        return;
    sqlite3_reset(statement);
    // A reset keeps the bindings. Without this call the next run would see old values for
    // parameters it does not bind, through pointers to buffers that may be gone.
    sqlite3_clear_bindings(statement);
    // When two statements with the same text come back, the second is finalized: inserting it
    // would overwrite the first one's pointer and leak it. After close() the handle is null, and a
    // late statement is finalized too.
    if (!m_handle || m_cachedStatements.contains(sql) || m_cachedStatements.size() >= kMaxCachedStatements) {
        sqlite3_finalize(statement);
        return;
    }
    m_cachedStatements.insert(sql, statement);
}

bool QVDatabase::executeUpdate(const QString& sql)
{
    return executeUpdate(sql, QVariantMap());
}

bool QVDatabase::executeUpdate(const QString& sql, const QVariantMap& parameters)
{
    sqlite3_stmt* statement = prepare(sql, true);
    if (!statement)
        return false;
    QVStatement runner(statement, this, sql);
    runner.bindParameters(parameters);
    const bool ok = runner.execute();
    // The runner gives up its statement before the cache takes it, so it has one owner. This comes
    // before the schema check, so that a schema statement is itself finalized with the rest of the
    // cache.
    recycle(std::exchange(runner.m_statement, nullptr), sql);
    if (ok && changesSchema(sql))
        finalizeCachedStatements();
    return ok;
}

bool QVDatabase::executeUpdateWithArguments(const QString& sql, const QVariantList& arguments)
{
    sqlite3_stmt* statement = prepare(sql, true);
    if (!statement)
        return false;
    QVStatement runner(statement, this, sql);
    runner.bindArguments(arguments);
    const bool ok = runner.execute();
    recycle(std::exchange(runner.m_statement, nullptr), sql);
    if (ok && changesSchema(sql))
        finalizeCachedStatements();
    return ok;
}

bool QVDatabase::executeStatements(const QString& sql)
{
    if (!m_handle) {
        recordError();
        return false;
    }
    char* message = nullptr;
    // sqlite3_exec stops at the first statement that fails; the earlier ones keep their effect
    // unless a surrounding transaction is rolled back.
    const int code = sqlite3_exec(m_handle, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        recordError(code, message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(code)));
        sqlite3_free(message);
        return false;
    }
    if (scriptChangesSchema(sql))
        finalizeCachedStatements();
    clearError();
    return true;
}

QVResultSet QVDatabase::executeQuery(const QString& sql)
{
    return executeQuery(sql, QVariantMap());
}

QVResultSet QVDatabase::executeQuery(const QString& sql, const QVariantMap& parameters)
{
    sqlite3_stmt* statement = prepare(sql, true);
    if (!statement)
        return {};
    QVStatement binder(statement, this, sql);
    binder.bindParameters(parameters);
    // The bound texts must live as long as the rows are read.
    QVResultSet result(std::exchange(binder.m_statement, nullptr), this, sql);
    result.m_boundTexts = std::move(binder.m_textHolders);
    clearError();
    return result;
}

QVResultSet QVDatabase::executeQueryWithArguments(const QString& sql, const QVariantList& arguments)
{
    sqlite3_stmt* statement = prepare(sql, true);
    if (!statement)
        return {};
    QVStatement binder(statement, this, sql);
    binder.bindArguments(arguments);
    QVResultSet result(std::exchange(binder.m_statement, nullptr), this, sql);
    result.m_boundTexts = std::move(binder.m_textHolders);
    clearError();
    return result;
}

QVStatement QVDatabase::prepareStatement(const QString& sql)
{
    // Not taken from the cache, because the caller may keep this statement for as long as it
    // likes.
    sqlite3_stmt* statement = prepare(sql, false);
    if (!statement)
        return {};
    clearError();
    return QVStatement(statement, this, sql);
}

bool QVDatabase::beginExclusiveTransaction()
{
    // Takes the write lock at once instead of at the first write, so a busy database shows up
    // here, after the busy timeout. It fails inside an open transaction, where
    // QVDatabaseQueue::inTransaction uses a savepoint.
    return executeUpdate(QStringLiteral("begin exclusive transaction"));
}

bool QVDatabase::commit()
{
    // A commit that fails because the database is busy leaves the transaction open, so the caller
    // still has to roll back or try again.
    return executeUpdate(QStringLiteral("commit transaction"));
}

bool QVDatabase::rollback()
{
    return executeUpdate(QStringLiteral("rollback transaction"));
}

bool QVDatabase::isInTransaction() const
{
    // SQLite leaves autocommit mode while a transaction is open and returns to it when it rolls
    // back by itself, so this also notices a transaction lost to an error.
    return m_handle && sqlite3_get_autocommit(m_handle) == 0;
}

QString QVDatabase::stringFromDate(const QDateTime& date)
{
    return DatabaseDates::columnText(date);
}

QDateTime QVDatabase::dateFromString(QStringView text)
{
    return DatabaseDates::fromColumnText(text);
}

QDateTime QVDatabase::dateFromString(QLatin1StringView text)
{
    return DatabaseDates::fromColumnText(text);
}
