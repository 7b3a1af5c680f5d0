#pragma once

#include "ui/kit/ColouredButtonCells.h"

#include <QPainterPath>

// Button cells whose whole bezel is drawn in code: the orange and white buttons that keep
// the interface file's font, a big grey button, a dark grey button and the halves of a
// two-button group.

// The orange button's looks; the title is drawn white (dark grey at half alpha when
// disabled) without being stored, and a disabled image is drawn dark grey.
class OrangeButtonCellWithoutFont : public OrangeButtonCell
{
public:
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;

    // Kept for interface files; no drawing reads it.
    KIT_PROPERTY(QColor, fontColor, setFontColor)
};

// The light button: the resting look (its title recoloured dark grey, half alpha when
// disabled) or, hovered or pressed (enabled or not), the darker look with an inner
// shadow while pressed.
class WhiteButtonCellWithoutFont : public ButtonCell, public MouseHovering
{
public:
    WhiteButtonCellWithoutFont();
    void setMouseInside(bool inside) override { m_mouseInside = inside; }

    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;
    bool textDimsWhenDisabled() const override { return false; }

    KIT_PROPERTY(float, downOffset, setDownOffset)
    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)
    KIT_PROPERTY(float, imageVerticalMargin, setImageVerticalMargin)

protected:
    bool m_mouseInside = false;
};

// The light bezel on a white ground, no disabled look, always bold Arial 12, a fixed
// image size and its own image and title offsets.
class BigGreyButtonCell : public WhiteButtonCellWithoutFont
{
public:
    BigGreyButtonCell();

    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;
    bool textDimsWhenDisabled() const override { return true; }
    void setFont();

    KIT_PROPERTY(float, textHorizontalMargin, setTextHorizontalMargin)
    KIT_PROPERTY(float, imageRightOffset, setImageRightOffset)
    KIT_PROPERTY(float, imageDownOffset, setImageDownOffset)
    KIT_PROPERTY(QSizeF, imageSize, setImageSize)
};

// The dark grey button: a grey gradient, or a square grey fill with an inner shadow
// while pressed.
class BlackButtonCell : public ButtonCell
{
public:
    BlackButtonCell();

    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;

    KIT_PROPERTY(float, downOffset, setDownOffset)
    KIT_PROPERTY(float, rightOffset, setRightOffset)
    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)
    KIT_PROPERTY(float, imageVerticalMargin, setImageVerticalMargin)
    KIT_PROPERTY(float, cornerRadius, setCornerRadius)
    KIT_PROPERTY(bool, leaveLayoutColor, setLeaveLayoutColor)
};

// One half of a two-button group, rounded on its outer side only; sunken when on, all
// corners rounded by 4 while focused.
class GroupButtonCell : public ButtonCell
{
public:
    GroupButtonCell();

    // The outline of the half (rounded on its outer side).
    QPainterPath sidePath(const QRectF& frame) const;
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;

    KIT_PROPERTY(bool, isLeft, setIsLeft)
    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)
    KIT_PROPERTY(float, imageVerticalMargin, setImageVerticalMargin)
};
