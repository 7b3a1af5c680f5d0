/*
 * Shows one contacts grid and turns header, mouse and menu gestures into calls on its
 * ListsListTableModel, whose signals then bring the view up to date. Column order and widths
 * belong to the model: the view applies them to the header and stores back what the user or a fit
 * changed. m_syncing marks the view's own width changes, so that the header's signals do not send
 * them back halfway. Rows on screen are noted before a removal or layout change and scrolled back
 * to afterwards. Editing by the user is off while contacts are being moved or filtered.
 */
#include "ListsListTableView.h"

#include "ListsListTableCellDelegate.h"
#include "ListsListTableFilter.h"
#include "core/Strings.h"
#include "lists/ListContactEntity.h"
#include "ui/kit/MenuCloseRule.h"
#include "ui/widgets/ZKTableHeaderView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace ListsListCellGeometry {

// A strip 15 pixels wide around the middle of the cell, as high as the cell: for a cell at x 100,
// 60 wide, it covers 123 to 137. mousePressEvent tests clicks against it.
QRect deleteButton(const QRect& cell)
{
    return {cell.x() + cell.width() / 2 - 7, cell.y(), 15, cell.height()};
}

// Pairs with includeDeleteButton in the same cell: in a cell at x 0, 60 wide, this one covers 5 to
// 19 and the other 40 to 54. The two must not overlap, as mousePressEvent tests this one first.
QRect includeButton(const QRect& cell)
{
    return {cell.x() + cell.width() / 2 - 25, cell.y(), 15, cell.height()};
}

QRect includeDeleteButton(const QRect& cell)
{
    return {cell.x() + cell.width() / 2 + 10, cell.y(), 15, cell.height()};
}

QRect kindButton(const QRect& cell)
{
    return deleteButton(cell);
}

// States other than these three have no image and give an empty name.
QString kindImage(int state)
{
    switch (state) {
    case ListContactEntity::Duplicate:
        return QStringLiteral("exclu-doublon");
    case ListContactEntity::IncorrectSyntax:
        return QStringLiteral("exclu-syntaxe");
    case ListContactEntity::BadDomain:
        return QStringLiteral("exclu-domaine");
    default:
        return QString();
    }
}

} // namespace ListsListCellGeometry

ListsListTableView::ListsListTableView(ListsListTableModel* model, QWidget* parent)
    : QV_SlaveTableView(parent)
    , m_grid(model)
    , m_filter(new ListsListTableFilter(model))
{
    setObjectName(model->isIncludeGrid() ? QStringLiteral("listsIncludeGrid") : QStringLiteral("listsExcludeGrid"));
    // The parent the model had is put back after setTableModel, so that its lifetime stays with
    // its owner and not with this view.
    QObject* owner = model->parent();
    setTableModel(model);
    model->setParent(owner);
    setItemDelegate(new ListsListTableCellDelegate(this));
    setPressDelegate(this);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One height for every row: a million rows cost nothing to lay out.
    verticalHeader()->setDefaultSectionSize(30);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumHeight(28);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (m_syncing)
            return;
        // The model owns the order: the header goes back and the model moves the column.
        {
            // Moving the section back would emit sectionMoved again and enter this handler a
            // second time. With the header back in place, visual and logical positions agree,
            // which lets the other handlers use a section's logical index as the model's column
            // position.
            const QSignalBlocker blocker(horizontalHeader());
            horizontalHeader()->moveSection(to, from);
        }
        m_grid->moveColumnByUser(from, to);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int width) {
        if (!m_syncing)
            m_grid->setColumnWidth(logical, width);
    });
    connect(this, &QV_SlaveTableView::orderRequested, this,
            [this](int column, bool ascending) { m_grid->orderColumn(column, ascending); });
    connect(m_grid, &ListsListTableModel::columnsChanged, this, [this] { syncColumns(); });
    // More or fewer rows can change the number of digits the number column must hold.
    connect(m_grid, &ListsListTableModel::rowsCountChanged, this, [this] { fitIndexColumn(); });
    // Rows removed, in runs or all at once: the contact shown at the top stays there, or
    // the next one shown that stays.
    connect(m_grid, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { noteShownRows(); });
    connect(m_grid, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { noteShownRows(); });
    connect(m_grid, &QAbstractItemModel::rowsRemoved, this, [this] { showNotedRows(); });
    connect(m_grid, &QAbstractItemModel::layoutChanged, this, [this] { showNotedRows(); });
    connect(m_grid, &ListsListTableModel::contactAdded, this, [this](int row) {
        scrollRowToVisible(row);
        applySelection({row}, false);
        setEditableEmailRow(row);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_delegate)
            m_delegate->updateSelectionButton(this);
    });
    // A filter that hides selected contacts takes their selection with it, and the
    // selection model says nothing of a selection lost with its rows.
    const auto selectionMayHaveGone = [this] {
        if (m_delegate)
            m_delegate->updateSelectionButton(this);
    };
    connect(m_grid, &QAbstractItemModel::modelReset, this, selectionMayHaveGone);
    connect(m_grid, &QAbstractItemModel::layoutChanged, this, selectionMayHaveGone);
    connect(m_grid, &QAbstractItemModel::rowsRemoved, this, selectionMayHaveGone);
    // Contacts are read by the filter meanwhile: no edit starts.
    connect(m_filter, &ListsListTableFilter::filteringChanged, this, [this] { updateEditTriggers(); });
    // The connections above only catch later changes, so the columns the model already has are
    // applied here.
    syncColumns();
}

ListsListTableView::~ListsListTableView() = default;

void ListsListTableView::setMoving(bool moving)
{
    m_moving = moving;
    updateEditTriggers();
}

// Worked out from both states each time, so the end of a filter does not allow editing while a
// move still runs, nor the reverse. An editor already open is not closed by this; commitCellEditor
// does that.
void ListsListTableView::updateEditTriggers()
{
    setEditTriggers(m_moving || m_filter->isFiltering()
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

// Keeps persistent indexes, which Qt updates as rows are removed and makes invalid for rows that
// go. It must therefore run on the "about to" signals, while the old rows are still there. During
// a layout change the model itself has to remap them.
void ListsListTableView::noteShownRows()
{
    m_shownBeforeRemoval.clear();
    const int top = rowAt(0);
    if (top < 0)
        return;
    int bottom = rowAt(viewport()->height() - 1);
    // rowAt gives -1 below the last row: with 5 rows of 30 pixels in a viewport 400 high, the
    // bottom becomes row 4.
    if (bottom < 0)
        bottom = m_grid->rowCount() - 1;
    for (int row = top; row <= bottom; ++row)
        m_shownBeforeRemoval.append(QPersistentModelIndex(m_grid->index(row, 0)));
}

void ListsListTableView::showNotedRows()
{
    // Taking the list empties the member, so a note serves one change only.
    const QList<QPersistentModelIndex> shown = std::exchange(m_shownBeforeRemoval, {});
    const auto kept =
        std::find_if(shown.cbegin(), shown.cend(), [](const QPersistentModelIndex& index) { return index.isValid(); });
    // If rows 10 to 20 were on screen and 10 and 11 went, the contact of old row 12 is shown at
    // the top. If none of them stays, the scroll position is left alone.
    if (kept == shown.cend())
        return;
    // The view delays its layout after a change; scrolling before it is done would use the old
    // geometry.
    executeDelayedItemsLayout();
    // scrollTo also brings the index's column into view, so the column at the left edge is passed:
    // column 0 would send a grid scrolled sideways back to its start.
    scrollTo(m_grid->index(kept->row(), std::max(0, columnAt(0))), QAbstractItemView::PositionAtTop);
}

void ListsListTableView::syncColumns()
{
    m_syncing = true;
    const auto columns = m_grid->columns();
    if (ZKTableHeaderView* header = tableHeader()) {
        header->resetHeaderCells(QStringLiteral("   %1"));
        for (int i = 0; i < columns.size(); ++i)
            header->headerCell(i)->setCouldSort(columns[i].sortable);
    }
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, m_grid->columnWidth(i));
    // Cleared before fitIndexColumn, which sets and clears the flag itself and must store its own
    // widths.
    m_syncing = false;
    fitIndexColumn();
}

// Sizes the number column for the row count and takes the difference from the address column, so
// the total width stays the same unless the address reaches its minimum of 20. If the count needs
// 66 pixels where the column had 40, an address of 200 becomes 174.
void ListsListTableView::fitIndexColumn()
{
    const int numbers = m_grid->columnIndex(ListsListTableModel::indexRowColumn());
    const int email = m_grid->columnIndex(ListsListTableModel::emailColumn());
    if (numbers < 0)
        return;
    const int width = std::max(40, fontMetrics().horizontalAdvance(QString::number(numberOfRows())) + 10);
    const int difference = width - columnWidth(numbers);
    if (difference == 0)
        return;
    m_syncing = true;
    setColumnWidth(numbers, width);
    if (email >= 0)
        setColumnWidth(email, std::max(20, columnWidth(email) - difference));
    m_syncing = false;
    // The flag kept sectionResized from storing these widths, so they are stored here.
    m_grid->setColumnWidth(numbers, width);
    if (email >= 0)
        m_grid->setColumnWidth(email, columnWidth(email));
}

int ListsListTableView::widthForColumnID(const QString& identifier) const
{
    // Only the rows on screen are measured, never the whole list.
    const auto [first, count] = visibleRows();
    int widest = 0;
    for (int row = first; row < first + count && row < m_grid->rowCount(); ++row) {
        const auto contact = m_grid->contactAt(row);
        if (contact) {
            widest = std::max(
                widest, fontMetrics().horizontalAdvance(ListsListTableModel::cellSearchText(*contact, identifier)));
        }
    }
    // Never under 100: a widest text of 180 gives 210, one of 50 gives 100. Texts come from
    // cellSearchText, so a column that is not searchable also gets 100.
    return count == 0 ? 100 : std::max(100, widest + 30);
}

// Fits the address and field columns to their header and visible texts, replacing the widths they
// had; the number, cause and button columns keep theirs. Room left over goes to the last fitted
// column: with 700 used out of 900, it gains 200. When the columns are wider than the viewport,
// none is shrunk.
void ListsListTableView::updateWidthColumns()
{
    const auto columns = m_grid->columns();
    int total = 0;
    int lastFitted = -1;
    m_syncing = true;
    for (int i = 0; i < columns.size(); ++i) {
        const QString& id = columns[i].identifier;
        const bool fitted = id != ListsListTableModel::indexRowColumn() && id != ListsListTableModel::deleteColumn() &&
                            id != ListsListTableModel::includeDeleteColumn() && id != ListsListTableModel::kindColumn();
        if (fitted) {
            // The three spaces match the caption format given to the header cells in syncColumns.
            const int header =
                horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("   ") + columns[i].title) + 20;
            setColumnWidth(i, std::max(widthForColumnID(id), header));
            lastFitted = i;
        }
        total += columnWidth(i);
    }
    const int room = viewport()->width() - total;
    if (room > 0 && lastFitted >= 0)
        setColumnWidth(lastFitted, columnWidth(lastFitted) + room);
    m_syncing = false;
    for (int i = 0; i < columns.size(); ++i)
        m_grid->setColumnWidth(i, columnWidth(i));
}

void ListsListTableView::resizeEvent(QResizeEvent* event)
{
    QV_SlaveTableView::resizeEvent(event);
    // The columns fill the grid again once laid out at its new width.
    if (event->size().width() != event->oldSize().width())
        QMetaObject::invokeMethod(
            this, [this] { updateWidthColumns(); }, Qt::QueuedConnection);
}

// The new row goes after the last selected one, or at the end. The model then emits contactAdded,
// whose handler scrolls to the row, selects it and calls setEditableEmailRow.
void ListsListTableView::addNewContact()
{
    const QList<int> selected = selectedRowIndexes();
    m_grid->addNewContact(selected.isEmpty() ? -1 : selected.last());
}

// Removes without asking, unlike the delete button of a row, which goes through m_delegate.
void ListsListTableView::deleteSelection()
{
    const QList<int> rows = selectedRowIndexes();
    if (rows.isEmpty())
        return;
    m_grid->deleteRows(rows);
    clearSelection();
}

// The selection is reversed for good, not just read the other way round. buildMenu selects the
// clicked row beforehand, so a row is kept when this comes from the menu.
void ListsListTableView::deleteAllExceptSelection()
{
    reverseSelection();
    deleteSelection();
}

void ListsListTableView::includeSelection()
{
    const QList<int> rows = selectedRowIndexes();
    if (rows.isEmpty())
        return;
    m_grid->reincludeRows(rows);
    clearSelection();
}

void ListsListTableView::includeExceptSelection()
{
    reverseSelection();
    includeSelection();
}

// Acts on a single selected row and asks first; with none or several selected, nothing happens.
void ListsListTableView::deleteRecipientFromTableView(ZKTableView*)
{
    const QList<int> rows = selectedRowIndexes();
    if (rows.size() == 1 && m_delegate)
        m_delegate->confirmDeleteContact(this, m_grid->contactAt(rows.first()));
}

QMenu* ListsListTableView::buildMenu(const QPoint& position)
{
    const int row = rowAt(position.y());
    if (row < 0)
        return nullptr;
    // A click inside the selection keeps it, so the menu acts on all its rows; a click elsewhere
    // replaces it with that row.
    if (!selectedRowIndexes().contains(row))
        applySelection({row}, false);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Grid Contacts List"));
    menu->setTitle(QStringLiteral("Grid Contacts List"));
    // The key both looks up the caption and names the action, so the name does not depend on the
    // language.
    const auto item = [&](const char* key, auto action) {
        QAction* added = menu->addAction(Strings::text(QString::fromLatin1(key)), this, action);
        added->setObjectName(QString::fromLatin1(key));
    };
    if (m_grid->isIncludeGrid()) {
        item("UcListContacts_AddContact", [this] { addNewContact(); });
        menu->addSeparator();
        item("UcListContacts_DataGridRemoveSelection", [this] { deleteSelection(); });
        item("UcListContacts_DataGridRemoveExceptSelection", [this] { deleteAllExceptSelection(); });
    } else {
        item("UcListContacts_DataGridIncludeSelection", [this] { includeSelection(); });
        item("UcListContacts_DataGridIncludeExceptSelection", [this] { includeExceptSelection(); });
        menu->addSeparator();
        item("UcListContacts_DataGridRemoveSelection", [this] { deleteSelection(); });
    }
    return menu;
}

void ListsListTableView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = buildMenu(event->pos());
    if (!menu)
        return;
    MenuCloseRule::follow(menu, viewport(), MenuCloseRule::Anchor::Place);
    menu->exec(viewport()->mapToGlobal(event->pos()));
    // The menu is a child of the view, so without this each right click would leave one behind
    // until the view goes.
    menu->deleteLater();
}

// A press on a button returns before the base class sees it, so it neither changes the selection
// nor starts an edit. A press beside the buttons, even in their cell, is handled as an ordinary
// one.
void ListsListTableView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    if (event->button() == Qt::LeftButton && index.isValid()) {
        const QString id = m_grid->columnIdentifierAt(index.column());
        const QRect cell = visualRect(index);
        const auto contact = m_grid->contactAt(index.row());
        // The modifiers are compared exactly: Control with Shift selects the row alone.
        if (id == ListsListTableModel::indexRowColumn()) {
            // The number button: the row alone, or added with the Control key.
            applySelection({index.row()}, event->modifiers() == Qt::ControlModifier);
            return;
        }
        if (id == ListsListTableModel::deleteColumn() && ListsListCellGeometry::deleteButton(cell).contains(point)) {
            if (m_delegate)
                m_delegate->confirmDeleteContact(this, contact);
            return;
        }
        // Including acts at once, whereas deleting goes through the delegate's confirmation.
        if (id == ListsListTableModel::includeDeleteColumn()) {
            if (ListsListCellGeometry::includeButton(cell).contains(point)) {
                m_grid->reincludeContacts({contact});
                return;
            }
            if (ListsListCellGeometry::includeDeleteButton(cell).contains(point)) {
                if (m_delegate)
                    m_delegate->confirmDeleteContact(this, contact);
                return;
            }
        }
    }
    QV_SlaveTableView::mousePressEvent(event);
}

// Found by object name, which must match the one given to the editor when it is created; null when
// no cell is being edited.
QLineEdit* ListsListTableView::cellEditor() const
{
    return findChild<QLineEdit*>(QStringLiteral("contactCellEditor"));
}

void ListsListTableView::showResearchPosition()
{
    if (!m_grid->research().isEmpty())
        scrollRowToVisible(m_grid->indexRowSearch());
}

void ListsListTableView::commitCellEditor()
{
    QLineEdit* editor = cellEditor();
    if (!editor)
        return;
    // The text must be committed before the editor closes, as closing alone would drop it. NoHint
    // keeps the view from opening an editor on a neighbouring cell.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}
