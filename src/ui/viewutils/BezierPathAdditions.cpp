/*
 * Builds paths with rounded corners or from text, paints inner shadows with a software blur, and
 * copies a path element by element for a callback. The append functions add to the caller's path,
 * and the functions that return a path run them on a new one. Corners are drawn from the path's
 * current position, so their order matters. applyInnerShadow works in an off-screen layer and
 * draws only the part that falls inside the path.
 */
#include "BezierPathAdditions.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace BezierPathAdditions {

namespace {

// The tangent arc at `corner` between the current point and `towards`, as a cubic
// (the two sides meet at a right angle).
void arcAtCorner(QPainterPath& path, const QPointF& corner, const QPointF& towards, qreal radius)
{
    constexpr qreal kappa = 0.5522847498307936; // 4/3 (sqrt(2) - 1)
    const auto unit = [](const QPointF& v) {
        const qreal length = std::hypot(v.x(), v.y());
        // When the current point already lies on the corner there is no direction to follow; a
        // null vector then keeps the arc's end on the corner instead of dividing by zero.
        return length > 0 ? v / length : QPointF();
    };
    // From (50, 0) round the corner (100, 0) towards (100, 50) with radius 10, the line stops at
    // (90, 0) and the arc ends at (100, 10). The rest of that side is drawn by the next line.
    const QPointF start = corner + unit(path.currentPosition() - corner) * radius;
    const QPointF end = corner + unit(towards - corner) * radius;
    path.lineTo(start);
    path.cubicTo(start + (corner - start) * kappa, end + (corner - end) * kappa, end);
}

// Rounded or square, the path ends on the side that leads to the next corner, which is what the
// next call needs to find its incoming direction.
void corner(QPainterPath& path, bool rounded, const QPointF& point, const QPointF& towards, qreal radius)
{
    if (rounded) {
        arcAtCorner(path, point, towards, radius);
    } else {
        path.lineTo(point);
        path.lineTo(towards);
    }
}

// A blur close to a Gaussian of that radius: three box passes each way.
void blur(QImage& image, qreal radius)
{
    // Half width of the box: a radius of 10 gives 5 and a window of 11 pixels. At least 1, so that
    // a small radius still blurs.
    const int r = qMax(1, qRound(radius / 2));
    const int w = image.width();
    const int h = image.height();
    const auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w;
        const int length = horizontal ? w : h;
        // The pass writes its averages into the image itself, so it reads from a copy of the line;
        // otherwise pixels already blurred would enter the next sums.
        QList<QRgb> line(length);
        for (int l = 0; l < lines; ++l) {
            const auto at = [&](int i) -> QRgb& {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(horizontal ? l : i));
                return row[horizontal ? i : l];
            };
            for (int i = 0; i < length; ++i)
                line[i] = at(i);
            int a = 0, rr = 0, g = 0, b = 0;
            const int window = 2 * r + 1;
            // Positions beyond either end repeat the edge pixel, so each sum holds exactly
            // `window` pixels and the division stays right at the borders.
            for (int i = -r; i <= r; ++i) {
                const QRgb p = line[qBound(0, i, length - 1)];
                a += qAlpha(p), rr += qRed(p), g += qGreen(p), b += qBlue(p);
            }
            for (int i = 0; i < length; ++i) {
                at(i) = qRgba(rr / window, g / window, b / window, a / window);
                // The window slides by one pixel: one leaves, one enters, and the cost does not
                // grow with the radius. With r = 1 at i = 0, the edge pixel standing in for -1
                // leaves and pixel 2 enters.
                const QRgb out = line[qBound(0, i - r, length - 1)];
                const QRgb in = line[qBound(0, i + r + 1, length - 1)];
                a += qAlpha(in) - qAlpha(out), rr += qRed(in) - qRed(out);
                g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

} // namespace

QPainterPath bezierPathWithRoundedRect(const QRectF& rect, unsigned corners, qreal radius, bool flipped)
{
    QPainterPath path;
    appendBezierPathWithRoundedRect(path, rect, corners, radius, flipped);
    return path;
}

void appendBezierPathWithRoundedRect(QPainterPath& path, const QRectF& rect, unsigned corners, qreal radius,
                                     bool flipped)
{
    unsigned m = corners & AllCorners;
    // The top and bottom flags of a side are two bits apart, so a shift by two each way swaps
    // them: 1 becomes 4, 4 becomes 1, and 15 stays 15.
    if (flipped) // minimum y is the top: swap the top and bottom bits
        m = ((m << 2) & 15) | ((m >> 2) & 3);
    const qreal minX = rect.left(), maxX = rect.right(), minY = rect.top(), maxY = rect.bottom();
    const qreal midX = rect.center().x(), midY = rect.center().y();
    // Limited to half the shorter side so that two arcs never overlap: a radius of 20 in a 60 by
    // 30 rectangle becomes 15. A negative radius becomes 0.
    const qreal r = qMax<qreal>(0, qMin(radius, qMin(rect.width(), rect.height()) / 2));

    // Starts in the middle of a side, so that the first corner has a straight run before it
    // whether it is rounded or not. A fill joins the end back to this point by itself.
    path.moveTo(midX, minY);
    corner(path, m & BottomRight, {maxX, minY}, {maxX, midY}, r);
    corner(path, m & TopRight, {maxX, maxY}, {midX, maxY}, r);
    corner(path, m & TopLeft, {minX, maxY}, {minX, midY}, r);
    if (m & BottomLeft)
        arcAtCorner(path, {minX, minY}, {midX, minY}, r);
    else
        path.lineTo(minX, minY);
}

QPainterPath bezierPathWithString(const QString& text, const QFont& font)
{
    QPainterPath path;
    appendBezierPathWithString(path, text, font);
    return path;
}

void appendBezierPathWithString(QPainterPath& path, const QString& text, const QFont& font)
{
    // The text's baseline starts at the current position; an empty path gets the origin as its
    // starting point.
    if (path.elementCount() == 0)
        path.moveTo(0, 0);
    path.addText(path.currentPosition(), font, text);
}

void applyInnerShadow(QPainter& painter, const QPainterPath& path, const Shadow& shadow)
{
    if (path.isEmpty())
        return;
    // The area around the path, grown by the offset and blur so that the shadow of
    // its outside reaches into it from every side.
    const qreal growX = std::abs(shadow.offset.x()) + shadow.blurRadius;
    const qreal growY = std::abs(shadow.offset.y()) + shadow.blurRadius;
    const QRectF bounds = path.boundingRect().adjusted(-growX, -growY, growX, growY);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;

    // Sized in device pixels so that the shadow stays sharp on dense screens. The 2 extra pixels
    // cover rounding and keep the layer from being empty. The format is premultiplied, so the blur
    // can average the colour channels without transparent pixels tinting the result.
    QImage layer((bounds.size() * ratio).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        // Brings the top left of the bounds to the layer's origin, then shifts the drawing by the
        // shadow's offset.
        p.translate(-bounds.topLeft() + shadow.offset);
        QPainterPath outside;
        outside.setFillRule(Qt::OddEvenFill);
        // Grown a second time because the offset shifts this rectangle too: with an offset of 3
        // and a blur of 5 it reaches 8 beyond the layer, so no bare strip appears at an edge.
        // Under the odd-even rule the path added next becomes a hole in it.
        outside.addRect(bounds.adjusted(-growX, -growY, growX, growY));
        outside.addPath(path);
        p.fillPath(outside, shadow.color);
    }
    if (shadow.blurRadius > 0)
        blur(layer, shadow.blurRadius * ratio);

    painter.save();
    // Keeps only the shadow that reaches into the path. The clip is intersected with the painter's
    // own, so drawing stays within the area the caller had set, and restore() brings that back.
    painter.setClipPath(path, Qt::IntersectClip);
    painter.drawImage(bounds.topLeft(), layer);
    painter.restore();
}

void quartzPathUsing(const QPainterPath& path, const std::function<void(const QPainterPath&)>& callback)
{
    if (path.elementCount() == 0 || !callback)
        return;
    QPainterPath copy;
    // The fill rule is not one of the elements, so the loop below would lose it.
    copy.setFillRule(path.fillRule());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            copy.moveTo(e);
            break;
        case QPainterPath::LineToElement:
            copy.lineTo(e);
            break;
        case QPainterPath::CurveToElement:
            // A curve is stored as three elements: the first control point here, then the second
            // control point and the end point. The index skips those two once they are used.
            if (i + 2 < path.elementCount()) {
                copy.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break; // consumed with its curve
        }
    }
    // The copy lives only until this function returns; a callback that needs the path later must
    // keep its own.
    callback(copy);
}

} // namespace BezierPathAdditions
