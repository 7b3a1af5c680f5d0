#pragma once

#include "ui/kit/CustomButtonCell.h"
#include "ui/kit/KeyedProperties.h"

// The cell of drop-down buttons: the icon and title at the left, an optional right title
// 10 points after the title, and a small downward triangle near the right edge (9 × 6
// points, its right corner 10 points from the edge, its middle 1 point below the
// centre). The triangle takes mouseHoverArrowColor while the pointer is over an enabled
// button with mouseHoverArrowON, and half alpha when disabled. Its hover look is off when
// it is made; the button turns hovering on and off through setDidMouseHover.
class ScrollButtonCell : public CustomButtonCell
{
public:
    ScrollButtonCell();

    QColor arrowColor() const { return m_arrowColor; }
    // Used at the next drawing.
    void setArrowColor(const QColor& color);
    // The arrow back to greyColor.
    void setDefaultArrowColor();
    bool didMouseHover() const { return m_didMouseHover; }
    void setDidMouseHover(bool hover);
    AttributedString rightTitle() const { return m_rightTitle; }
    // Drawn after the title; an empty one shows nothing. A right title that does not fit
    // is shortened once, for good.
    void setRightTitle(const AttributedString& rightTitle);

    // The colour the arrow is drawn in now (before the disabled half alpha).
    QColor currentArrowColor() const;
    // The triangle for a frame of that size (the origin is not used).
    QPainterPath arrowPath(const QSizeF& frameSize) const;

    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    bool setValueForKey(const QString& key, const QVariant& value) override;

    KIT_PROPERTY(bool, arrowON, setArrowON)
    KIT_PROPERTY(bool, mouseHoverArrowON, setMouseHoverArrowON)
    KIT_PROPERTY(QColor, mouseHoverArrowColor, setMouseHoverArrowColor)
    KIT_PROPERTY(float, arrowWidth, setArrowWidth)
    KIT_PROPERTY(float, arrowHeight, setArrowHeight)
    KIT_PROPERTY(int, arrowVerticalMargin, setArrowVerticalMargin)
    KIT_PROPERTY(int, arrowHorizontalMargin, setArrowHorizontalMargin)

private:
    void redraw();
    // Draws the right title after the title drawn in `titleRect`.
    void drawRightTitle(QPainter& painter, const QRectF& titleRect, qreal titleWidth, QWidget* controlView);

    QColor m_arrowColor;
    bool m_didMouseHover = false;
    AttributedString m_rightTitle;
};
