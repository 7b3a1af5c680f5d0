#pragma once

#include <QByteArrayList>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

struct sqlite3_stmt;
class QVDatabase;

// The rows of one query. Valid only inside the database callback that ran the
// query: it must not outlive its connection.
//
// Columns are found by name without regard to case. NULL reads as a null variant,
// a null text, false, 0 or 0.0 depending on the accessor.
class QVResultSet
{
public:
    QVResultSet() = default;
    ~QVResultSet();
    QVResultSet(QVResultSet&& other) noexcept;
    QVResultSet& operator=(QVResultSet&& other) noexcept;
    QVResultSet(const QVResultSet&) = delete;
    QVResultSet& operator=(const QVResultSet&) = delete;

    // False when the statement could not be prepared (no rows will come).
    bool isValid() const { return m_statement != nullptr; }
    // Moves to the next row; false when there is none left (or on an error), and the
    // set closes itself then.
    bool next();
    void close();
    // Whether stepping stopped on an error rather than at the end of the rows.
    bool hasFailed() const { return m_failed; }

    int columnCount() const;
    QString columnName(int index) const;
    int columnIndexForName(const QString& name) const;
    // The index of the column, looked up at `hint` first (where it usually is).
    int columnIndexForName(const QString& name, int hint) const;

    // Scratch space where a caller keeps its own column list mapped onto this
    // result, computed once for all rows. Empty for an owner that has not filled it.
    QList<int>& columnMapping(const void* owner);

    // How SQLite holds the column's value in the current row.
    enum class ColumnType
    {
        Null,
        Integer,
        Float,
        Text,
        Blob
    };
    ColumnType columnType(int index) const;
    // The column's kind and, for an integer or a text, its value, read from SQLite in
    // one call rather than one for the kind and one or two for the value: what a reader
    // of millions of cells uses. The text is UTF-8 without a copy, valid until the next
    // row.
    struct Cell
    {
        ColumnType type = ColumnType::Null;
        qint64 integer = 0;
        QByteArrayView utf8;
    };
    Cell cellForColumnIndex(int index) const;
    bool columnIndexIsNull(int index) const;
    bool columnIsNull(const QString& name) const;
    // The value as stored: qint64, double, QString, QByteArray or null.
    QVariant objectForColumnIndex(int index) const;
    // Column name to value, null for NULL.
    QVariantMap resultDictionary() const;

    QString stringForColumnIndex(int index) const;
    // The column's text as SQLite holds it (UTF-8), without a copy: valid until the
    // next row. Null for NULL.
    QByteArrayView utf8ForColumnIndex(int index) const;
    QString stringForColumn(const QString& name) const;
    bool boolForColumnIndex(int index) const;
    bool boolForColumn(const QString& name) const;
    int intForColumnIndex(int index) const;
    qint64 longLongIntForColumnIndex(int index) const;
    qint64 longLongIntForColumn(const QString& name) const;
    double doubleForColumnIndex(int index) const;
    double doubleForColumn(const QString& name) const;
    // The column text read with the connection's date format; null for NULL or a
    // text that does not match.
    QDateTime dateForColumnIndex(int index) const;
    QDateTime dateForColumn(const QString& name) const;

private:
    friend class QVDatabase;
    QVResultSet(sqlite3_stmt* statement, QVDatabase* database, QString sql);

    sqlite3_stmt* m_statement = nullptr;
    QVDatabase* m_database = nullptr;
    QString m_sql;
    QByteArrayList m_boundTexts;
    bool m_failed = false;
    const void* m_mappingOwner = nullptr;
    QList<int> m_mapping;
    mutable QHash<QString, int> m_lowerColumnIndexes;
    // The names once for all rows: the maps of a long query share their keys.
    mutable QStringList m_columnNames;
};
