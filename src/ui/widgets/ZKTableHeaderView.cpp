#include "ui/widgets/ZKTableHeaderView.h"

#include "ui/kit/ImageButtonCells.h"
#include "ui/widgets/SelectAllButton.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Tells a header delegate which way a column now orders the table.
template <class Delegate> void tellOrder(Delegate* delegate, int column, bool ascending)
{
    if (!delegate)
        return;
    if (ascending)
        delegate->orderAscendantColumn(column);
    else
        delegate->orderDescendantColumn(column);
}

} // namespace

SelectAllButton::SelectAllButton(QWidget* parent)
    : Button(parent)
{
    setCell(std::make_unique<SelectAllButtonCell>());
    setBordered(false);
}

// Base header

ZKTableHeaderView::ZKTableHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumHeight(ZKTableHeaderCell::kHeight);
    setMaximumHeight(ZKTableHeaderCell::kHeight);
}

QSize ZKTableHeaderView::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), ZKTableHeaderCell::kHeight);
}

void ZKTableHeaderView::syncCells()
{
    const int count = this->count();
    while (m_cells.size() < count) {
        ZKTableHeaderCell cell;
        if (model())
            cell.setTitle(model()->headerData(int(m_cells.size()), Qt::Horizontal, Qt::DisplayRole).toString());
        m_cells.append(cell);
    }
    if (m_cells.size() > count)
        m_cells.resize(count);
}

ZKTableHeaderCell* ZKTableHeaderView::headerCell(int logicalIndex)
{
    syncCells();
    return logicalIndex >= 0 && logicalIndex < m_cells.size() ? &m_cells[logicalIndex] : nullptr;
}

const ZKTableHeaderCell* ZKTableHeaderView::headerCell(int logicalIndex) const
{
    return const_cast<ZKTableHeaderView*>(this)->headerCell(logicalIndex);
}

void ZKTableHeaderView::resetHeaderCells(const QString& titleFormat)
{
    m_cells.clear();
    for (int i = 0; i < count(); ++i) {
        ZKTableHeaderCell cell;
        if (model())
            cell.setTitle(titleFormat.arg(model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString()));
        m_cells.append(cell);
    }
    viewport()->update();
}

void ZKTableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (const ZKTableHeaderCell* cell = headerCell(logicalIndex)) {
        painter->save();
        cell->drawWithFrame(*painter, QRectF(rect.x(), 0, rect.width(), ZKTableHeaderCell::kHeight));
        painter->restore();
    }
}

bool ZKTableHeaderView::orderColumn(int column, int firstOther, int lastOther)
{
    const bool ascending = headerCell(column)->setOrder(true);
    for (int other = firstOther; other <= lastOther; ++other) {
        if (other != column)
            headerCell(other)->setOrder(false);
    }
    viewport()->update();
    return ascending;
}

// Master header

QV_MasterTableHeaderView::QV_MasterTableHeaderView(QWidget* parent)
    : ZKTableHeaderView(parent)
{
}

void QV_MasterTableHeaderView::removeOrderArrow()
{
    for (int i = 0; i < count(); ++i)
        headerCell(i)->setOrder(false);
    viewport()->update();
}

void QV_MasterTableHeaderView::mousePressEvent(QMouseEvent* event)
{
    const int column = logicalIndexAt(event->position().toPoint());
    // A column that may not order the table is left alone.
    if (column >= 0 && column < count() && headerCell(column)->couldSort()) {
        tellOrder(m_delegate, column, orderColumn(column, 0, count() - 1));
    }
    QHeaderView::mousePressEvent(event);
}

// Detail header

QV_SlaveTableHeaderView::QV_SlaveTableHeaderView(QWidget* parent)
    : ZKTableHeaderView(parent)
{
    setCursor(Qt::PointingHandCursor);
    connect(this, &QHeaderView::sectionResized, this, &QV_SlaveTableHeaderView::layoutSelectAllButton);
    connect(this, &QHeaderView::geometriesChanged, this, &QV_SlaveTableHeaderView::layoutSelectAllButton);
    connect(this, &QHeaderView::sectionMoved, this, &QV_SlaveTableHeaderView::layoutSelectAllButton);
}

void QV_SlaveTableHeaderView::layoutSelectAllButton()
{
    if (count() == 0 || !model())
        return;
    const int first = logicalIndex(0);
    if (model()->headerData(first, Qt::Horizontal, Qt::UserRole).toString() != QLatin1String("IndexRowColumn"))
        return;
    const int width = sectionSize(first);
    if (!m_selectAllButton) {
        m_selectAllButton = new SelectAllButton(this);
        m_selectAllButton->setTarget(this, "ActionSelectAll");
    }
    // One point narrower than the column, clear of its right border.
    m_selectAllButton->setGeometry(sectionViewportPosition(first), 1, std::max(0, width - 1), 27);
    followRows();
    m_selectAllButton->show();
}

void QV_SlaveTableHeaderView::setModel(QAbstractItemModel* model)
{
    QAbstractItemModel* old = this->model();
    if (model == old)
        return;
    const auto follow = [this](QAbstractItemModel* rows, bool on) {
        const auto one = [this, rows, on](auto changed) {
            if (on)
                connect(rows, changed, this, &QV_SlaveTableHeaderView::followRows);
            else
                disconnect(rows, changed, this, &QV_SlaveTableHeaderView::followRows);
        };
        one(&QAbstractItemModel::rowsInserted);
        one(&QAbstractItemModel::rowsRemoved);
        one(&QAbstractItemModel::modelReset);
        one(&QAbstractItemModel::layoutChanged);
    };
    if (old)
        follow(old, false);
    ZKTableHeaderView::setModel(model);
    if (model)
        follow(model, true);
    followRows();
}

void QV_SlaveTableHeaderView::followRows()
{
    if (m_selectAllButton)
        m_selectAllButton->setEnabled(model() && model()->rowCount() > 0);
}

void QV_SlaveTableHeaderView::resizeEvent(QResizeEvent* event)
{
    ZKTableHeaderView::resizeEvent(event);
    layoutSelectAllButton();
}

void QV_SlaveTableHeaderView::ActionSelectAll()
{
    if (m_delegate)
        m_delegate->selectAll();
}

void QV_SlaveTableHeaderView::removeOrderArrow()
{
    for (int i = 1; i <= count() - 2; ++i)
        headerCell(i)->setOrder(false);
    viewport()->update();
    m_orderArrowRemoved = true;
    unsetCursor();
}

void QV_SlaveTableHeaderView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int column = logicalIndexAt(point);
    if (column <= 0 || column == count() - 1) {
        event->accept();
        return;
    }
    const int x = sectionViewportPosition(column);
    const int width = sectionSize(column);
    if (point.x() > x + 2 && point.x() < x + width - 2 && headerCell(column)->couldSort()) {
        tellOrder(m_delegate, column, orderColumn(column, 1, count() - 2));
    }
    QHeaderView::mousePressEvent(event);
}
