#pragma once

#include "ui/kit/ButtonCell.h"

// The two halves of a two-segment switch, two buttons side by side: a white segment, or
// a pressed (grey, sunken) one while the button is pressed or its state is on. The outer
// side of each segment is rounded; where they meet the corners are square, and the
// right segment in its normal look has no left border of its own: it leans on the left
// segment's. The owning screen decides which button is on; the cells only paint.
class SegmentCell : public ButtonCell
{
public:
    enum class Side
    {
        Left,
        Right
    };
    explicit SegmentCell(Side side);

    float imageHorizontalMargin() const { return m_imageHorizontalMargin; }
    void setImageHorizontalMargin(float margin) { m_imageHorizontalMargin = margin; }
    float imageVerticalMargin() const { return m_imageVerticalMargin; }
    void setImageVerticalMargin(float margin) { m_imageVerticalMargin = margin; }

    // Pressed look: highlighted, or the button's state is not off.
    bool drawsPressedLook() const;
    static QColor normalFill() { return Qt::white; }
    static QColor pressedFill() { return QColor(222, 222, 222); }
    static QColor borderColor() { return QColor(163, 162, 162); }

    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;

protected:
    void initData();

private:
    Side m_side;
    float m_imageHorizontalMargin = 0;
    float m_imageVerticalMargin = 0;
};

class SegContLeftCell : public SegmentCell
{
public:
    SegContLeftCell()
        : SegmentCell(Side::Left)
    {
    }
};

class SegContRight : public SegmentCell
{
public:
    SegContRight()
        : SegmentCell(Side::Right)
    {
    }
};
