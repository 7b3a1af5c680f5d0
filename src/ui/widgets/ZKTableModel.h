#pragma once

#include "ui/widgets/TableColumn.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariantMap>

// The rows of a list table. Rows are kept as maps of values by column identifier, or
// supplied by a subclass that overrides rowCountOfContent and valueAt (large tables keep
// their rows in their own store and hand out only the visible values). Every change is
// made on the GUI thread; ZKTableView brings callers of other threads there.
class ZKTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ZKTableModel(QObject* parent = nullptr);

    QList<TarvonelTableColumn> columns() const { return m_columns; }
    void setColumns(const QList<TarvonelTableColumn>& columns);
    int columnIndex(const QString& identifier) const;

    const QList<QVariantMap>& tableContent() const { return m_rows; }
    // Replaces the rows (GUI thread).
    void setTableContent(const QList<QVariantMap>& rows);
    void insertRowObjects(int row, const QList<QVariantMap>& rows);
    // Rows in any order; removed last first.
    void removeRowIndexes(QList<int> rows);
    // Tells the views that these rows changed in the given columns, one range at a time.
    void rowsChanged(QList<int> rows, const QList<int>& columns);
    void rowRangeChanged(int first, int last);
    void reload();

    virtual int rowCountOfContent() const { return int(m_rows.size()); }
    virtual QVariant valueAt(int row, const QString& identifier) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<TarvonelTableColumn> m_columns;
    QList<QVariantMap> m_rows;
};
