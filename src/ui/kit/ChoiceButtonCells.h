#pragma once

#include "ui/kit/ButtonCell.h"
#include "ui/kit/KitProperty.h"

// Cells of choice controls (radio button, check box) and of plain image or text buttons
// moved by margins.

// The image at its own size at the left, centred vertically, the title after it: the
// layout of radio buttons and check boxes.
class SwitchButtonCell : public ButtonCell
{
public:
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    // Switches have no bezel.
    void drawBezelWithFrame(QPainter&, const QRectF&, QWidget*) override {}

protected:
    // The image this cell draws now, whatever image the button has.
    virtual QImage switchImage() const = 0;
};

// Draws the kit's own "radio" and "radioChecked" images (lightened when disabled) and
// its title restyled in the text style fontStyle (greyed when disabled).
class RadioButtonCell : public SwitchButtonCell
{
public:
    RadioButtonCell();

    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;
    bool setValueForKey(const QString& key, const QVariant& value) override;

    KIT_PROPERTY(float, downOffset, setDownOffset)
    KIT_PROPERTY(float, rightOffset, setRightOffset)
    KIT_PROPERTY(int, fontStyle, setFontStyle)
    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)

protected:
    QImage switchImage() const override;
};

// The check box: one of four images by state and enabled, optionally on a dark rounded
// focus background; the title moved by offsets and never greyed.
class CheckBoxButtonCell : public SwitchButtonCell
{
public:
    CheckBoxButtonCell();

    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;
    bool textDimsWhenDisabled() const override { return false; }
    bool setValueForKey(const QString& key, const QVariant& value) override;
    bool acceptsFirstResponder() const { return true; }

    // Redraws the image where it was last drawn; callers then update the button.
    void reloadImage(QPainter& painter);
    // Fits the button's width to title and image (+ 20), keeping its left edge and height.
    void resize();
    QRectF imageFrame() const { return m_imageFrame; }

    KIT_PROPERTY(bool, focusOn, setFocusOn)
    KIT_PROPERTY(float, imageDownOffset, setImageDownOffset)
    KIT_PROPERTY(float, titleDownOffset, setTitleDownOffset)
    KIT_PROPERTY(float, titleLeftOffset, setTitleLeftOffset)
    KIT_PROPERTY(float, focusRingCornerRadius, setFocusRingCornerRadius)
    KIT_PROPERTY(QColor, focusRingColor, setFocusRingColor)
    KIT_PROPERTY(QImage, imageCheck, setImageCheck)
    KIT_PROPERTY(QImage, imageUncheck, setImageUncheck)
    KIT_PROPERTY(QImage, imageCheckDisable, setImageCheckDisable)
    KIT_PROPERTY(QImage, imageUncheckDisable, setImageUncheckDisable)

protected:
    QImage switchImage() const override;

private:
    QRectF m_imageFrame;
    QWidget* m_imageControlView = nullptr;
};

// Image moved by (imageHorizontalMargin, −imageVerticalMargin); title by
// (textHorizontalMargin + 1.5 × imageHorizontalMargin, +textVerticalMargin).
class MarginButtonCell : public ButtonCell
{
public:
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;
    bool setValueForKey(const QString& key, const QVariant& value) override;

    KIT_PROPERTY(float, imageVerticalMargin, setImageVerticalMargin)
    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)
    KIT_PROPERTY(float, textHorizontalMargin, setTextHorizontalMargin)
    KIT_PROPERTY(float, textVerticalMargin, setTextVerticalMargin)
};

// An image button: the image moved by margins, a grey focus ring while the button has
// the keyboard focus; with keepColorForDisable cleared, a disabled image stops being
// dimmed for good once drawn disabled.
class ImageButtonCell : public ButtonCell
{
public:
    ImageButtonCell();

    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    bool setValueForKey(const QString& key, const QVariant& value) override;

    KIT_PROPERTY(bool, keepColorForDisable, setKeepColorForDisable)
    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)
    KIT_PROPERTY(float, imageVerticalMargin, setImageVerticalMargin)
};
