#pragma once

#include "ui/kit/ButtonCell.h"
#include "ui/kit/KitProperty.h"
#include "ui/kit/MouseHovering.h"

#include <QFont>
#include <QPointF>

#include <optional>

// The text buttons' looks: white (secondary actions), centred white, orange (a screen's
// main action), big orange, and a bezel-less image-and-title cell. The coloured cells
// recolour the button's title themselves in the states that say so (the colour then
// stays until the next recolouring) and never let the title be greyed when disabled.

// Image and title side by side, centred as a group in the frame, laid out afresh at
// every drawing (BigOrangeButtonCell, CenteredWhiteButtonCell, ImageAndTextCell).
class CenteredImageTitleCell : public ButtonCell
{
public:
    // Computes imageRect and titleRect for the drawing rectangle and answers it.
    QRectF drawingRectForBounds(const QRectF& bounds);
    QRectF imageRect() const { return m_imageRect; }
    QRectF titleRect() const { return m_titleRect; }

    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    bool setValueForKey(const QString& key, const QVariant& value) override;

    // Moves image and title together; positive y moves up.
    KIT_PROPERTY(QPointF, offset, setOffset)
    // Moves the image (and its x widens the group).
    KIT_PROPERTY(QPointF, imageOffset, setImageOffset)
    // Moves the title (and its x widens the group).
    KIT_PROPERTY(QPointF, titleOffset, setTitleOffset)

private:
    QRectF m_imageRect;
    QRectF m_titleRect;
};

// A hover-aware text button cell whose image moves by (imageHorizontalMargin,
// −imageVerticalMargin) and whose title moves by leftOffset and up by downOffset (2). It
// never lets the title be greyed when disabled: the cells colour it themselves.
class OffsetTitleButtonCell : public ButtonCell, public MouseHovering
{
public:
    OffsetTitleButtonCell();

    void setMouseInside(bool inside) override { m_mouseInside = inside; }
    bool mouseInside() const { return m_mouseInside; }
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    bool textDimsWhenDisabled() const override { return false; }
    bool setValueForKey(const QString& key, const QVariant& value) override;

    KIT_PROPERTY(float, downOffset, setDownOffset)
    KIT_PROPERTY(float, leftOffset, setLeftOffset)
    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)
    KIT_PROPERTY(float, imageVerticalMargin, setImageVerticalMargin)

protected:
    bool m_mouseInside = false;
};

// Light grey gradient, thin grey border, dark grey title; active (darker gradient, an
// inner shadow while pressed) when pressed or hovered while enabled.
class WhiteButtonCell : public OffsetTitleButtonCell
{
public:
    WhiteButtonCell();

    // That font, or Arial bold 13 for none.
    void setFont(const std::optional<QFont>& font);

    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;
    bool setValueForKey(const QString& key, const QVariant& value) override;

    // Stored only; no drawing reads it.
    KIT_PROPERTY(bool, leaveLayoutColor, setLeaveLayoutColor)
    KIT_PROPERTY(float, cornerRadius, setCornerRadius)
};

// The white look with a fixed radius of 2 on a white ground, and the centred layout;
// active when pressed or hovered, enabled or not.
class CenteredWhiteButtonCell : public CenteredImageTitleCell, public MouseHovering
{
public:
    CenteredWhiteButtonCell();

    void setMouseInside(bool inside) override { m_mouseInside = inside; }
    bool mouseInside() const { return m_mouseInside; }
    // That font, or Arial bold 14 for none.
    void setFont(const std::optional<QFont>& font);

    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    bool textDimsWhenDisabled() const override { return false; }
    bool setValueForKey(const QString& key, const QVariant& value) override;

    KIT_PROPERTY(bool, leaveLayoutColor, setLeaveLayoutColor)

private:
    bool m_mouseInside = false;
};

// The orange main-action button: pressed, focused, hover, normal and disabled looks,
// tested in that order.
class OrangeButtonCell : public OffsetTitleButtonCell
{
public:
    OrangeButtonCell();

    // Always Arial bold 13, whatever is given.
    void setFont(const std::optional<QFont>& font);

    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;
    bool setValueForKey(const QString& key, const QVariant& value) override;

    KIT_PROPERTY(float, roundedRadius, setRoundedRadius)

protected:
    // The look of the state; with recolourTitles the state's title colour is stored on
    // the button.
    void drawOrangeBezel(QPainter& painter, const QRectF& frame, bool recolourTitles);
};

// The larger orange button: a soft shadow under its body, a 14-point title, the
// centred layout; it has no disabled look.
class BigOrangeButtonCell : public CenteredImageTitleCell, public MouseHovering
{
public:
    BigOrangeButtonCell();

    void setMouseInside(bool inside) override { m_mouseInside = inside; }
    bool mouseInside() const { return m_mouseInside; }
    // Always Arial bold 14, whatever is given.
    void setFont(const std::optional<QFont>& font);

    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    bool setValueForKey(const QString& key, const QVariant& value) override;

    // Stored only; no drawing reads it.
    KIT_PROPERTY(QSizeF, imageSize, setImageSize)

private:
    bool m_mouseInside = false;
};

// No bezel of its own: image and title side by side, centred as a group.
class ImageAndTextCell : public CenteredImageTitleCell
{};
