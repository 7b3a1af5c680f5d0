#pragma once

#include "ui/kit/ButtonCell.h"
#include "ui/kit/KitProperty.h"

// The cell of a custom menu item: a flat row in the button's background colour (white,
// or grey under the pointer), the image in a column at the left, the title vertically
// centred after the text margin, and a dark triangle pointing right for items that open
// a sub-menu. Pressing changes nothing of the look.
class QVMenuItemButtonCell : public ButtonCell
{
public:
    QVMenuItemButtonCell();

    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;
    // Where the title starts: 9 points after the text margin with an image, 5 without.
    qreal titleX() const;
    QPainterPath arrowPath(const QSizeF& frameSize) const;

    KIT_PROPERTY(bool, isSubMenu, setIsSubMenu)
    KIT_PROPERTY(float, textHorizontalMargin, setTextHorizontalMargin)
    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)
};
