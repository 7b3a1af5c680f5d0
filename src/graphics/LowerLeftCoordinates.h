#pragma once

#include <QPointF>
#include <QRectF>

// Image operations take their geometry the way the screens describe it: origin at the
// lower left, y going up, positive angles counter-clockwise. QImage and QPainter put
// the origin at the top left with y going down. Every conversion goes through here.
namespace LowerLeftCoordinates {

// A point of an image `height` high, in QImage coordinates.
inline QPointF toImagePoint(const QPointF& point, qreal height)
{
    return {point.x(), height - point.y()};
}

// A rectangle of an image `height` high, in QImage coordinates.
inline QRectF toImageRect(const QRectF& rect, qreal height)
{
    return {rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height()};
}

// A counter-clockwise angle in degrees as QPainter::rotate takes it (clockwise on screen).
inline qreal toPainterDegrees(qreal counterClockwise)
{
    return -counterClockwise;
}

} // namespace LowerLeftCoordinates
