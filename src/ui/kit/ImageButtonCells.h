#pragma once

#include "ui/kit/ButtonCell.h"

// Cells that draw images only, or an image background under the title.

// The information icon over the whole frame, whatever image the button has; no bezel.
class InfoButtonCell : public ButtonCell
{
public:
    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawBezelWithFrame(QPainter&, const QRectF&, QWidget*) override {}
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
};

// The button's own image over the whole frame; no bezel, no title.
class SimpleImageButtonCell : public ButtonCell
{
public:
    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
};

// The select-all icon of table headers and section rows, as a three-part image.
class SelectAllButtonCell : public ButtonCell
{
public:
    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
};

// One half of a two-button filter switch: a three-part background chosen by the state
// (on or off) and the half, then the title raised slightly (drawn in 0.85 of the height).
class FilterSegButtCell : public ButtonCell
{
public:
    enum class Side
    {
        Left,
        Right
    };
    explicit FilterSegButtCell(Side side)
        : m_side(side)
    {
    }

    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;

private:
    Side m_side;
};

class FilterLeftSegButtCell : public FilterSegButtCell
{
public:
    FilterLeftSegButtCell()
        : FilterSegButtCell(Side::Left)
    {
    }
};

class FilterRightSegButtCell : public FilterSegButtCell
{
public:
    FilterRightSegButtCell()
        : FilterSegButtCell(Side::Right)
    {
    }
};
