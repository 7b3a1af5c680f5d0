#pragma once

#include "ui/kit/KitProperty.h"

#include <QColor>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class PointingHandCursorButton;

// A view that an interface file fills with attributes and that then builds one styled
// button inside itself: a pointing-hand button with a new configurable cell, the view's
// properties copied onto the cell (some always, some only when their switch is on) and,
// when localizedString is set, a title from the strings table in the view's font, the
// view then made as wide as the title plus 10 points. Setters only store.
class CustomButtonView : public QWidget
{
    Q_OBJECT

public:
    explicit CustomButtonView(QWidget* parent = nullptr);

    // The attributes of an interface file, by property name; unknown keys are ignored.
    void setValuesForKeys(const QVariantMap& values);
    // Builds the button once the attributes are in.
    void setUpAfterLoad() { buildButton(); }
    // Makes a new button and cell each time, leaving earlier ones in place below it.
    void buildButton();
    PointingHandCursorButton* button() const { return m_button; }

    KIT_PROPERTY(QString, localizedString, setLocalizedString)
    KIT_PROPERTY(QString, fontName, setFontName)
    KIT_PROPERTY(float, fontSize, setFontSize)
    KIT_PROPERTY(bool, bold, setBold)
    KIT_PROPERTY(QColor, fontColor, setFontColor)
    // 0 left, 1 right, 2 centre, 3 justified, 4 natural.
    KIT_PROPERTY(int, textAlignment, setTextAlignment)
    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)
    KIT_PROPERTY(float, imageVerticalMargin, setImageVerticalMargin)
    KIT_PROPERTY(float, textHorizontalMargin, setTextHorizontalMargin)
    KIT_PROPERTY(float, textVerticalMargin, setTextVerticalMargin)
    KIT_PROPERTY(bool, imageColorON, setImageColorON)
    KIT_PROPERTY(QColor, imageColor, setImageColor)
    KIT_PROPERTY(bool, imageHighlightedON, setImageHighlightedON)
    KIT_PROPERTY(QColor, imageHighlightedColor, setImageHighlightedColor)
    KIT_PROPERTY(bool, noBackgroundColor, setNoBackgroundColor)
    KIT_PROPERTY(QColor, backgroundColor, setBackgroundColor)
    KIT_PROPERTY(QColor, borderColor, setBorderColor)
    KIT_PROPERTY(float, borderWidth, setBorderWidth)
    KIT_PROPERTY(float, cornerRadius, setCornerRadius)
    KIT_PROPERTY(bool, cornerTopLeft, setCornerTopLeft)
    KIT_PROPERTY(bool, cornerTopRight, setCornerTopRight)
    KIT_PROPERTY(bool, cornerBottomLeft, setCornerBottomLeft)
    KIT_PROPERTY(bool, cornerBottomRight, setCornerBottomRight)
    KIT_PROPERTY(bool, innerShadow, setInnerShadow)
    KIT_PROPERTY(bool, gradientColorON, setGradientColorON)
    KIT_PROPERTY(QColor, gradientColorStart, setGradientColorStart)
    KIT_PROPERTY(QColor, gradientColorEnd, setGradientColorEnd)
    KIT_PROPERTY(bool, mouseHoverON, setMouseHoverON)
    KIT_PROPERTY(bool, mouseHoverGradientColorON, setMouseHoverGradientColorON)
    KIT_PROPERTY(QColor, mouseHoverGradientColorStart, setMouseHoverGradientColorStart)
    KIT_PROPERTY(QColor, mouseHoverGradientColorEnd, setMouseHoverGradientColorEnd)
    KIT_PROPERTY(QColor, mouseHoverShadowColor, setMouseHoverShadowColor)
    KIT_PROPERTY(QSizeF, mouseHoverShadowOffset, setMouseHoverShadowOffset)
    KIT_PROPERTY(float, mouseHoverShadowBlurRadius, setMouseHoverShadowBlurRadius)
    KIT_PROPERTY(bool, highlightColorON, setHighlightColorON)
    KIT_PROPERTY(bool, highlightGradientColorON, setHighlightGradientColorON)
    KIT_PROPERTY(QColor, highlightGradientColorStart, setHighlightGradientColorStart)
    KIT_PROPERTY(QColor, highlightGradientColorEnd, setHighlightGradientColorEnd)
    KIT_PROPERTY(bool, highlightShadowON, setHighlightShadowON)
    KIT_PROPERTY(QColor, highlightShadowColor, setHighlightShadowColor)
    KIT_PROPERTY(QSizeF, highlightShadowOffset, setHighlightShadowOffset)
    KIT_PROPERTY(float, highlightShadowBlurRadius, setHighlightShadowBlurRadius)
    KIT_PROPERTY(bool, highlightInnerShadow, setHighlightInnerShadow)

private:
    QPointer<PointingHandCursorButton> m_button;
};
