#pragma once

#include <QColor>
#include <QWidget>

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
