/*
 * Computes where an image and its crop selection lie in a view, and turns mouse events into that
 * selection. Here y grows upward, so the Top handle sits at y plus height and QRectF's top() is
 * the lower edge. While m_fixed is false a drag draws the corners m_start and m_end; once it is
 * true the same calls resize by a handle or move the whole. m_reference is the point from which
 * the next step is measured. setImageRect comes first, as the corners are held within that
 * rectangle.
 */
#include "ImageCropSelection.h"

#include "core/Log.h"

#include <algorithm>
#include <cmath>

namespace ImageCropGeometry {

// Centred in the view; a larger image gets a negative origin. An 800 by 400 image at ratio 0.5 in
// a 500 by 400 view gives (50, 100, 400, 200).
QRectF imageRect(const QSizeF& viewSize, const QSizeF& imageSize, double ratio)
{
    const double width = imageSize.width() * ratio;
    const double height = imageSize.height() * ratio;
    return {viewSize.width() / 2 - width / 2, viewSize.height() / 2 - height / 2, width, height};
}

QRectF selectionRect(const QPointF& a, const QPointF& b)
{
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y())};
}

QPointF placeInImage(const QPointF& point, const QRectF& image)
{
    // std::clamp needs a low bound not above the high one; the max keeps that true for a rectangle
    // of negative size.
    return {std::clamp(point.x(), image.left(), std::max(image.left(), image.right())),
            std::clamp(point.y(), image.top(), std::max(image.top(), image.bottom()))};
}

bool contains(const QRectF& rect, const QPointF& point)
{
    return point.x() >= rect.left() && point.x() <= rect.right() && point.y() >= rect.top() &&
           point.y() <= rect.bottom();
}

std::optional<double> fitRatio(const QSizeF& area, const QSizeF& imageSize)
{
    if (imageSize.width() <= 0 || imageSize.height() <= 0 || area.width() <= 0 || area.height() <= 0)
        return std::nullopt;
    // The smaller ratio lets both sides fit: an 800 by 400 image in a 400 by 300 area gives
    // min(0.5, 0.75) = 0.5.
    return std::min(float(area.width() / imageSize.width()), float(area.height() / imageSize.height()));
}

QRectF handleRect(const QRectF& s, int handle)
{
    const double x = s.x(), y = s.y(), w = s.width(), h = s.height();
    const auto corner = [&](double cx, double cy) {
        // The edge bands start 24 in, where a corner of side 48 ends: a height of 100 leaves a
        // left band 52 long. At a height of 48 or less the left and right bands vanish and the
        // corners shrink to the shorter side.
        const double side = h > 48 ? 48 : std::min(w, h);
        return QRectF(cx - side / 2, cy - side / 2, side, side);
    };
    switch (handle) {
    case Left:
        return h > 48 ? QRectF(x - 13, y + 24, 26, h - 48) : QRectF();
    case Right:
        return h > 48 ? QRectF(x + w - 13, y + 24, 26, h - 48) : QRectF();
    case Top:
        return w > 48 ? QRectF(x + 24, y + h - 13, w - 48, 26) : QRectF();
    case Bottom:
        return w > 48 ? QRectF(x + 24, y - 13, w - 48, 26) : QRectF();
    case LeftTop:
        return corner(x, y + h);
    case LeftBottom:
        return corner(x, y);
    case RightTop:
        return corner(x + w, y + h);
    case RightBottom:
        return corner(x + w, y);
    default:
        QV_LOG_WARN("Warning: Tracking area not defined, return zero.");
        return QRectF();
    }
}

Handle handleAt(const QRectF& selection, const QPointF& point)
{
    for (int handle = Left; handle <= RightBottom; ++handle) {
        const QRectF rect = handleRect(selection, handle);
        // An absent band is the rectangle (0, 0, 0, 0), whose inclusive borders would hold the
        // point (0, 0) without the null check.
        if (!rect.isNull() && contains(rect, point))
            return Handle(handle);
    }
    return NoHandle;
}

QRectF cropRect(const QRectF& image, const QRectF& selection, const QSizeF& imageSize, double ratio)
{
    if (image.width() <= 0 || image.height() <= 0 || imageSize.isEmpty() || ratio <= 0)
        return QRectF();
    // The offset within the shown image is scaled to image pixels, y from the lower edge; only the
    // size is truncated. For an 800 by 400 image shown at ratio 0.5 in (50, 100, 400, 200), the
    // selection (100, 150, 100.3, 50) gives (100, 100, 200, 100).
    const float x = float(imageSize.width()) * float(selection.x() - image.x()) / float(image.width());
    const float y = float(imageSize.height()) * float(selection.y() - image.y()) / float(image.height());
    return {x, y, std::trunc(selection.width() / ratio), std::trunc(selection.height() / ratio)};
}

} // namespace ImageCropGeometry

using namespace ImageCropGeometry;

void ImageCropSelection::setImageRect(const QRectF& imageRect)
{
    // Makes isUsable answer false until the next press.
    m_rectExists = false;
    m_imageRect = imageRect;
}

bool ImageCropSelection::isUsable() const
{
    const QRectF s = selection();
    return m_rectExists && hasEnd() && s.width() >= 1 && s.height() >= 1;
}

ImageCropSelection::Cursor ImageCropSelection::press(const QPointF& point)
{
    m_dragging = true;
    m_rectExists = true;
    m_mouse = point;
    if (!m_fixed) {
        m_start = placeInImage(point, m_imageRect);
        m_end = QPointF();
        return Cursor::Unchanged;
    }
    // Handles are tried before the inside, since they reach into the selection and a press on them
    // would otherwise start a move.
    if (const Handle handle = handleAt(selection(), point)) {
        m_reference = point;
        m_resizing = true;
        m_handle = handle;
        return Cursor::Unchanged;
    }
    if (contains(selection(), point)) {
        m_reference = point;
        return Cursor::ClosedHand;
    }
    // Elsewhere: the selection is dropped, the next press starts a new one.
    m_dragging = false;
    m_fixed = false;
    m_start = m_end = QPointF();
    return Cursor::Crosshair;
}

namespace {

// Whether [low, high] stays within [min, max], in single precision.
bool within(double low, double high, double min, double max)
{
    // Rounding to float absorbs the noise of repeated additions: 0.1 + 0.2 passes a limit of 0.3,
    // which it exceeds in double.
    return float(low) >= float(min) && float(high) <= float(max);
}

} // namespace

// Moves one edge (handle 1 to 4) by delta along its axis; false when it cannot be
// written: both corners share it, or it would pass the opposite edge.
bool ImageCropSelection::moveEdge(int handle, double delta, QRectF image)
{
    const bool horizontal = handle == Left || handle == Right;
    double& a = horizontal ? m_start.rx() : m_start.ry();
    double& b = horizontal ? m_end.rx() : m_end.ry();
    if (a == b)
        return false;
    const bool lowEdge = handle == Left || handle == Bottom;
    // The corners may lie either way round. With m_start.x 200 and m_end.x 50, Left picks m_end
    // (50) and Right picks m_start (200).
    double& edge = (lowEdge == (a < b)) ? a : b;
    const double opposite = &edge == &a ? b : a;
    const double min = horizontal ? image.left() : image.top();
    const double max = horizontal ? image.right() : image.bottom();
    double moved = edge + delta;
    // A step that would leave the image is dropped whole, not cut to the border: an edge at 440
    // moved by 15 under a limit of 450 stays at 440. It still counts as written.
    if (!within(std::min(edge, moved), std::max(edge, moved), min, max))
        moved = edge;
    if (lowEdge ? moved >= opposite : moved <= opposite)
        return false;
    edge = moved;
    return true;
}

ImageCropSelection::Cursor ImageCropSelection::resizeTo(const QPointF& point)
{
    const QPointF d = point - m_reference;
    bool written = false;
    switch (m_handle) {
    case Left:
    case Right:
        written = moveEdge(m_handle, d.x(), m_imageRect);
        break;
    case Top:
    case Bottom:
        written = moveEdge(m_handle, d.y(), m_imageRect);
        break;
    default: {
        // A corner is handled as its two edges, so one axis can go on while the other is refused.
        const int horizontal = (m_handle == LeftTop || m_handle == LeftBottom) ? Left : Right;
        const int vertical = (m_handle == LeftTop || m_handle == RightTop) ? Top : Bottom;
        const bool x = moveEdge(horizontal, d.x(), m_imageRect);
        const bool y = moveEdge(vertical, d.y(), m_imageRect);
        written = x || y;
    }
    }
    // After a refused step the old reference stays, so the edge moves again once the pointer is
    // back on its side of the opposite edge.
    if (written)
        m_reference = point;
    return Cursor::Unchanged;
}

ImageCropSelection::Cursor ImageCropSelection::drag(const QPointF& point)
{
    if (!m_dragging)
        return Cursor::Unchanged;
    m_mouse = point;
    if (!m_fixed) {
        m_end = placeInImage(point, m_imageRect);
        return Cursor::Unchanged;
    }
    if (m_resizing)
        return resizeTo(point);
    // A move: each axis shifts only while the selection stays inside the image.
    const QPointF d = point - m_reference;
    // Both corners shift by the same amount, so a move keeps the size.
    const QRectF s = selection();
    if (within(s.left() + d.x(), s.right() + d.x(), m_imageRect.left(), m_imageRect.right())) {
        m_start.rx() += d.x();
        m_end.rx() += d.x();
    }
    if (within(s.top() + d.y(), s.bottom() + d.y(), m_imageRect.top(), m_imageRect.bottom())) {
        m_start.ry() += d.y();
        m_end.ry() += d.y();
    }
    m_reference = point;
    return Cursor::Unchanged;
}

ImageCropSelection::Cursor ImageCropSelection::release(const QPointF& point)
{
    Cursor cursor = Cursor::Unchanged;
    m_mouse = point;
    if (m_fixed) {
        m_dragging = false;
        cursor = contains(selection(), point) ? Cursor::OpenHand : Cursor::Arrow;
    } else if (m_dragging) {
        m_end = placeInImage(point, m_imageRect);
        m_dragging = false;
        // A click without movement leaves both corners equal and fixes nothing, so the next press
        // starts afresh.
        m_fixed = m_start != m_end;
    }
    // Without this reset a later drag from inside the selection would still resize it.
    m_resizing = false;
    m_handle = NoHandle;
    return cursor;
}

ImageCropSelection::Cursor ImageCropSelection::leave(const QPointF& point)
{
    m_mouse = point;
    // Leaving the view ends the drawing of a new selection, but not a move or resize of a fixed
    // one, which goes on until release.
    if (m_fixed || !m_dragging)
        return m_fixed && !m_dragging && contains(selection(), point) ? Cursor::OpenHand : Cursor::Unchanged;
    m_end = placeInImage(point, m_imageRect);
    m_dragging = false;
    m_fixed = true;
    return Cursor::Arrow;
}

ImageCropSelection::Cursor ImageCropSelection::hover(const QPointF& point)
{
    m_mouse = point;
    if (!m_fixed)
        return Cursor::Crosshair;
    if (m_dragging)
        return Cursor::Unchanged;
    switch (handleAt(selection(), point)) {
    case Left:
    case Right:
        return Cursor::ResizeLeftRight;
    case Top:
    case Bottom:
        return Cursor::ResizeUpDown;
    case LeftTop:
    case RightBottom:
        return Cursor::ResizeNorthWestSouthEast;
    case RightTop:
    case LeftBottom:
        return Cursor::ResizeNorthEastSouthWest;
    default:
        return contains(selection(), point) ? Cursor::OpenHand : Cursor::Arrow;
    }
}
