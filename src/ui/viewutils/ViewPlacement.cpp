/*
 * Raises widgets, finds their origin in the window and snaps rectangles to device pixels.
 * Alignment goes from widget to window coordinates, scales to pixels, rounds each edge by its
 * options, then undoes both steps.
 */
#include "ViewPlacement.h"

#include <QWidget>

#include <cmath>

namespace ViewBringToFront {

void bringToFront(QWidget* widget)
{
    if (widget && widget->parentWidget())
        widget->raise();
}

} // namespace ViewBringToFront

namespace ViewOrigin {

QPoint originFromWindow(const QWidget* widget)
{
    if (!widget)
        return {};
    return widget->mapTo(widget->window(), QPoint(0, 0));
}

} // namespace ViewOrigin

namespace ViewAlignment {

namespace {

// One edge in device pixels; `low` edges (min) move up when inward, `high` ones down.
qreal alignEdge(qreal value, unsigned options, unsigned inward, unsigned outward, unsigned nearest, bool low)
{
    // When several options are given for one edge, nearest wins over inward, and inward over
    // outward.
    if (options & nearest)
        return std::round(value);
    if (options & inward)
        return low ? std::ceil(value) : std::floor(value);
    if (options & outward)
        return low ? std::floor(value) : std::ceil(value);
    return value;
}

} // namespace

QRectF backingAlignedRect(const QRectF& rect, unsigned options, qreal pixelRatio, const QPointF& offset)
{
    const qreal ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    // The offset matters at fractional ratios: at 1.5, x = 1 in a widget placed at 3 falls on
    // pixel 6, while 1 alone would give 1.5.
    const QRectF device((rect.topLeft() + offset) * ratio, rect.size() * ratio);
    const qreal minX = alignEdge(device.left(), options, AlignMinXInward, AlignMinXOutward, AlignMinXNearest, true);
    const qreal minY = alignEdge(device.top(), options, AlignMinYInward, AlignMinYOutward, AlignMinYNearest, true);
    const qreal maxX = alignEdge(device.right(), options, AlignMaxXInward, AlignMaxXOutward, AlignMaxXNearest, false);
    const qreal maxY = alignEdge(device.bottom(), options, AlignMaxYInward, AlignMaxYOutward, AlignMaxYNearest, false);
    // Inward rounding can cross the edges of a thin rectangle: 10.1 to 10.4 at ratio 1 becomes 11
    // and 10, so the maximum is raised to 11 and the width is 0.
    const QRectF aligned(QPointF(minX, minY) / ratio, QPointF(qMax(minX, maxX), qMax(minY, maxY)) / ratio);
    return aligned.translated(-offset);
}

QRectF viewBackingAlignedRect(const QWidget* widget, const QRectF& rect, unsigned options)
{
    if (!widget)
        return backingAlignedRect(rect, options, 1.0);
    return backingAlignedRect(rect, options, widget->devicePixelRatioF(), ViewOrigin::originFromWindow(widget));
}

} // namespace ViewAlignment
