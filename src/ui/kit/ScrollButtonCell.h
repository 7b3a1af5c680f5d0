#pragma once

#include "ui/kit/CustomButtonCell.h"

// The cell of choice-list buttons: the icon and title at the left, a right title after
// the title (shortened to the room left), and a small downward arrow at the right end.
// Its hover look is off when it is made; the button turns hovering on and off through
// setDidMouseHover.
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
    // Drawn after the title; an empty one shows nothing.
    void setRightTitle(const AttributedString& rightTitle);

    // The colour the arrow is drawn in now.
    QColor currentArrowColor() const;

    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;

    KIT_PROPERTY(bool, mouseHoverArrowON, setMouseHoverArrowON)
    KIT_PROPERTY(QColor, mouseHoverArrowColor, setMouseHoverArrowColor)

private:
    void redraw();

    QColor m_arrowColor;
    bool m_didMouseHover = false;
    AttributedString m_rightTitle;
};
