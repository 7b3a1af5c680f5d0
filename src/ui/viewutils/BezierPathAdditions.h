#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <functional>

class QFont;
class QPainter;

// Outlines: rounded rectangles with chosen corners, text outlines, inner shadows.
namespace BezierPathAdditions {

// Corners as seen on screen; combine them (TopLeft | TopRight for both top corners).
enum Corner : unsigned
{
    BottomLeft = 1,
    BottomRight = 2,
    TopLeft = 4,
    TopRight = 8,
    AllCorners = 15
};

// A new path with appendBezierPathWithRoundedRect.
QPainterPath bezierPathWithRoundedRect(const QRectF& rect, unsigned corners, qreal radius, bool flipped = true);
// Appends the outline of the rectangle with the masked corners rounded (the radius at
// most half the shorter side). It starts at the middle of the edge at minimum y and
// runs through the corner at (maxX, minY), (maxX, maxY), (minX, maxY), (minX, minY),
// and is left open. `flipped` is true for y going down (widgets, QImage), where
// minimum y is the top: the corner bits keep their on-screen meaning either way.
void appendBezierPathWithRoundedRect(QPainterPath& path, const QRectF& rect, unsigned corners, qreal radius,
                                     bool flipped = true);

// The outline of the text in the font, as one line whose baseline starts at the
// path's current point ((0, 0) for an empty path).
QPainterPath bezierPathWithString(const QString& text, const QFont& font);
void appendBezierPathWithString(QPainterPath& path, const QString& text, const QFont& font);

// A shadow: offset (y down), blur radius and colour.
struct Shadow
{
    QPointF offset;
    qreal blurRadius = 0;
    QColor color = QColor(0, 0, 0, 85);
};
// Paints the shadow that the outside of the path casts into it: only the inside of
// the path is touched. The painter's state is left as it was.
void applyInnerShadow(QPainter& painter, const QPainterPath& path, const Shadow& shadow);

// Calls the callback once with a copy of the path made from its elements (moves,
// lines and curves); not at all for an empty path.
void quartzPathUsing(const QPainterPath& path, const std::function<void(const QPainterPath&)>& callback);

} // namespace BezierPathAdditions
