#pragma once

#include "ui/kit/KitProperty.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

// The flat background view of the screens: a plain colour or a vertical gradient, an
// optional border, rounding of chosen corners, a 4-point shadow band along the top and
// a line along the bottom. Setters only store; owners call update(). An invalid colour
// stands for none.
class CustomColoredView : public QWidget
{
    Q_OBJECT

public:
    explicit CustomColoredView(QWidget* parent = nullptr);

    // Whether the 4-point band shows; subclasses may answer it themselves.
    virtual bool shadowOnTop() const { return m_shadowOnTop; }
    void setShadowOnTop(bool shadowOnTop) { m_shadowOnTop = shadowOnTop; }

    // The outline filled and stroked for the given bounds: inset by half a point when
    // the border is on, rounded at the flagged corners only (all four when none is).
    QPainterPath outlineForRect(const QRectF& bounds) const;

    KIT_PROPERTY(float, cornerRadius, setCornerRadius)
    KIT_PROPERTY(float, borderSize, setBorderSize)
    KIT_PROPERTY(QColor, backgroundColorStart, setBackgroundColorStart)
    KIT_PROPERTY(QColor, backgroundColorEnd, setBackgroundColorEnd)
    KIT_PROPERTY(QColor, backgroundColor, setBackgroundColor)
    KIT_PROPERTY(QColor, borderColor, setBorderColor)
    KIT_PROPERTY(bool, borderON, setBorderON)
    KIT_PROPERTY(bool, cornerTopLeft, setCornerTopLeft)
    KIT_PROPERTY(bool, cornerTopRight, setCornerTopRight)
    KIT_PROPERTY(bool, cornerBottomRight, setCornerBottomRight)
    KIT_PROPERTY(bool, cornerBottomLeft, setCornerBottomLeft)
    KIT_PROPERTY(bool, borderBottomLine, setBorderBottomLine)

protected:
    void initData();
    // Fill, top band, bottom line, border, in that order; subclasses draw over it.
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_shadowOnTop = false;
};
