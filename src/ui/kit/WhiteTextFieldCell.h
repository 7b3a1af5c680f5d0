#pragma once

#include "ui/kit/KitProperty.h"
#include "ui/kit/TextFieldCell.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

class QWidget;

// The white rounded body of form fields: a soft shade along the top edge, a border that
// shows focus, disabled state and error, an optional icon at the left and a message at
// the right end inside the field. It reads the error state of a TarvonelTextfield; for
// any other field only focus and enabled state count.
class WhiteTextFieldCell : public TextFieldCell
{
public:
    WhiteTextFieldCell();

    // Natural height centred, then moved right of the left icon, then by the offsets.
    QRectF drawingRectForBounds(const QRectF& bounds) const override;
    QRectF titleRectForBounds(const QRectF& bounds) const override;
    void drawWithFrame(QPainter& painter, const QRectF& frame, QLineEdit* controlView) override;
    void drawOverTextWithFrame(QPainter& painter, const QRectF& frame, QLineEdit* controlView) override;

    // The border colour the next drawing uses.
    QColor currentBorderColor() const;

    // The message drawn inside the field and its colour; an empty text when none.
    struct Message
    {
        QString text;
        QColor color;
    };
    virtual Message message() const;

    // Whether the user is typing in the field.
    static bool isTextFieldInFocus(const QWidget* control);

    KIT_PROPERTY(float, downRightOffset, setDownRightOffset)
    KIT_PROPERTY(float, textRightOffset, setTextRightOffset)
    KIT_PROPERTY(float, textDownOffset, setTextDownOffset)
    KIT_PROPERTY(float, textWidthOffset, setTextWidthOffset)
    KIT_PROPERTY(float, cornerRadius, setCornerRadius)
    KIT_PROPERTY(float, borderWidth, setBorderWidth)
    KIT_PROPERTY(bool, useBorder, setUseBorder)
    KIT_PROPERTY(bool, useShadow, setUseShadow)
    KIT_PROPERTY(QColor, bgColor, setBgColor)
    KIT_PROPERTY(QColor, borderColor, setBorderColor)
    KIT_PROPERTY(QColor, borderDisabledColor, setBorderDisabledColor)
    // The border of the field being edited.
    KIT_PROPERTY(QColor, borderSelectedColor, setBorderSelectedColor)
    // Whether the two corners at the right end are rounded (the left ones always are).
    KIT_PROPERTY(bool, cornerBottomRight, setCornerBottomRight)
    KIT_PROPERTY(bool, cornerTopRight, setCornerTopRight)

public:
    // Red, the error colour of the fields; orange, their warning colour.
    static QColor errorColor();
    static QColor warningColor();

    // The outline of the body in a frame: inset by half the border width, the left
    // corners always rounded, each right corner as its flag says.
    QPainterPath bodyPath(const QRectF& frame) const;

protected:
    void initData();

    // Whether the field's state asks for the red frame.
    virtual bool showsErrorFrame() const;
    // The icon at the left end of the field; a null image when none.
    virtual QImage leftIcon() const;
    // Whether the icon and offsets move the text (fields of the cell's own kind only).
    virtual bool placesTitle() const;
    // How much lower the text goes when there is an icon.
    virtual qreal iconTitleDrop() const { return 0; }
    // Whether the border is stroked after the fill and the top shade (whole) rather
    // than before them (its inner half covered).
    virtual bool strokesOverFill() const { return false; }
};
