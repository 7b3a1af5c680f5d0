/*
 * Draws the look of list-table cells in two ways that share the colour and border functions of
 * TableCellLook. Cells that hold widgets fill their own background from stored flags and keep a
 * translucent child widget above their content. Plain cells go through the delegate, which works
 * out the same flags from the row, the selection state and the table, then draws the text itself.
 * A colour change in the shared functions therefore reaches both kinds of cell.
 */
#include "ui/widgets/TableCells.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/KitFonts.h"
#include "ui/widgets/QV_SlaveTableView.h"
#include "ui/widgets/ZKTableModel.h"

#include <QChildEvent>
#include <QPainter>

namespace TableCellLook {

// Selection is tested first, then the mouse, so pair counts only when the row is neither selected
// nor under the mouse.
QColor backgroundColor(bool selected, bool mouseOver, bool pair)
{
    if (selected)
        return mouseOver ? ColorSystem::orangeCorpColor() : ColorSystem::greyGridSelectColor();
    if (mouseOver)
        return ColorSystem::greyGridMouseOverColor();
    return pair ? QColor(Qt::white) : QColor::fromRgbF(0.959f, 0.959f, 0.959f);
}

// The background tests come before the selection test, so a yellow or brown text background
// decides alone. An invalid colour, as from a cell with no background role, matches neither and
// leaves the choice to selected.
QColor textColor(bool selected, const QColor& textBackground)
{
    if (textBackground == QColor(Qt::yellow))
        return ColorSystem::greyColor();
    if (textBackground == QColor(153, 102, 51)) // the platform's brown
        return Qt::white;
    return selected ? QColor(Qt::white) : ColorSystem::greyColor();
}

void drawRightBorder(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setPen(QPen(QColor(0, 0, 0, 56), 1));
    // Half a point inside the edge puts the 1-point line on the last pixel column: a rectangle
    // from 0 to 100 gets its line at 99.5.
    painter.drawLine(QPointF(rect.right() - 0.5, rect.top()), QPointF(rect.right() - 0.5, rect.bottom()));
    painter.restore();
}

} // namespace TableCellLook

// Cell view

QVTableCellView::QVTableCellView(QWidget* parent)
    : QWidget(parent)
{
    m_disabledView = new QWidget(this);
    m_disabledView->setAttribute(Qt::WA_StyledBackground);
    m_disabledView->setAutoFillBackground(true);
    QPalette palette = m_disabledView->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 255, 128));
    m_disabledView->setPalette(palette);
    m_disabledView->hide();
}

void QVTableCellView::setCellEnabled(bool enabled)
{
    m_enabled = enabled;
    m_disabledView->setVisible(!enabled);
    m_disabledView->raise();
}

void QVTableCellView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TableCellLook::backgroundColor(m_selected, m_mouseOver, m_pair));
    if (m_rightBorder)
        TableCellLook::drawRightBorder(painter, QRectF(rect()));
}

void QVTableCellView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_disabledView->setGeometry(rect());
}

// The null test is needed because creating the veil in the constructor already sends this event,
// before m_disabledView is assigned.
void QVTableCellView::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // The veil stays the topmost subview.
    if (event->added() && m_disabledView && event->child() != m_disabledView)
        m_disabledView->raise();
}

// Delegate painting

TableCellDelegate::TableCellDelegate(ZKTableView* table, bool verticalGrid)
    : QStyledItemDelegate(table)
    , m_table(table)
    , m_verticalGrid(verticalGrid)
{
}

void TableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const bool selected = option.state & QStyle::State_Selected;
    const auto* slave = qobject_cast<const QV_SlaveTableView*>(m_table);
    // Only a QV_SlaveTableView reports a row under the mouse; with another table the cast gives
    // null and no hover colour is drawn.
    const bool mouseOver = slave && slave->currentRowMouseOver() == row;
    const QRectF rect(option.rect);
    painter->save();
    painter->fillRect(rect, TableCellLook::backgroundColor(selected, mouseOver, row % 2 == 1));
    const QList<TarvonelTableColumn> columns = m_table->tableModel()->columns();
    if (m_verticalGrid || (index.column() < columns.size() && columns[index.column()].rightBorder))
        TableCellLook::drawRightBorder(*painter, rect);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        // The font must be set before the text is elided, because fontMetrics() measures with the
        // painter's current font.
        painter->setFont(KitFonts::arial(13));
        painter->setPen(TableCellLook::textColor(selected, index.data(Qt::BackgroundRole).value<QColor>()));
        const QRectF textRect = rect.adjusted(5, 0, -5, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(text, Qt::ElideRight, int(textRect.width())));
    }
    painter->restore();
}
