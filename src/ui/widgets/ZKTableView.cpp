#include "ui/widgets/ZKTableView.h"

#include "core/Dispatch.h"
#include "ui/widgets/ZKTableHeaderView.h"
#include "ui/widgets/ZKTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <numeric>

namespace {

constexpr char16_t kLeftArrow = 0xF702;
constexpr char16_t kRightArrow = 0xF703;
constexpr char16_t kEnter = 0x0003;
constexpr char16_t kReturn = 0x000D;
constexpr char16_t kDelete = 0x007F;

// The key as the table reads it: the arrows, Enter, Return and Delete by their codes,
// any other key by its first character (0 when it has none).
char16_t keyCode(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        return kLeftArrow;
    case Qt::Key_Right:
        return kRightArrow;
    case Qt::Key_Enter:
        return kEnter;
    case Qt::Key_Return:
        return kReturn;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return kDelete;
    default:
        return event->text().isEmpty() ? char16_t(0) : char16_t(event->text().front().unicode());
    }
}

} // namespace

ZKTableView::ZKTableView(QWidget* parent)
    : QTableView(parent)
{
    setTableHeader(new ZKTableHeaderView(this));
    setTableModel(new ZKTableModel(this));
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, QColor(245, 245, 245));
    setPalette(palette);
}

ZKTableView::~ZKTableView() = default;

void ZKTableView::setTableModel(ZKTableModel* model)
{
    const QList<TarvonelTableColumn> columns = m_model ? m_model->columns() : QList<TarvonelTableColumn>();
    m_model = model;
    if (!model->parent())
        model->setParent(this);
    setModel(model);
    if (!columns.isEmpty() && model->columns().isEmpty())
        setColumns(columns);
}

ZKTableHeaderView* ZKTableView::tableHeader() const
{
    return qobject_cast<ZKTableHeaderView*>(horizontalHeader());
}

void ZKTableView::setTableHeader(ZKTableHeaderView* header)
{
    setHorizontalHeader(header);
    connect(header, &QHeaderView::sectionMoved, this, [this] { moveColumn(); });
}

void ZKTableView::setColumns(const QList<TarvonelTableColumn>& columns)
{
    m_model->setColumns(columns);
    ZKTableHeaderView* header = tableHeader();
    if (header)
        header->resetHeaderCells();
    for (int i = 0; i < columns.size(); ++i) {
        setColumnWidth(i, columns[i].width);
        if (header)
            header->headerCell(i)->setCouldSort(columns[i].sortable);
    }
}

int ZKTableView::columnWithIdentifier(const QString& identifier) const
{
    return m_model->columnIndex(identifier);
}

QList<QVariantMap> ZKTableView::tableContent() const
{
    return m_model->tableContent();
}

void ZKTableView::onTableThread(std::function<void(ZKTableView&)> change)
{
    // In line on the main thread; from elsewhere handed over without waiting.
    const QPointer<ZKTableView> self(this);
    runOnMainThreadAsync([self, change = std::move(change)] {
        if (self)
            change(*self);
    });
}

void ZKTableView::setTableContent(const QList<QVariantMap>& rows)
{
    onTableThread([rows](ZKTableView& table) { table.m_model->setTableContent(rows); });
}

int ZKTableView::numberOfRows() const
{
    return m_model->rowCount();
}

void ZKTableView::reloadData()
{
    onTableThread([](ZKTableView& table) { table.m_model->reload(); });
}

void ZKTableView::reloadDataForRowIndexes(const QList<int>& rows, const QList<int>& columns)
{
    onTableThread([rows, columns](ZKTableView& table) { table.m_model->rowsChanged(rows, columns); });
}

void ZKTableView::applySelection(const QList<int>& rows, bool extend)
{
    QItemSelection selection;
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    const int lastColumn = std::max(0, m_model->columnCount() - 1);
    // One range per run of consecutive rows.
    for (int i = 0; i < sorted.size();) {
        int j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] <= sorted[j] + 1)
            ++j;
        if (sorted[i] >= 0 && sorted[j] < m_model->rowCount())
            selection.select(m_model->index(sorted[i], 0), m_model->index(sorted[j], lastColumn));
        i = j + 1;
    }
    selectionModel()->select(selection, extend ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
}

void ZKTableView::selectRowIndexes(const QList<int>& rows, bool extend)
{
    onTableThread([rows, extend](ZKTableView& table) { table.applySelection(rows, extend); });
}

void ZKTableView::unselectAll()
{
    onTableThread([](ZKTableView& table) { table.applySelection({}, false); });
}

void ZKTableView::selectAll()
{
    onTableThread([](ZKTableView& table) {
        QList<int> rows(table.numberOfRows());
        std::iota(rows.begin(), rows.end(), 0);
        table.applySelection(rows, false);
    });
}

void ZKTableView::selectVisibleRows()
{
    onTableThread([](ZKTableView& table) {
        const auto [first, count] = table.visibleRows();
        QList<int> rows;
        for (int row = first; row < first + count; ++row)
            rows.append(row);
        table.applySelection(rows, false);
    });
}

void ZKTableView::reverseSelection()
{
    onTableThread([](ZKTableView& table) {
        const QList<int> selected = table.selectedRowIndexes();
        QList<int> rows;
        for (int row = 0; row < table.numberOfRows(); ++row) {
            if (!selected.contains(row))
                rows.append(row);
        }
        table.applySelection(rows, false);
    });
}

void ZKTableView::scrollRowToVisible(int row)
{
    onTableThread([row](ZKTableView& table) {
        if (row >= 0 && row < table.numberOfRows())
            table.scrollTo(table.m_model->index(row, 0));
    });
}

void ZKTableView::removeRowsAtIndexes(const QList<int>& rows)
{
    onTableThread([rows](ZKTableView& table) { table.m_model->removeRowIndexes(rows); });
}

void ZKTableView::insertRowsAtIndexes(int row, const QList<QVariantMap>& rows)
{
    onTableThread([row, rows](ZKTableView& table) { table.m_model->insertRowObjects(row, rows); });
}

QList<int> ZKTableView::selectedRowIndexes() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::pair<int, int> ZKTableView::visibleRows() const
{
    const int count = numberOfRows();
    if (count == 0 || !isVisible())
        return {0, 0};
    const int first = std::max(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = count - 1;
    return {first, last - first + 1};
}

QList<int> ZKTableView::allColumnIndexes() const
{
    QList<int> columns(m_model->columnCount());
    std::iota(columns.begin(), columns.end(), 0);
    return columns;
}

bool ZKTableView::performKeyPressFromKeyDown(QKeyEvent* event)
{
    const char16_t key = keyCode(event);
    if (key == 0)
        return false;
    ZKPressTableViewDelegate* delegate = m_pressDelegate;
    if (delegate)
        delegate->performKeyPressFromKeyDown(key);
    switch (key) {
    case kLeftArrow:
        return delegate && delegate->goLeftFromTableView(this);
    case kRightArrow:
        return delegate && delegate->goRightFromTableView(this);
    case kEnter:
    case kReturn: {
        if (delegate && delegate->preventEnterEditingTableView(this))
            return false;
        const QList<int> selected = selectedRowIndexes();
        if (selected.isEmpty()) {
            QApplication::beep();
            return true;
        }
        for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
            const int column = horizontalHeader()->logicalIndex(visual);
            const QModelIndex index = m_model->index(selected.first(), column);
            if (m_model->flags(index) & Qt::ItemIsEditable) {
                setCurrentIndex(index);
                edit(index, QAbstractItemView::AllEditTriggers, event);
                return true;
            }
        }
        return false;
    }
    case kDelete: {
        if (!delegate || !delegate->answersDeleteSelection())
            return false;
        const QList<int> selected = selectedRowIndexes();
        if (selected.isEmpty())
            QApplication::beep();
        else if (selected.size() == 1)
            delegate->deleteRecipientFromTableView(this);
        else
            delegate->deleteSelectionFromTableView(this);
        return true;
    }
    default:
        return false;
    }
}

void ZKTableView::keyPressEvent(QKeyEvent* event)
{
    if (performKeyPressFromKeyDown(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
