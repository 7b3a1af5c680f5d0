#pragma once

#include "ui/kit/Button.h"
#include "ui/kit/ButtonCell.h"
#include "ui/widgets/TableCells.h"

class PointingHandCursorButton;
class ScrollButton;
class TooltipButton;

// A cell view holding one check box that fills it.
class QVCheckBoxButtonTableCellView : public QVTableCellView
{
    Q_OBJECT
public:
    explicit QVCheckBoxButtonTableCellView(QWidget* parent = nullptr);
    PointingHandCursorButton* checkBoxButton() const { return m_checkBoxButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PointingHandCursorButton* m_checkBoxButton;
};

// A cell view holding one image-only tooltip button that fills it.
class QVTooltipButtonTableCellView : public QVTableCellView
{
    Q_OBJECT
public:
    explicit QVTooltipButtonTableCellView(QWidget* parent = nullptr);
    TooltipButton* tooltipButton() const { return m_tooltipButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TooltipButton* m_tooltipButton;
};

// A cell view holding a borderless drop-down button, 5 points in from the sides and 2
// from the top and bottom.
class QVScrollButtonTableCellView : public QVTableCellView
{
    Q_OBJECT
public:
    explicit QVScrollButtonTableCellView(QWidget* parent = nullptr);
    ScrollButton* scrollButton() const { return m_scrollButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ScrollButton* m_scrollButton;
};

// Draws the button's image over its whole bounds; a disabled title is not dimmed.
class QV_TableViewRowIndexButtonCell : public ButtonCell
{
public:
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    bool textDimsWhenDisabled() const override { return false; }
};

// The button that shows a row's number; the pointing hand only while enabled.
class QV_TableViewRowIndexButton : public Button
{
    Q_OBJECT
public:
    explicit QV_TableViewRowIndexButton(QWidget* parent = nullptr);
    quint64 row() const { return m_row; }
    void setRow(quint64 row) { m_row = row; }
    void resetCursorRects();

protected:
    void changeEvent(QEvent* event) override;

private:
    quint64 m_row = 0;
};

// The white, shadowed box with a grey title band (the top 43 points) that frames a table
// on a screen.
class QV_TableViewMainTitleView : public QWidget
{
    Q_OBJECT
public:
    explicit QV_TableViewMainTitleView(QWidget* parent = nullptr);
    // The title band in the view's own (top-down) coordinates.
    QRectF titleBand() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

namespace TableCellLook {
// Rows of the simple row view: orange (242, 127, 1) when selected, else white (pair) or
// grey 227.
QColor simpleRowColor(bool selected, bool pair);
} // namespace TableCellLook
