#include "RowStatement.h"

#include "QVDatabase.h"

#include <QStringEncoder>

#include <sqlite3.h>

RowStatement::RowStatement(QVDatabase& database, const QString& sql)
    : m_database(database)
    , m_encoder(QStringEncoder::Utf8)
{
    const QByteArray text = sql.toUtf8();
    const int code = sqlite3_prepare_v3(database.sqliteHandle(), text.constData(), int(text.size()),
                                        SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (code != SQLITE_OK) {
        recordError(code);
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    const int count = sqlite3_bind_parameter_count(m_statement);
    m_texts.resize(size_t(count));
    m_holders.resize(size_t(count));
}

RowStatement::~RowStatement()
{
    sqlite3_finalize(m_statement);
}

void RowStatement::bind(int index, const QVariant& value)
{
    if (!m_statement || index < 1 || index > parameterCount())
        return;
    if (value.metaType().id() == QMetaType::QString) {
        // A null text binds empty text here, by the connection's rules.
        bindEncoded(index, *static_cast<const QString*>(value.constData()));
        return;
    }
    QVSqlite::bindValue(m_statement, index, value, m_holders[size_t(index - 1)]);
}

void RowStatement::bindNull(int index)
{
    if (m_statement)
        sqlite3_bind_null(m_statement, index);
}

void RowStatement::bindInteger(int index, qint64 value)
{
    if (m_statement)
        sqlite3_bind_int64(m_statement, index, value);
}

void RowStatement::bindDouble(int index, double value)
{
    if (m_statement)
        sqlite3_bind_double(m_statement, index, value);
}

void RowStatement::bindText(int index, QStringView text)
{
    if (!m_statement || index < 1 || index > parameterCount())
        return;
    if (text.isNull())
        sqlite3_bind_null(m_statement, index);
    else
        bindEncoded(index, text);
}

void RowStatement::bindEncoded(int index, QStringView text)
{
    std::string& buffer = m_texts[size_t(index - 1)];
    // UTF-8 takes at most three bytes per UTF-16 unit.
    buffer.resize(size_t(text.size()) * 3);
    char* end = m_encoder.appendToBuffer(buffer.data(), text);
    buffer.resize(size_t(end - buffer.data()));
    sqlite3_bind_text64(m_statement, index, buffer.data(), buffer.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void RowStatement::bindUtf8(int index, QByteArrayView text)
{
    if (!m_statement)
        return;
    if (text.isNull())
        sqlite3_bind_null(m_statement, index);
    else
        sqlite3_bind_text64(m_statement, index, text.data(), sqlite3_uint64(text.size()), SQLITE_STATIC, SQLITE_UTF8);
}

void RowStatement::bindBlob(int index, QByteArrayView bytes)
{
    if (!m_statement)
        return;
    if (bytes.isNull())
        sqlite3_bind_null(m_statement, index);
    else
        sqlite3_bind_blob64(m_statement, index, bytes.data(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
}

bool RowStatement::execute()
{
    if (!m_statement)
        return false;
    int code = sqlite3_step(m_statement);
    while (code == SQLITE_ROW)
        code = sqlite3_step(m_statement);
    const bool ok = code == SQLITE_DONE;
    if (!ok)
        recordError(code);
    sqlite3_reset(m_statement);
    return ok;
}

void RowStatement::recordError(int code)
{
    m_error = Error::withDescription(QStringLiteral("QVDatabase"), code,
                                     QString::fromUtf8(sqlite3_errmsg(m_database.sqliteHandle())));
}

bool RowStatement::next()
{
    if (!m_statement)
        return false;
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE)
        recordError(code);
    sqlite3_reset(m_statement);
    return false;
}

qint64 RowStatement::intColumn(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString RowStatement::textColumn(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)) : QString();
}

QByteArrayView RowStatement::utf8Column(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}
