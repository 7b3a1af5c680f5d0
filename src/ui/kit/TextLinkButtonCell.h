#pragma once

#include "ui/kit/ButtonCell.h"
#include "ui/kit/KitProperty.h"

// A text button cell that shifts its image and title by settable offsets and, while its
// button has the keyboard focus and focusOn is set, draws a grey rounded focus ring.
class TextLinkButtonCell : public ButtonCell
{
public:
    TextLinkButtonCell();

    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;
    bool setValueForKey(const QString& key, const QVariant& value) override;

    KIT_PROPERTY(bool, focusOn, setFocusOn)
    KIT_PROPERTY(float, downOffset, setDownOffset)
    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)
};
