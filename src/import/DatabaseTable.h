#pragma once

#include "core/Error.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One table of a database as the import reads it: its column names in the table's
// order, then its rows, streamed. Cells are UTF-8 text; an SQL NULL is the empty text.
class DatabaseTable
{
public:
    // Told each row's cells (one per column); answers false to stop the reading.
    using RowConsumer = std::function<bool(const QList<QByteArrayView>& cells)>;

    virtual ~DatabaseTable() = default;
    virtual QString name() const = 0;
    virtual QStringList columns() const = 0;
    // How many rows the table holds; -1 (and `error`) when they cannot be counted.
    virtual qint64 rowCount(Error* error) = 0;
    // Every row from the first, until `onRow` answers false. False (and `error`) when
    // the reading failed, even part way: the caller keeps nothing of it.
    virtual bool readRows(const RowConsumer& onRow, Error* error) = 0;
};
