/*
 * Wraps one prepared SQLite statement that is bound and executed over and over. The constructor
 * reads the parameter names once, the bind methods fill the parameters by index, and execute()
 * steps the statement to its end, reports the outcome to the database and resets it. The reset
 * keeps the bindings, so a parameter not bound again runs with its previous value. The object owns
 * the statement and finalizes it.
 */
#include "QVStatement.h"

#include "QVDatabase.h"

#include <sqlite3.h>

QVStatement::QVStatement(sqlite3_stmt* statement, QVDatabase* database, QString sql)
    : m_statement(statement)
    , m_database(database)
    , m_sql(std::move(sql))
{
    const int count = sqlite3_bind_parameter_count(m_statement);
    m_parameterNames.reserve(count);
    // SQLite counts parameters from 1, the two lists from 0. A name used twice in the SQL is one
    // parameter: "a = :x OR b = :x" has a count of 1.
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(m_statement, i);
        m_parameterNames.append(name ? QString::fromUtf8(name + 1) : QString());
    }
    m_textHolders.resize(count);
}

QVStatement::~QVStatement()
{
    sqlite3_finalize(m_statement);
}

QVStatement::QVStatement(QVStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
    , m_database(other.m_database)
    , m_sql(std::move(other.m_sql))
    , m_parameterNames(std::move(other.m_parameterNames))
    , m_textHolders(std::move(other.m_textHolders))
{
}

QVStatement& QVStatement::operator=(QVStatement&& other) noexcept
{
    if (this != &other) {
        // The statement being replaced is owned here and would leak otherwise; finalizing a null
        // one does nothing.
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_database = other.m_database;
        m_sql = std::move(other.m_sql);
        m_parameterNames = std::move(other.m_parameterNames);
        m_textHolders = std::move(other.m_textHolders);
    }
    return *this;
}

void QVStatement::bind(int index, const QVariant& value)
{
    // The range check protects the holder list: parameter 1 uses holder 0, and an index outside 1
    // to the count is ignored.
    if (m_statement && index >= 1 && index <= m_textHolders.size())
        QVSqlite::bindValue(m_statement, index, value, m_textHolders[index - 1]);
}

void QVStatement::bindInteger(int index, qint64 value)
{
    if (m_statement)
        sqlite3_bind_int64(m_statement, index, value);
}

void QVStatement::bindNull(int index)
{
    if (m_statement)
        sqlite3_bind_null(m_statement, index);
}

// Needs no text holder, unlike bind(), so the caller may reuse its buffer as soon as this returns.
void QVStatement::bindUtf8(int index, QByteArrayView text)
{
    // Copied by SQLite. A null view's data still binds ''.
    if (m_statement)
        sqlite3_bind_text64(m_statement, index, text.data() ? text.data() : "", sqlite3_uint64(text.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Sets each parameter on every call, so nothing is left over from the run before.
void QVStatement::bindParameters(const QVariantMap& parameters)
{
    for (int i = 1; i <= parameterCount(); ++i)
        bind(i, parameters.value(m_parameterNames.at(i - 1)));
}

void QVStatement::bindArguments(const QVariantList& arguments)
{
    // With three parameters and two arguments the third is bound to NULL; arguments beyond the
    // count are ignored.
    for (int i = 1; i <= parameterCount(); ++i)
        bind(i, i <= arguments.size() ? arguments.at(i - 1) : QVariant());
}

bool QVStatement::execute()
{
    if (!m_statement) {
        if (m_database)
            m_database->recordError(SQLITE_MISUSE, QStringLiteral("statement not prepared"));
        return false;
    }
    int code = sqlite3_step(m_statement);
    // Rows that the statement returns are skipped; stepping on to the end is what completes its
    // work.
    while (code == SQLITE_ROW)
        code = sqlite3_step(m_statement);
    const bool ok = code == SQLITE_DONE;
    if (ok)
        m_database->clearError();
    else
        m_database->recordError(code, QString::fromUtf8(sqlite3_errmsg(m_database->sqliteHandle())));
    // Done after a failure as well, and after the message was read. Without it SQLite would refuse
    // new bindings on a statement that has been stepped.
    sqlite3_reset(m_statement);
    return ok;
}
