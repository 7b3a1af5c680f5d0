#pragma once

#include "ui/kit/ButtonCell.h"

// The drawing of a choice-list row: a flat background across the row, the icon and the
// title shifted right by an indent, the title centred in the row, and a right title
// ending at the row's right end. A highlighted row, or one whose state is on, shows the
// selection look.
class ScrollMenuButtonCell : public ButtonCell
{
public:
    ScrollMenuButtonCell();
    explicit ScrollMenuButtonCell(qint32 shift);

    bool isMouseHovered() const { return m_isMouseHovered; }
    void setIsMouseHovered(bool hovered) { m_isMouseHovered = hovered; }
    bool shouldColorImages() const { return m_shouldColorImages; }
    void setShouldColorImages(bool color) { m_shouldColorImages = color; }
    float shift() const { return m_shift; }
    void setShift(float shift) { m_shift = shift; }
    float titleOffsetY() const { return m_titleOffsetY; }
    void setTitleOffsetY(float offset) { m_titleOffsetY = offset; }
    float imageOffsetY() const { return m_imageOffsetY; }
    void setImageOffsetY(float offset) { m_imageOffsetY = offset; }
    QColor backgroundSelectionColor() const { return m_backgroundSelectionColor; }
    void setBackgroundSelectionColor(const QColor& color) { m_backgroundSelectionColor = color; }
    QColor fontMenuColor() const { return m_fontMenuColor; }
    void setFontMenuColor(const QColor& color) { m_fontMenuColor = color; }
    QColor fontSelectionMenuColor() const { return m_fontSelectionMenuColor; }
    void setFontSelectionMenuColor(const QColor& color);
    AttributedString rightTitle() const { return m_rightTitle; }
    void setRightTitle(const AttributedString& rightTitle);

    // Whether the next drawing shows the selection look.
    bool drawsSelectionLook() const;
    // The right title as drawn: in the selection title colour on the selection background.
    AttributedString displayedRightTitle() const;

    // Where the platform would put the image and the title before this cell's indents.
    QRectF proposedImageRect(const QRectF& frame) const;
    QRectF proposedTitleRect(const QRectF& frame) const;

    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    // The image rectangle moved right by shift + 5 (when there is an image) and down by
    // imageOffsetY.
    QRectF imageRect(const QRectF& proposed, bool hasImage) const;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    // The title rectangle: moved right by shift + 5 (9 with an image) and centred in the
    // row, one point higher, lifted by titleOffsetY.
    QRectF titleRect(const QRectF& proposed, qreal rowHeight, bool hasImage) const;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;
    // Where the right title goes after a title drawn in `titleRect`, in a row that wide.
    QRectF rightTitleRect(const QRectF& titleRect, qreal rowWidth) const;

private:
    bool m_isMouseHovered = false;
    bool m_shouldColorImages = true;
    float m_shift = 0;
    float m_titleOffsetY = 0;
    float m_imageOffsetY = 0;
    QColor m_backgroundSelectionColor;
    QColor m_fontMenuColor;
    QColor m_fontSelectionMenuColor;
    AttributedString m_rightTitle;
    AttributedString m_whiteRightTitle;
};
