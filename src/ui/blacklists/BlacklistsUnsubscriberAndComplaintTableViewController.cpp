/*
 * Shows one grid of entries (bounces, unsubscribers or complaints) and lets the user edit, add and
 * delete them. The view keeps no entries of its own: edited addresses go through the cell delegate
 * into the grid model, while deletions go as row numbers to m_delegate2, which has to confirm
 * them. For an address under edit, setEditorData remembers the valid one, eventFilter keeps the
 * editor open on an invalid one, and setModelData settles what the row ends up with. The model's
 * signals come back to fit the index column, scroll to a search hit and tell the screen about a
 * new row count.
 */
#include "BlacklistsUnsubscriberAndComplaintTableViewController.h"

#include "BlacklistEntriesGridModel.h"
#include "core/EmailAddress.h"
#include "core/Strings.h"
#include "ui/kit/MenuCloseRule.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Name of a dynamic property on the editor that holds the address to go back to. It lives and dies
// with the editor, so each edit starts without one.
constexpr char AcceptedAddress[] = "acceptedAddress";

// Draws the index and delete cells, and edits the address: an invalid address does not
// close the editor on Return, it turns red and its row is marked while the editor is
// open; an edit that ends elsewhere on it gives the row its address back.
class EntryCellDelegate : public QStyledItemDelegate
{
public:
    explicit EntryCellDelegate(BlacklistEntriesGridModel* grid, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_grid(grid)
    {
    }

    // Draws the cell completely, without the base class, so selection, highlight and grid lines
    // exist only as painted here. The order matters: each fill covers what was painted before it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Rows count from 0, so the second row shown, row 1, is the first grey one.
        const bool pair = index.row() % 2 == 1;
        const bool selected = option.state & QStyle::State_Selected;
        QColor background = pair ? QColor(250, 250, 250) : QColor(255, 255, 255);
        if (selected)
            background = QColor(222, 233, 250);
        painter->fillRect(option.rect, background);
        const QVariant highlight = index.data(Qt::BackgroundRole);
        // Painted after the selection colour and inset by 2 and 4 pixels, so a highlighted cell
        // can still be seen as selected around its edge.
        if (highlight.isValid())
            painter->fillRect(option.rect.adjusted(2, 4, -2, -4), highlight.value<QColor>());
        if (index.column() == BlacklistEntriesGridModel::IndexRowColumn) {
            painter->fillRect(option.rect, selected ? QColor(241, 132, 52) : QColor(235, 235, 235));
            painter->setPen(selected ? Qt::white : QColor(110, 110, 110));
            // Moving the right edge by 4 minus the width leaves a strip 4 pixels wide at the left:
            // in a cell 40 wide the edge moves by -36. It is filled before the number is drawn, so
            // the number stays on top.
            if (index.data(BlacklistEntriesGridModel::InvalidRole).toBool())
                painter->fillRect(option.rect.adjusted(0, 0, -option.rect.width() + 4, 0), QColor(215, 40, 40));
            painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
        } else if (index.column() == BlacklistEntriesGridModel::DeleteColumn) {
            // The row's delete button: a cross.
            const QPointF c = QRectF(option.rect).center();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(QColor(150, 150, 150), 1.6));
            painter->drawLine(QPointF(c.x() - 4, c.y() - 4), QPointF(c.x() + 4, c.y() + 4));
            painter->drawLine(QPointF(c.x() + 4, c.y() - 4), QPointF(c.x() - 4, c.y() + 4));
        } else {
            const QVariant foreground = index.data(Qt::ForegroundRole);
            painter->setPen(foreground.isValid() ? foreground.value<QColor>() : QColor(60, 60, 60));
            // The text is shortened to this inner width, not the cell's: a cell 200 wide leaves
            // 180 for the address before it ends in an ellipsis.
            const QRect text = option.rect.adjusted(10, 0, -10, 0);
            painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                              option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        }
        painter->setPen(QColor(225, 225, 225));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        if (index.column() != BlacklistEntriesGridModel::DeleteColumn)
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // With a null editor Qt starts no edit, so only the address column can be edited, whatever
        // the edit triggers are.
        if (index.column() != BlacklistEntriesGridModel::EmailColumn)
            return nullptr;
        auto* editor = new QLineEdit(parent);
        // addressEditor finds the open editor by this name; the two must stay the same.
        editor->setObjectName(QStringLiteral("entryAddressEditor"));
        editor->setFrame(false);
        return editor;
    }

    // Qt calls this when the editor opens and may call it again when the model reports a change in
    // the row being edited, for instance after eventFilter has stored an invalid text. The
    // remembered address must survive those later calls, hence the check that none is set yet.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* field = static_cast<QLineEdit*>(editor);
        field->setText(index.data(Qt::EditRole).toString());
        const bool invalid = index.data(BlacklistEntriesGridModel::InvalidRole).toBool();
        // What the row holds before the edit: an edit that ends elsewhere on an invalid
        // address gives the row this back.
        if (!invalid && !field->property(AcceptedAddress).isValid())
            field->setProperty(AcceptedAddress, field->text());
        setInvalidLook(field, invalid);
    }

    // Writes through m_grid and not through the model passed in. The view's row numbers are used
    // as rows of the grid without mapping, so a sorting or filtering proxy in between would change
    // the wrong entries.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto* field = static_cast<QLineEdit*>(editor);
        const QVariant accepted = field->property(AcceptedAddress);
        if (!EmailAddress(field->text()).isValidEmailAddress() && accepted.isValid()) {
            // Left with an invalid address (a click elsewhere): refused, never kept.
            m_grid->restoreAddress(index.row(), accepted.toString());
            return;
        }
        // Reached with a valid address, or with an invalid one when the editor has no earlier
        // address to go back to; the text is then passed on as typed.
        m_grid->setAddress(index.row(), field->text());
    }

    // Sets and clears the mark in one place; the empty style sheet and tooltip give the field its
    // normal look back.
    static void setInvalidLook(QLineEdit* field, bool invalid)
    {
        field->setProperty("invalidAddress", invalid);
        field->setStyleSheet(invalid
                                 ? QStringLiteral("QLineEdit { color: rgb(200,30,30); background: rgb(253,226,226); "
                                                  "border: 1px solid rgb(215,40,40); }")
                                 : QString());
        field->setToolTip(invalid ? Strings::text(QStringLiteral("UcBlacklistEntries_InvalidAddress")) : QString());
    }

protected:
    // Qt sends the editor's events through its delegate first. The base class answers Return,
    // Enter and Tab by committing and closing the editor, so an invalid address has to be caught
    // here before the base class sees the key.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* field = qobject_cast<QLineEdit*>(object);
        if (field && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
                // The editor's parent is the view's viewport, and the viewport's parent is the
                // view, hence the two steps up to find the current row.
                if (!EmailAddress(field->text()).isValidEmailAddress()) {
                    // Kept as typed and marked, never dropped: the editor stays open.
                    const auto* view = qobject_cast<QAbstractItemView*>(field->parentWidget()->parentWidget());
                    if (view)
                        m_grid->setAddress(view->currentIndex().row(), field->text());
                    // Comes after setAddress, because the model's change may run setEditorData,
                    // which sets the look too; this call settles it as invalid.
                    setInvalidLook(field, true);
                    // Swallows the key, so the base class neither commits nor closes the editor.
                    return true;
                }
                // A valid address only loses its mark here; the key goes on to the base class,
                // which commits it through setModelData.
                setInvalidLook(field, false);
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    BlacklistEntriesGridModel* m_grid;
};

} // namespace

BlacklistsUnsubscriberAndComplaintTableViewController::BlacklistsUnsubscriberAndComplaintTableViewController(
    BlacklistEntriesGridModel* model, QWidget* parent)
    : QV_SlaveTableView(parent)
    , m_grid(model)
{
    setObjectName(model->isBounceGrid()             ? QStringLiteral("bouncesGrid")
                  : model->isUnsuscriberTableView() ? QStringLiteral("unsubscribersGrid")
                                                    : QStringLiteral("complaintsGrid"));
    // The grid shows the model; whoever made it keeps it.
    QObject* owner = model->parent();
    // The model's parent is read before this call and set again after it, so the model keeps its
    // owner whatever the call does to the parent.
    setTableModel(model);
    model->setParent(owner);
    setColumns(model->columns());
    // A view does not own its item delegate; the parent passed here is what deletes it.
    setItemDelegate(new EntryCellDelegate(model, this));
    setPressDelegate(this);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    verticalHeader()->setDefaultSectionSize(30);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The address column takes the spare width instead, so the last one must not stretch as well.
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(BlacklistEntriesGridModel::EmailColumn, QHeaderView::Stretch);
    // The bounce grid shows the kind right after the index.
    if (model->isBounceGrid())
        horizontalHeader()->moveSection(BlacklistEntriesGridModel::KindColumn, 1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QV_SlaveTableView::orderRequested, this,
            [this](int column, bool ascending) { m_grid->orderColumn(column, ascending); });
    // Has to come after the model is set: a view gets a new selection model along with its model,
    // and a connection made earlier would stay on the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_delegate2)
            m_delegate2->updateSelection();
    });
    connect(m_grid, &BlacklistEntriesGridModel::rowsCountChanged, this, [this] {
        fitIndexColumn();
        if (m_delegate2)
            m_delegate2->updateSwitchTableViewButton();
    });
    connect(m_grid, &BlacklistEntriesGridModel::searchHit, this, [this](int row) { scrollRowToVisible(row); });
    // Rows already in the model send no rowsCountChanged, so the first fit is made by hand.
    fitIndexColumn();
}

int BlacklistsUnsubscriberAndComplaintTableViewController::indexColumnWidth() const
{
    return columnWidth(BlacklistEntriesGridModel::IndexRowColumn);
}

// Makes room for the row count written in digits plus 10 pixels, with a floor of 40. At 7 pixels a
// digit, 999 rows need 31 and get 40, while 100000 rows get 52.
void BlacklistsUnsubscriberAndComplaintTableViewController::fitIndexColumn()
{
    const int width = std::max(40, fontMetrics().horizontalAdvance(QString::number(numberOfRows())) + 10);
    if (width != columnWidth(BlacklistEntriesGridModel::IndexRowColumn))
        setColumnWidth(BlacklistEntriesGridModel::IndexRowColumn, width);
}

// Null while no address is being edited, so callers have to check.
QLineEdit* BlacklistsUnsubscriberAndComplaintTableViewController::addressEditor() const
{
    return findChild<QLineEdit*>(QStringLiteral("entryAddressEditor"));
}

// Works as a switch: with every row selected already, it clears the selection. The check for more
// than zero rows is needed because in an empty grid 0 selected of 0 would count as everything
// selected.
void BlacklistsUnsubscriberAndComplaintTableViewController::selectAll()
{
    if (numberOfRows() > 0 && selectedRowIndexes().size() == numberOfRows())
        unselectAll();
    else
        QV_SlaveTableView::selectAll();
}

// Deletes nothing itself: the rows go to the delegate for confirmation, and without a selection or
// a delegate nothing happens. The last argument tells this plain deletion from the one that spares
// the selection.
void BlacklistsUnsubscriberAndComplaintTableViewController::deleteSelection()
{
    const QList<int> rows = selectedRowIndexes();
    if (!rows.isEmpty() && m_delegate2)
        m_delegate2->confirmDeletion(this, rows, false);
}

// Asks for the rows that are not selected: of 5 rows with 1 and 3 selected, it passes 0, 2 and 4.
// Without a selection that is every row; with all selected the list is empty and nothing is asked.
void BlacklistsUnsubscriberAndComplaintTableViewController::deleteAllExceptSelection()
{
    const QList<int> selected = selectedRowIndexes();
    QList<int> rows;
    for (int row = 0; row < numberOfRows(); ++row) {
        if (!selected.contains(row))
            rows.append(row);
    }
    if (!rows.isEmpty() && m_delegate2)
        m_delegate2->confirmDeletion(this, rows, true);
}

// Takes just this row, whatever is selected; a row out of range is ignored.
void BlacklistsUnsubscriberAndComplaintTableViewController::deleteRow(int row)
{
    if (row >= 0 && row < numberOfRows() && m_delegate2)
        m_delegate2->confirmDeletion(this, {row}, false);
}

void BlacklistsUnsubscriberAndComplaintTableViewController::addNewRecipient()
{
    const QList<int> selected = selectedRowIndexes();
    // Right below the last selected row, or at the top without a selection: with rows 2 and 5
    // selected the new entry goes to 6.
    const int position = selected.isEmpty() ? 0 : selected.last() + 1;
    m_grid->addEntry(position);
}

// The position is in viewport coordinates, as both rowAt and the mapping to the screen below
// expect. Below the last row rowAt gives -1 and no menu opens.
void BlacklistsUnsubscriberAndComplaintTableViewController::openContextMenu(const QPoint& position)
{
    const int row = rowAt(position.y());
    if (row < 0)
        return;
    // The menu's deletions work on the selection, so a row outside it is selected first; a click
    // inside it leaves the selection as it is.
    if (!selectedRowIndexes().contains(row))
        selectRowIndexes({row}, false);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("gridContextMenu"));
    menu.addAction(Strings::text(m_grid->isUnsuscriberTableView() ? QStringLiteral("UcBlacklistEntries_AddUnsubscriber")
                                                                  : QStringLiteral("UcBlacklistEntries_AddComplaint")),
                   this, [this] { addNewRecipient(); });
    menu.addSeparator();
    menu.addAction(Strings::text(QStringLiteral("UcBlacklistEntries_DataGridRemoveSelection")), this,
                   [this] { deleteSelection(); });
    menu.addAction(Strings::text(QStringLiteral("UcBlacklistEntries_DataGridRemoveExceptSelection")), this,
                   [this] { deleteAllExceptSelection(); });
    MenuCloseRule::follow(&menu, viewport(), MenuCloseRule::Anchor::Place);
    // Returns only once the menu has closed, which is why the menu can live on the stack and its
    // closing rule is set up before.
    menu.exec(viewport()->mapToGlobal(position));
}

void BlacklistsUnsubscriberAndComplaintTableViewController::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() &&
        index.column() == BlacklistEntriesGridModel::DeleteColumn) {
        // The press ends here and does not reach the base class, so asking to delete a row leaves
        // the selection unchanged.
        deleteRow(index.row());
        return;
    }
    QV_SlaveTableView::mousePressEvent(event);
}

void BlacklistsUnsubscriberAndComplaintTableViewController::contextMenuEvent(QContextMenuEvent* event)
{
    // A scroll area passes on its viewport's context menu events, so this position already is in
    // viewport coordinates.
    openContextMenu(event->pos());
}
