/*
 * Paints one row of a pop-up menu in layers: the background, then the picture, the title and the
 * sub-menu triangle. drawWithFrame lays the background and hands on to drawInteriorWithFrame,
 * which measures picture and title and passes each to its own draw method, where the margins are
 * applied. The margins and the sub-menu flag are plain properties, zero or off until set from
 * outside.
 */
#include "ui/widgets/QVMenuItemButtonCell.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/Button.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

QVMenuItemButtonCell::QVMenuItemButtonCell()
{
    setHighlightsBy(NoCellMask);
    setIsSubMenu(false);
    setTextHorizontalMargin(0);
    setImageHorizontalMargin(0);
}

void QVMenuItemButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    if (backgroundColor().isValid())
        painter.fillRect(frame, backgroundColor());
    drawInteriorWithFrame(painter, frame, controlView);
}

qreal QVMenuItemButtonCell::titleX() const
{
    return textHorizontalMargin() + (image().isNull() ? 5 : 9);
}

QPainterPath QVMenuItemButtonCell::arrowPath(const QSizeF& size) const
{
    // Flipped from the original upward axis: the tip at the centre line H/2 + 1.
    const qreal w = size.width();
    // In a row 24 high the corners lie at heights 8.5, 13 and 17.5, and the tip stays 10 short of
    // the right edge at every width.
    const qreal middle = size.height() / 2;
    QPainterPath path;
    path.moveTo(w - 17, middle - 3.5);
    path.lineTo(w - 10, middle + 1);
    path.lineTo(w - 17, middle + 5.5);
    path.closeSubpath();
    return path;
}

void QVMenuItemButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    const QImage picture = image();
    if (!picture.isNull()) {
        const QSizeF size = picture.deviceIndependentSize();
        // Only centred vertically here; drawImage adds the horizontal margin plus 5 and lifts the
        // picture by 1.
        drawImage(painter, picture,
                  QRectF(frame.left(), frame.center().y() - size.height() / 2, size.width(), size.height()),
                  controlView);
    }
    const AttributedString title = attributedTitle();
    if (title.length() > 0) {
        const QSizeF size = title.size();
        drawTitle(painter, title, QRectF(frame.left(), frame.top(), std::ceil(size.width()) + 1, size.height()),
                  controlView);
    }
    if (isSubMenu()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(arrowPath(frame.size()).translated(frame.topLeft()), ColorSystem::darkGreyColor());
        painter.restore();
    }
}

void QVMenuItemButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    ButtonCell::drawImage(painter, image, frame.translated(imageHorizontalMargin() + 5, -1), controlView);
}

QRectF QVMenuItemButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                                       QWidget* controlView)
{
    const qreal height = controlView ? controlView->height() : frame.height();
    QRectF rect = frame;
    // Only the frame's size counts, its position is replaced: a title 14 high in a control 24 high
    // starts at 12 - 7 - 1 = 4.
    rect.moveTo(titleX(), height * 0.5 - frame.height() * 0.5 - 1);
    painter.save();
    if (!isEnabled())
        painter.setOpacity(painter.opacity() * 0.5);
    title.draw(painter, rect);
    painter.restore();
    return rect;
}
