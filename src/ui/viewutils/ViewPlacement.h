#pragma once

#include <QPoint>
#include <QRectF>

class QWidget;

// Where a view sits: drawing order among its siblings, place in its window, pixel
// alignment.
namespace ViewBringToFront {

// Raises the widget above its siblings; nothing for a widget without a parent.
void bringToFront(QWidget* widget);

} // namespace ViewBringToFront

namespace ViewOrigin {

// The widget's origin (its top-left corner, Qt's origin) in its window's coordinates.
QPoint originFromWindow(const QWidget* widget);

} // namespace ViewOrigin

namespace ViewAlignment {

// How each edge of a rectangle moves to a device pixel.
enum AlignmentOption : unsigned
{
    AlignMinXInward = 1u << 0,
    AlignMinYInward = 1u << 1,
    AlignMaxXInward = 1u << 2,
    AlignMaxYInward = 1u << 3,
    AlignMinXOutward = 1u << 8,
    AlignMinYOutward = 1u << 9,
    AlignMaxXOutward = 1u << 10,
    AlignMaxYOutward = 1u << 11,
    AlignMinXNearest = 1u << 16,
    AlignMinYNearest = 1u << 17,
    AlignMaxXNearest = 1u << 18,
    AlignMaxYNearest = 1u << 19,
    AlignAllEdgesInward = AlignMinXInward | AlignMaxXInward | AlignMinYInward | AlignMaxYInward,
    AlignAllEdgesOutward = AlignMinXOutward | AlignMaxXOutward | AlignMinYOutward | AlignMaxYOutward,
    AlignAllEdgesNearest = AlignMinXNearest | AlignMaxXNearest | AlignMinYNearest | AlignMaxYNearest,
};

// A rectangle in the widget's coordinates with its edges moved onto the device
// pixels of its window (its screen's pixel ratio); an edge without an option stays.
QRectF viewBackingAlignedRect(const QWidget* widget, const QRectF& rect, unsigned options);
// The same for a given pixel ratio and offset of the widget in its window.
QRectF backingAlignedRect(const QRectF& rect, unsigned options, qreal pixelRatio, const QPointF& offset = {});

} // namespace ViewAlignment
