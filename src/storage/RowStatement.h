#pragma once

#include "core/Error.h"

#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>
#include <QVariant>

#include <string>
#include <vector>

struct sqlite3_stmt;
class QVDatabase;

// A statement prepared once on an open connection and run for many rows with values
// bound by index, for bulk writes (BulkRowWriter). Texts are encoded into buffers
// the statement keeps from row to row, so a row costs no allocation once the buffers
// have grown. Valid only inside the database callback that made it.
class RowStatement
{
public:
    RowStatement(QVDatabase& database, const QString& sql);
    ~RowStatement();
    RowStatement(const RowStatement&) = delete;
    RowStatement& operator=(const RowStatement&) = delete;

    bool isValid() const { return m_statement != nullptr; }
    int parameterCount() const { return int(m_texts.size()); }
    // Binds parameter `index` (from 1) by the connection's rules (QVDatabase).
    void bind(int index, const QVariant& value);
    // Typed binds, for producers that hold their values unboxed (a null view binds
    // NULL). Texts are copied into
    // the parameter's buffer; `bindUtf8` and `bindBlob` bind the bytes where they are,
    // which must stay valid until the statement has run.
    void bindNull(int index);
    void bindInteger(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, QStringView text);
    void bindUtf8(int index, QByteArrayView text);
    void bindBlob(int index, QByteArrayView bytes);
    // Runs the statement, then makes it ready for the next row. False on failure.
    bool execute();
    // For a query: steps to the next result row (false at the end or on a failure,
    // after which the statement is ready for new bindings); columns are read from 0.
    bool next();
    qint64 intColumn(int column) const;
    QString textColumn(int column) const;
    // The column's UTF-8 bytes, valid until the next step; null for NULL.
    QByteArrayView utf8Column(int column) const;
    // Why the preparation or the last run failed; no error otherwise.
    const Error& lastError() const { return m_error; }

private:
    void recordError(int code);
    void bindEncoded(int index, QStringView text);

    QVDatabase& m_database;
    sqlite3_stmt* m_statement = nullptr;
    std::vector<std::string> m_texts;
    std::vector<QByteArray> m_holders;
    QStringEncoder m_encoder;
    Error m_error;
};
