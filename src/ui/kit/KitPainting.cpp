/*
 * Holds the stateless drawing steps that cells and views share: gradient fills, outlines,
 * stretched three-part images, tiling and centring. Each function works in the caller's
 * coordinates and on the painter it is handed. Image sizes are taken in device-independent pixels,
 * so high-resolution pictures keep their intended size.
 */
#include "ui/kit/KitPainting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace KitPainting {

void fillVertical(QPainter& painter, const QPainterPath& path, const QColor& start, const QColor& end)
{
    if (!start.isValid() || !end.isValid())
        return;
    const QRectF bounds = path.boundingRect();
    // Both ends share the same x, which makes the gradient purely vertical. It spans the path's
    // bounds and not the widget.
    QLinearGradient gradient(bounds.center().x(), bounds.top(), bounds.center().x(), bounds.bottom());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    painter.fillPath(path, gradient);
}

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

void strokeHairline(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    // Width 0 is Qt's cosmetic pen, which stays one pixel wide under any painter scale.
    QPen pen(color, 0);
    pen.setCosmetic(true);
    painter.strokePath(path, pen);
}

void drawThreePartImage(QPainter& painter, const QRectF& rect, const QImage& start, const QImage& centre,
                        const QImage& end)
{
    const auto widthAtHeight = [&rect](const QImage& image) {
        if (image.isNull())
            return 0.0;
        const QSizeF size = image.deviceIndependentSize();
        // A 10x20 cap in a rectangle 40 high becomes 20 wide. A null or zero-height image counts
        // as width 0, which also avoids a division by zero.
        return size.height() > 0 ? size.width() * rect.height() / size.height() : 0.0;
    };
    const qreal startWidth = widthAtHeight(start);
    const qreal endWidth = widthAtHeight(end);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!start.isNull())
        painter.drawImage(QRectF(rect.left(), rect.top(), startWidth, rect.height()), start);
    // When the caps alone fill the width, no room is left and the centre is skipped. Caps are not
    // narrowed: two of 20 in a width of 30 overlap by 10, with the end cap on top.
    if (!centre.isNull() && rect.width() > startWidth + endWidth)
        painter.drawImage(
            QRectF(rect.left() + startWidth, rect.top(), rect.width() - startWidth - endWidth, rect.height()), centre);
    if (!end.isNull())
        painter.drawImage(QRectF(rect.right() - endWidth, rect.top(), endWidth, rect.height()), end);
    // Restoring keeps the smoothing hint from leaking into the caller's later drawing.
    painter.restore();
}

void tileImage(QPainter& painter, const QRectF& rect, const QImage& image)
{
    if (image.isNull())
        return;
    painter.drawTiledPixmap(rect, QPixmap::fromImage(image));
}

QRectF centredImageRect(const QImage& image, const QRectF& rect)
{
    if (image.isNull())
        return QRectF(rect.center(), QSizeF(0, 0));
    const QSizeF size = image.deviceIndependentSize();
    // The image is never scaled, so a larger one sticks out evenly: 120 wide in a rectangle from 0
    // to 100 starts at -10.
    return QRectF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(),
                  size.height());
}

} // namespace KitPainting
