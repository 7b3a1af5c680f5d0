#pragma once

#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

struct sqlite3_stmt;
class QVDatabase;

// A statement prepared once and run many times with new parameters, for bulk
// writes. Valid only inside the database callback that prepared it.
class QVStatement
{
public:
    QVStatement() = default;
    ~QVStatement();
    QVStatement(QVStatement&& other) noexcept;
    QVStatement& operator=(QVStatement&& other) noexcept;
    QVStatement(const QVStatement&) = delete;
    QVStatement& operator=(const QVStatement&) = delete;

    bool isValid() const { return m_statement != nullptr; }
    const QString& sql() const { return m_sql; }

    int parameterCount() const { return int(m_parameterNames.size()); }
    // The name of parameter `index` (from 1) without its leading ":"; empty for "?".
    const QString& parameterName(int index) const { return m_parameterNames.at(index - 1); }

    // Binds one parameter (from 1) by the connection's rules.
    void bind(int index, const QVariant& value);
    // Typed binds for hot loops (no QVariant); the text is copied.
    void bindInteger(int index, qint64 value);
    void bindNull(int index);
    void bindUtf8(int index, QByteArrayView text);
    // Binds every named parameter from the map; names the map lacks bind NULL.
    void bindParameters(const QVariantMap& parameters);
    // Binds positional parameters in order; missing ones bind NULL.
    void bindArguments(const QVariantList& arguments);

    // Runs the statement to its end, then makes it ready for the next bindings.
    // False on failure; the connection's last error tells why.
    bool execute();

private:
    friend class QVDatabase;
    QVStatement(sqlite3_stmt* statement, QVDatabase* database, QString sql);

    sqlite3_stmt* m_statement = nullptr;
    QVDatabase* m_database = nullptr;
    QString m_sql;
    QStringList m_parameterNames;
    QByteArrayList m_textHolders; // keeps bound texts alive until the statement runs
};
