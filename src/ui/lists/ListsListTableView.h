#pragma once

#include "ListsListTableModel.h"
#include "ui/widgets/QV_SlaveTableView.h"

class ListsListTableFilter;
class QLineEdit;

// Where the buttons of the contacts grid's cells sit in a cell of width w and height h:
// the delete button at w/2 − 7, the re-include button at w/2 − 25 and the delete button
// beside it at w/2 + 10, each 15 wide and h high; the cause icon as the delete button.
namespace ListsListCellGeometry {
QRect deleteButton(const QRect& cell);
QRect includeButton(const QRect& cell);
QRect includeDeleteButton(const QRect& cell);
QRect kindButton(const QRect& cell);
// The name of the cause icon drawn for an exclusion state; empty for no icon.
QString kindImage(int state);
} // namespace ListsListCellGeometry

// What a contacts grid asks of its screen.
class ListsListTableViewDelegate
{
public:
    virtual ~ListsListTableViewDelegate() = default;
    // One contact is to be deleted once the user confirms.
    virtual void confirmDeleteContact(class ListsListTableView* grid, const ListsListTableModel::Contact& contact) = 0;
    virtual void updateSelectionButton(ListsListTableView*) {}
};

// A contacts grid of an opened list (the include or the exclude grid): the rows of its
// model drawn as they scroll, with no widget per row; the number column first and the
// delete buttons last, field columns dragged between them; a cell edited in place (an
// address the grid refuses keeps its editor open, in red); a context menu and the Delete
// key for removals, and in the exclude grid re-inclusion.
class ListsListTableView : public QV_SlaveTableView, public ZKPressTableViewDelegate
{
    Q_OBJECT

public:
    explicit ListsListTableView(ListsListTableModel* model, QWidget* parent = nullptr);
    ~ListsListTableView() override;

    ListsListTableModel* gridModel() const { return m_grid; }
    ListsListTableFilter* filter() const { return m_filter; }
    void setDelegateListTableView(ListsListTableViewDelegate* delegate) { m_delegate = delegate; }

    // Column widths: the number column fits the row count (40 at least, the address
    // column gives up the difference); address and field columns fit their visible
    // rows and header (100 at least), the last of them takes what the grid has left.
    void updateWidthColumns();
    void fitIndexColumn();
    int widthForColumnID(const QString& identifier) const;

    // Menu and key actions.
    void addNewContact();
    void deleteSelection();
    void deleteAllExceptSelection();
    void includeSelection();
    void includeExceptSelection();
    // The grid menu for the row under the point; none below the rows.
    QMenu* buildMenu(const QPoint& position);

    // While contacts are moved between the grids, their values are read off the main
    // thread: no edit starts.
    void setMoving(bool moving);

    // The open cell editor, if any.
    QLineEdit* cellEditor() const;
    // Takes what the open cell editor holds into the contact, as leaving the cell does,
    // and closes it; nothing without one.
    void commitCellEditor();
    // Shows the search position and scrolls to it.
    void showResearchPosition();

    // ZKPressTableViewDelegate.
    bool answersDeleteSelection() const override { return true; }
    void deleteSelectionFromTableView(ZKTableView*) override { deleteSelection(); }
    void deleteRecipientFromTableView(ZKTableView*) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncColumns();
    void updateEditTriggers();
    // The rows shown before rows are removed; after, the first of them still there goes
    // back to the top.
    void noteShownRows();
    void showNotedRows();

    ListsListTableModel* m_grid;
    QList<QPersistentModelIndex> m_shownBeforeRemoval;
    ListsListTableFilter* m_filter;
    ListsListTableViewDelegate* m_delegate = nullptr;
    bool m_syncing = false;
    bool m_moving = false;
};
