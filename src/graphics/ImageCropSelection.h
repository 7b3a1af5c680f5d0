#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The geometry and the pointer rules of the crop view, in view points with the origin at
// the lower left and y going up (the view maps its events once, see
// LowerLeftCoordinates). The image is shown at a zoom ratio, centred; the user draws a
// selection on it, moves it, and resizes it by eight handles; the crop is the selection
// at the image's own resolution.
namespace ImageCropGeometry {

// The image rectangle: its size times the ratio, centred in the view.
QRectF imageRect(const QSizeF& viewSize, const QSizeF& imageSize, double ratio);
// The rectangle between two corners.
QRectF selectionRect(const QPointF& a, const QPointF& b);
// The point, each coordinate clamped into the rectangle (edges included).
QPointF placeInImage(const QPointF& point, const QRectF& image);
// Edges included.
bool contains(const QRectF& rect, const QPointF& point);
// The ratio that fits the image into the area; none for an empty image or area.
std::optional<double> fitRatio(const QSizeF& area, const QSizeF& imageSize);

// Handles: 1 left, 2 right, 3 top, 4 bottom, 5 left-top, 6 left-bottom, 7 right-top,
// 8 right-bottom. Side bands need the selection taller (or wider) than 48 points; a
// corner is a 48-point square, or one of min(width, height) under that height. Any other
// number gives the empty rectangle (logged).
enum Handle
{
    NoHandle = 0,
    Left = 1,
    Right,
    Top,
    Bottom,
    LeftTop,
    LeftBottom,
    RightTop,
    RightBottom
};
QRectF handleRect(const QRectF& selection, int handle);
// The first handle holding the point, NoHandle when none does.
Handle handleAt(const QRectF& selection, const QPointF& point);

// The part of the image the selection covers, in the image's own points (lower-left
// origin): origin scaled by the image size over the image rectangle, size the selection
// over the ratio, truncated. Empty for an empty image or image rectangle.
QRectF cropRect(const QRectF& imageRect, const QRectF& selection, const QSizeF& imageSize, double ratio);

} // namespace ImageCropGeometry

// The selection of the crop view and how the pointer changes it.
class ImageCropSelection
{
public:
    enum class Cursor
    {
        Unchanged,
        Arrow,
        Crosshair,
        OpenHand,
        ClosedHand,
        ResizeLeftRight,
        ResizeUpDown,
        ResizeNorthWestSouthEast,
        ResizeNorthEastSouthWest
    };

    // The image shown: its rectangle in the view at the last fit; the selection is
    // hidden (not dropped).
    void setImageRect(const QRectF& imageRect);
    const QRectF& imageRect() const { return m_imageRect; }

    // The pointer rules; each answers the cursor the view should show.
    Cursor press(const QPointF& point);
    Cursor drag(const QPointF& point);
    Cursor release(const QPointF& point);
    // The pointer left the image while a new selection was drawn.
    Cursor leave(const QPointF& point);
    Cursor hover(const QPointF& point);

    bool rectExists() const { return m_rectExists; }
    void setRectExists(bool exists) { m_rectExists = exists; }
    bool isFixed() const { return m_fixed; }
    bool isDragging() const { return m_dragging; }
    // The selection as drawn (ending corner set).
    bool hasEnd() const { return m_end != QPointF(); }
    QRectF selection() const { return ImageCropGeometry::selectionRect(m_start, m_end); }
    const QPointF& mouseLocation() const { return m_mouse; }
    // A selection shown and at least one point wide and high.
    bool isUsable() const;

private:
    Cursor resizeTo(const QPointF& point);
    bool moveEdge(int handle, double delta, QRectF rect);

    QPointF m_start;
    QPointF m_end;
    QPointF m_reference;
    QPointF m_mouse;
    QRectF m_imageRect;
    bool m_dragging = false;
    bool m_resizing = false;
    bool m_fixed = false;
    bool m_rectExists = false;
    int m_handle = ImageCropGeometry::NoHandle;
};
