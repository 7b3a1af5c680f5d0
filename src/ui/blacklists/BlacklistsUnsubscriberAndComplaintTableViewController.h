#pragma once

#include "ui/widgets/QV_SlaveTableView.h"

class BlacklistEntriesGridModel;
class QLineEdit;

// What a grid asks of its screen: confirmations of deletions and the counts and
// selection titles to show again.
class BlacklistsUnsubscriberAndComplaintTableViewControllerDelegate
{
public:
    virtual ~BlacklistsUnsubscriberAndComplaintTableViewControllerDelegate() = default;
    virtual void updateSwitchTableViewButton() = 0;
    virtual void updateSelection() = 0;
    // The deletion of these rows asks the user first; `allButSelection` when they are
    // the rows not selected.
    virtual void confirmDeletion(class BlacklistsUnsubscriberAndComplaintTableViewController* grid,
                                 const QList<int>& rows, bool allButSelection) = 0;
};

// The grid of a blacklist's unsubscribers or complaints: the rows of its model, drawn
// as they scroll (no widget per row); the address cell is edited in place and an
// invalid address keeps its editor open in red; a row's delete button, the Delete
// keys and the context menu ask to delete.
class BlacklistsUnsubscriberAndComplaintTableViewController : public QV_SlaveTableView, public ZKPressTableViewDelegate
{
    Q_OBJECT

public:
    explicit BlacklistsUnsubscriberAndComplaintTableViewController(BlacklistEntriesGridModel* model,
                                                                   QWidget* parent = nullptr);

    BlacklistEntriesGridModel* gridModel() const { return m_grid; }
    void setDelegate2(BlacklistsUnsubscriberAndComplaintTableViewControllerDelegate* delegate)
    {
        m_delegate2 = delegate;
    }

    // Requests that ask for confirmation through the delegate.
    void deleteSelection();
    void deleteAllExceptSelection();
    void deleteRow(int row);
    // A new empty entry after the selected row (not put into editing).
    void addNewRecipient();
    // The context menu's actions, for the row under the point.
    void openContextMenu(const QPoint& position);

    // The header's select-all button: all rows, or none when all are selected.
    void selectAll() override;

    // The index column fits the largest row number, 40 points at least; the address
    // column gives up the difference.
    void fitIndexColumn();
    int indexColumnWidth() const;

    // The open address editor, if any.
    QLineEdit* addressEditor() const;

    // ZKPressTableViewDelegate
    bool answersDeleteSelection() const override { return true; }
    void deleteSelectionFromTableView(ZKTableView*) override { deleteSelection(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    BlacklistEntriesGridModel* m_grid;
    BlacklistsUnsubscriberAndComplaintTableViewControllerDelegate* m_delegate2 = nullptr;
};
