#pragma once

#include "ui/kit/ButtonCell.h"
#include "ui/kit/KitProperty.h"
#include "ui/kit/MouseHovering.h"

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

// The configurable button cell: plain or gradient background, border, rounding of
// chosen corners, hover and pressed looks, inner shadows, title offset, image tint and
// size, all set through properties. Hover and pressed looks never combine: while the
// button is pressed only the pressed look shows. A borderless cell draws only its
// background (no hover, no pressed look). An invalid colour stands for none.
class CustomButtonCell : public ButtonCell, public MouseHovering
{
public:
    CustomButtonCell();

    // Stores the flag; redraws the button when hover looks are on.
    void setMouseInside(bool inside) override;
    bool mouseInside() const { return m_mouseInside; }

    // The outline the bezel fills and strokes: the frame inset by half the border width,
    // rounded at the flagged corners only (all four when none is flagged).
    QPainterPath outlineForFrame(const QRectF& frame) const;

    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;

protected:
    // Sets every default; the constructor runs it.
    void initData();

    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)
    KIT_PROPERTY(float, imageVerticalMargin, setImageVerticalMargin)
    KIT_PROPERTY(float, textHorizontalMargin, setTextHorizontalMargin)
    KIT_PROPERTY(float, textVerticalMargin, setTextVerticalMargin)
    KIT_PROPERTY(bool, imageResizingON, setImageResizingON)
    KIT_PROPERTY(bool, imageHighlightedON, setImageHighlightedON)
    KIT_PROPERTY(bool, imageColorON, setImageColorON)
    KIT_PROPERTY(float, imageResizingWithHeight, setImageResizingWithHeight)
    KIT_PROPERTY(QColor, imageColor, setImageColor)
    KIT_PROPERTY(QColor, imageHighlightedColor, setImageHighlightedColor)
    KIT_PROPERTY(bool, noBackgroundColor, setNoBackgroundColor)
    KIT_PROPERTY(QColor, customBackgroundColor, setCustomBackgroundColor)
    KIT_PROPERTY(float, cornerRadius, setCornerRadius)
    KIT_PROPERTY(QColor, borderColor, setBorderColor)
    KIT_PROPERTY(float, borderWidth, setBorderWidth)
    KIT_PROPERTY(bool, innerShadow, setInnerShadow)
    KIT_PROPERTY(bool, gradientColorON, setGradientColorON)
    KIT_PROPERTY(QColor, gradientColorStart, setGradientColorStart)
    KIT_PROPERTY(QColor, gradientColorEnd, setGradientColorEnd)
    KIT_PROPERTY(bool, mouseHoverON, setMouseHoverON)
    KIT_PROPERTY(bool, mouseHoverOnAllStates, setMouseHoverOnAllStates)
    KIT_PROPERTY(bool, mouseHoverGradientColorON, setMouseHoverGradientColorON)
    KIT_PROPERTY(QColor, mouseHoverGradientColorStart, setMouseHoverGradientColorStart)
    KIT_PROPERTY(QColor, mouseHoverGradientColorEnd, setMouseHoverGradientColorEnd)
    // Kept for the designable button view; no drawing uses them.
    KIT_PROPERTY(QColor, mouseHoverShadowColor, setMouseHoverShadowColor)
    KIT_PROPERTY(QSizeF, mouseHoverShadowOffset, setMouseHoverShadowOffset)
    KIT_PROPERTY(float, mouseHoverShadowBlurRadius, setMouseHoverShadowBlurRadius)
    KIT_PROPERTY(bool, highlightColorON, setHighlightColorON)
    KIT_PROPERTY(bool, highlightGradientColorON, setHighlightGradientColorON)
    KIT_PROPERTY(QColor, highlightGradientColorStart, setHighlightGradientColorStart)
    KIT_PROPERTY(QColor, highlightGradientColorEnd, setHighlightGradientColorEnd)
    KIT_PROPERTY(bool, cornerTopLeft, setCornerTopLeft)
    KIT_PROPERTY(bool, cornerTopRight, setCornerTopRight)
    KIT_PROPERTY(bool, cornerBottomLeft, setCornerBottomLeft)
    KIT_PROPERTY(bool, cornerBottomRight, setCornerBottomRight)
    KIT_PROPERTY(bool, highlightShadowON, setHighlightShadowON)
    KIT_PROPERTY(QColor, highlightShadowColor, setHighlightShadowColor)
    KIT_PROPERTY(QSizeF, highlightShadowOffset, setHighlightShadowOffset)
    KIT_PROPERTY(float, highlightShadowBlurRadius, setHighlightShadowBlurRadius)
    KIT_PROPERTY(bool, highlightInnerShadow, setHighlightInnerShadow)

public:
    // Whether the next drawing shows the hover look, or the pressed look.
    bool drawsHoverLook() const;
    bool drawsPressedLook() const;

private:
    bool m_mouseInside = false;
};
