#pragma once

#include "import/DatabaseTable.h"

#include <QList>
#include <QStringList>

// A table held in memory, as a database answer gives it; a null cell is an SQL NULL.
// It can fail its reading after a given number of rows.
class FakeDatabaseTable : public DatabaseTable
{
public:
    FakeDatabaseTable(QStringList columns, QList<QStringList> rows)
        : m_columns(std::move(columns))
        , m_rows(std::move(rows))
    {
    }
    QString name() const override { return QStringLiteral("fake"); }
    QStringList columns() const override { return m_columns; }
    qint64 rowCount(Error*) override { return m_rows.size(); }
    bool readRows(const RowConsumer& onRow, Error* error) override
    {
        ++readings;
        QList<QByteArray> bytes;
        QList<QByteArrayView> cells;
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            if (failAfter >= 0 && r == failAfter) {
                if (error)
                    *error = Error::withDescription(QStringLiteral("Fake"), 206, QStringLiteral("the link broke"));
                return false;
            }
            bytes.clear();
            cells.clear();
            for (const QString& cell : m_rows.at(r))
                bytes.append(cell.isNull() ? QByteArray("") : cell.toUtf8());
            for (const QByteArray& b : bytes)
                cells.append(QByteArrayView(b));
            if (!onRow(cells))
                break;
        }
        return true;
    }

    qint64 failAfter = -1;
    int readings = 0;

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
};
