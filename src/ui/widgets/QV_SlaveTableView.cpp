/*
 * Sets up a detail table and a master table, each with its own header class and a cell delegate.
 * The detail table refreshes rows near the visible part, opens an e-mail cell for editing after a
 * delay, passes sort requests on as signals and tracks the row under the mouse. Hover state is
 * shared by the mouse, wheel and leave handlers, and changes go through setMouseOverRow so that
 * the old and new rows are repainted. The master table sizes its name column from the width the
 * others leave.
 */
#include "ui/widgets/QV_SlaveTableView.h"

#include "ui/widgets/TableCells.h"
#include "ui/widgets/ZKTableModel.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

// Detail table

QV_SlaveTableView::QV_SlaveTableView(QWidget* parent)
    : ZKTableView(parent)
{
    auto* header = new QV_SlaveTableHeaderView(this);
    setTableHeader(header);
    header->setDelegate(this);
    setItemDelegate(new TableCellDelegate(this, false));
    // Without tracking, Qt sends move events only while a button is held, and the hover row would
    // not follow the mouse.
    viewport()->setMouseTracking(true);
}

QV_SlaveTableHeaderView* QV_SlaveTableView::slaveHeader() const
{
    // Gives null when the installed header is of another class, so callers test the result.
    return qobject_cast<QV_SlaveTableHeaderView*>(horizontalHeader());
}

// Announces changed data for the visible rows and 100 on either side, and returns the range with
// its end excluded. With 1000 rows, first visible 50 and 20 in view, it reports rows 0 to 169 and
// returns {0, 170}.
std::pair<int, int> QV_SlaveTableView::reloadDataVisibleRows()
{
    // A widget's call: main thread only, like the rest of the table.
    const auto [firstVisible, count] = visibleRows();
    const int first = std::max(0, firstVisible - 100);
    const int end = std::min(firstVisible + count + 100, numberOfRows());
    if (first < end)
        tableModel()->rowRangeChanged(first, end - 1);
    // Keeps the end from falling below the start when there are no rows to report.
    return {first, std::max(first, end)};
}

// Repaints without telling the model that data changed. With first visible 10, 20 in view and
// enough rows, rows 7 to 33 are redrawn and {7, 34} is returned.
std::pair<int, int> QV_SlaveTableView::redrawVivisbleCell()
{
    if (numberOfRows() == 0)
        return {0, 0};
    const auto [firstVisible, count] = visibleRows();
    const int first = std::max(0, firstVisible - 3);
    const int end = std::min(firstVisible + count + 4, numberOfRows());
    for (int row = first; row < end; ++row)
        updateRow(row);
    return {first, std::max(first, end)};
}

void QV_SlaveTableView::reloadDataRowIndexes(const QList<int>& rows)
{
    reloadDataForRowIndexes(rows, allColumnIndexes());
}

void QV_SlaveTableView::setEditableEmailRow(int row)
{
    if (columnWithIdentifier(QStringLiteral("EmailColumn")) < 0)
        return;
    // Passing this as context drops the call if the table is destroyed within the 300 ms. The
    // column is looked up again afterwards, as the columns may have changed meanwhile.
    QTimer::singleShot(300, this, [this, row] { setEditableEmailRowNumber(row); });
}

void QV_SlaveTableView::setEditableEmailRowNumber(int row)
{
    const int column = columnWithIdentifier(QStringLiteral("EmailColumn"));
    if (column < 0)
        return;
    if (row < numberOfRows()) {
        unselectAll();
        const QModelIndex index = tableModel()->index(row, column);
        setCurrentIndex(index);
        edit(index);
        applySelection({row}, false);
    }
    scrollRowToVisible(row);
}

void QV_SlaveTableView::removeOrderArrow()
{
    if (QV_SlaveTableHeaderView* header = slaveHeader())
        header->removeOrderArrow();
}

// The table sorts nothing itself: the header's request becomes a signal, with true for ascending.
void QV_SlaveTableView::orderAscendantColumn(int column)
{
    emit orderRequested(column, true);
}

void QV_SlaveTableView::orderDescendantColumn(int column)
{
    emit orderRequested(column, false);
}

void QV_SlaveTableView::selectAll()
{
    ZKTableView::selectAll();
}

// Rows outside the table, including the -1 that stands for no hover, are ignored, so
// setMouseOverRow can pass both rows unchecked.
void QV_SlaveTableView::updateRow(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void QV_SlaveTableView::setMouseOverRow(int row)
{
    // Mouse moves within one row stop here and cause no repaint.
    if (row == m_currentRowMouseOver)
        return;
    const int previous = m_currentRowMouseOver;
    m_currentRowMouseOver = row;
    updateRow(previous);
    updateRow(row);
}

void QV_SlaveTableView::mouseMoveEvent(QMouseEvent* event)
{
    ZKTableView::mouseMoveEvent(event);
    if (m_isScrolling) {
        // Rows slide under a still pointer while the list coasts, so no row is marked until a
        // wheel event of another phase ends this state.
        setMouseOverRow(-1);
        return;
    }
    const int row = rowAt(event->position().toPoint().y());
    // Below the last row rowAt gives -1, which clears the mark.
    setMouseOverRow(row >= 0 && row < numberOfRows() ? row : -1);
}

bool QV_SlaveTableView::viewportEvent(QEvent* event)
{
    // Leave events of the scrolled area arrive here, at the viewport; without this the last row
    // would stay marked.
    if (event->type() == QEvent::Leave)
        setMouseOverRow(-1);
    return ZKTableView::viewportEvent(event);
}

void QV_SlaveTableView::wheelEvent(QWheelEvent* event)
{
    ZKTableView::wheelEvent(event);
    // Coasting after the fingers left the pad.
    m_isScrolling = event->phase() == Qt::ScrollMomentum;
}

// Master table

QV_MasterTableView::QV_MasterTableView(QWidget* parent)
    : ZKTableView(parent)
{
    setTableHeader(new QV_MasterTableHeaderView(this));
    setItemDelegate(new TableCellDelegate(this, true));
    // The user selects nothing; the selection operations still work from code.
    setSelectionMode(QAbstractItemView::NoSelection);
}

QV_MasterTableHeaderView* QV_MasterTableView::masterHeader() const
{
    return qobject_cast<QV_MasterTableHeaderView*>(horizontalHeader());
}

void QV_MasterTableView::customizeHeaders()
{
    const QList<TarvonelTableColumn> columns = tableModel()->columns();
    const auto widthOf = [&](const QString& identifier) {
        const int column = columnWithIdentifier(identifier);
        // A column that is not in the table takes no width from the name column.
        return column < 0 ? 0 : columnWidth(column);
    };
    const int nameWidth = width() - widthOf(QStringLiteral("StockageColumn")) -
                          widthOf(QStringLiteral("EmailsColumn")) - widthOf(QStringLiteral("LastModificationColumn"));
    ZKTableHeaderView* header = tableHeader();
    header->resetHeaderCells(QStringLiteral("   %1"));
    for (int column = 0; column < columns.size(); ++column) {
        header->headerCell(column)->setCouldSort(columns[column].sortable);
        if (columns[column].identifier == QLatin1String("NameColumn")) {
            // In a table 800 wide whose other columns take 100, 80 and 120, the name column gets
            // 500, held within its own limits. std::clamp needs the minimum not to exceed the
            // maximum.
            setColumnWidth(column, std::clamp(nameWidth, columns[column].minWidth, columns[column].maxWidth));
        } else {
            // The user cannot drag these columns, so the widths subtracted above are not changed
            // by hand.
            header->setSectionResizeMode(column, QHeaderView::Fixed);
        }
    }
}
