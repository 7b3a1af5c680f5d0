#pragma once

#include <QStyledItemDelegate>

class ListsListTableView;
class QLineEdit;

// Draws every cell of a contacts grid (the number button, the texts with their search
// highlight, the cause icon, the row buttons) and edits the address and field cells: an
// address the grid refuses keeps its editor open, bordered in red, and nothing is stored.
class ListsListTableCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ListsListTableCellDelegate(ListsListTableView* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The look of an editor holding a refused address.
    static void setRefusedLook(QLineEdit* editor, bool refused);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    ListsListTableView* m_grid;
};
