#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// The cells of the routed sends table: even rows (0, 2, …) on white, odd rows on light
// grey, a one-point line along each cell's right edge, the text in 13-point dark grey,
// left-aligned and vertically centred with a 15-point margin.
class RoutedSendCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The background of a row: white for a "pair" (even) row, light grey otherwise.
    static QColor background(int row);
    static QColor separator();
    static QColor textColor();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
