#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// Drawing steps shared by the kit's cells and views.
namespace KitPainting {

// A vertical gradient over the path's bounds, start colour at the top edge. Nothing is
// drawn when either colour is invalid.
void fillVertical(QPainter& painter, const QPainterPath& path, const QColor& start, const QColor& end);
// A rounded rectangle with equal radii (a plain rectangle for radius 0).
QPainterPath roundedRect(const QRectF& rect, qreal radius);
// Strokes the path with a one-device-pixel line (the thinnest the device draws).
void strokeHairline(QPainter& painter, const QPainterPath& path, const QColor& color);
// A horizontal three-part image over the rectangle: the start and end caps at their
// own widths (scaled to the height), the centre stretched between them. A null piece
// is left out.
void drawThreePartImage(QPainter& painter, const QRectF& rect, const QImage& start, const QImage& centre,
                        const QImage& end);
// The image repeated over the rectangle from its top-left corner.
void tileImage(QPainter& painter, const QRectF& rect, const QImage& image);
// The image at its own size, centred in the rectangle.
QRectF centredImageRect(const QImage& image, const QRectF& rect);

} // namespace KitPainting
