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
    enum class Orientation { Horizontal, Vertical };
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
