#pragma once

#include "ui/kit/KitProperty.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <QWidget>

class ZKTableView;

namespace TableCellLook {

// The cell background: orange when selected under the mouse, grey 195 when selected,
// grey 208 under the mouse, else white (pair) or grey 0.959.
QColor backgroundColor(bool selected, bool mouseOver, bool pair);
// The text colour of a row's cell: grey, white while selected; a text on a yellow
// background stays grey and one on a brown background white in both looks.
QColor textColor(bool selected, const QColor& textBackground);
// A 1-point line at the right edge of the rectangle, black at 22 %.
void drawRightBorder(QPainter& painter, const QRectF& rect);

} // namespace TableCellLook

// A cell view of the list tables for cells that hold widgets: the cell background by its
// flags, an optional right border and, when disabled, a half-white veil over its content.
// Setting a flag does not redraw; the owner updates the cell.
class QVTableCellView : public QWidget
{
    Q_OBJECT

public:
    explicit QVTableCellView(QWidget* parent = nullptr);

    bool isCellEnabled() const { return m_enabled; }
    // Shows the veil when false.
    void setCellEnabled(bool enabled);
    QWidget* disabledView() const { return m_disabledView; }

    KIT_PROPERTY(bool, pair, setPair)
    KIT_PROPERTY(bool, selected, setSelected)
    KIT_PROPERTY(bool, rightBorder, setRightBorder)
    KIT_PROPERTY(bool, mouseOver, setMouseOver)

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    QWidget* m_disabledView = nullptr;
    bool m_enabled = true;
};

// Paints the cells of a list table without any per-row widget: the background of the
// cell's row state, the text in Arial 13 with the row's colour, a right border for the
// columns that ask for one, and vertical grid lines when asked.
class TableCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TableCellDelegate(ZKTableView* table, bool verticalGrid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ZKTableView* m_table;
    bool m_verticalGrid;
};
