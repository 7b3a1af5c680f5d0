/*
 * Paints the cells of the routed sends table in layers, first the background chosen by row parity,
 * then the line on the right, then the shortened text.
 */
#include "RoutedSendCell.h"

#include "RoutedSendTableController.h"

#include <QPainter>

QColor RoutedSendCell::background(int row)
{
    return row % 2 == 0 ? QColor::fromRgbF(1.0, 1.0, 1.0) : QColor(227, 227, 227);
}

QColor RoutedSendCell::separator()
{
    return QColor(205, 205, 205);
}

QColor RoutedSendCell::textColor()
{
    return QColor(94, 94, 94);
}

void RoutedSendCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view uses one painter for many cells, so the pen and font set here are put back at the
    // end.
    painter->save();
    const QRect cell = option.rect;
    painter->fillRect(cell, background(index.row()));
    painter->setPen(separator());
    painter->drawLine(cell.topRight(), cell.bottomRight());
    QFont font = option.font;
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(textColor());
    // A cell 200 wide leaves 180 for the text, and the text is shortened to that same width.
    const QRect text = cell.adjusted(15, 0, -5, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    painter->restore();
}

QSize RoutedSendCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The width stays the one the base class computes.
    size.setHeight(RoutedSendTableController::RowHeight);
    return size;
}
