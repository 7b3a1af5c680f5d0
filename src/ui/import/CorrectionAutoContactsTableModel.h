#pragma once

#include "CorrectionAutoContactsEntity.h"

#include <QAbstractTableModel>

// The rows of the automatic correction grid: a tick, the source address and the proposed
// one, which the user may edit (any text; it is judged when applied). Sorting by the
// tick column or the source column sorts by source address; by the correction column,
// by the proposal. Texts compare case-sensitively.
class CorrectionAutoContactsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        SelectionColumn,
        SourceColumn,
        CorrectionColumn,
        ColumnCount
    };

    explicit CorrectionAutoContactsTableModel(QObject* parent = nullptr);

    const CorrectionAutoContactsEntities& tableContent() const { return m_entities; }
    void setTableContent(CorrectionAutoContactsEntities entities);
    int selectedCount() const;
    // Every row takes the tick.
    void setAllSelected(bool selected);
    void order(int column, bool ascending);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    // A row's tick changed (the popin recounts for its apply button).
    void selectionChanged();

private:
    CorrectionAutoContactsEntities m_entities;
};
