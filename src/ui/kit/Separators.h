#pragma once

#include "ui/kit/KitProperty.h"

#include <QColor>
#include <QWidget>

// A line along one edge of the view: the bottom edge (horizontal) or the left edge
// (vertical), lineWidth thick, in a light grey unless set. With shadowON the bar is one
// point thicker, sits one point further in, and a one-point white strip shows beyond it.
class Separator : public QWidget
{
    Q_OBJECT

public:
    enum class Orientation
    {
        Horizontal,
        Vertical
    };
    explicit Separator(Orientation orientation, QWidget* parent = nullptr);

    KIT_PROPERTY(QColor, color, setColor)
    KIT_PROPERTY(float, lineWidth, setLineWidth)
    KIT_PROPERTY(bool, shadowON, setShadowON)

protected:
    void initData();
    void paintEvent(QPaintEvent* event) override;

private:
    Orientation m_orientation;
};

class HorizontalSeparator : public Separator
{
    Q_OBJECT
public:
    explicit HorizontalSeparator(QWidget* parent = nullptr)
        : Separator(Orientation::Horizontal, parent)
    {
    }
};

class VerticalSeparator : public Separator
{
    Q_OBJECT
public:
    explicit VerticalSeparator(QWidget* parent = nullptr)
        : Separator(Orientation::Vertical, parent)
    {
    }
};

// Thin separating lines that layouts place between parts of a screen. Drawn along the
// bottom (horizontal) or from the bottom up (vertical), as in unflipped coordinates.

// 6 x 1 dashes in light grey, one every 12 points from the left; the last may run past
// the right edge (a 13-point separator draws two).
class HorizontalDottedSeparator : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The dashes for a width: ceil(width / 12).
    static int dashCount(int width);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// 1 x 4 dots in light grey, one every 8 points from the bottom.
class VerticalDottedSeparator : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    static int dotCount(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A 2-point line of 3-point dashes, 3 points apart, across the middle of the view.
class HorizontalDashedSeparator : public QWidget
{
    Q_OBJECT
public:
    explicit HorizontalDashedSeparator(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    // Kept for the layouts that set it; the line is always 2 points wide.
    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float width) { m_lineWidth = width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initData();
    QColor m_color;
    float m_lineWidth = 1;
};
