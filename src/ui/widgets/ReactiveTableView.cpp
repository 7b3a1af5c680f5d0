/*
 * Tells the delegate of a focus change before Qt's own handling of it, and clears the selection by
 * way of the GUI thread's queue.
 */
#include "ui/widgets/ReactiveTableView.h"

#include "core/Dispatch.h"

#include <QItemSelectionModel>
#include <QPointer>

ReactiveTableView::ReactiveTableView(QWidget* parent)
    : QTableView(parent)
{
}

void ReactiveTableView::unselectAll()
{
    // Selection models are not thread-safe: the change runs where the table lives.
    QPointer<ReactiveTableView> table(this);
    runOnMainThreadAsync([table] {
        // Checked when the queued call runs: the table may be gone by then, or have no selection
        // model.
        if (table && table->selectionModel())
            table->selectionModel()->clearSelection();
    });
}

void ReactiveTableView::focusInEvent(QFocusEvent* event)
{
    if (m_reactiveDelegate)
        m_reactiveDelegate->tableViewDidBecomeFirstResponder(this);
    QTableView::focusInEvent(event);
}

void ReactiveTableView::focusOutEvent(QFocusEvent* event)
{
    if (m_reactiveDelegate)
        m_reactiveDelegate->tableViewDidResignFirstResponder(this);
    QTableView::focusOutEvent(event);
}
