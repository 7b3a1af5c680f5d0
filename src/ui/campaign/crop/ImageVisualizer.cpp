/*
 * Turns mouse events into changes of one ImageCropSelection and paints the result. Each pointer
 * position is flipped to a lower-left origin and given to the selection, whose answer is the
 * cursor to show; the listener is then told where the state may have changed, and a repaint is
 * asked for. Painting flips the rectangles back to Qt's top-left origin. A new image needs
 * setCurrentImage first and resizeWithRatio after it, as the second computes the rectangle the
 * others work in.
 */
#include "ImageVisualizer.h"

#include "graphics/ImageEdition.h"
#include "graphics/LowerLeftCoordinates.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The checkerboard under the image.
QBrush checkerboard()
{
    // Two grey squares on opposite corners of a white tile; the brush repeats the tile, which
    // gives the alternating pattern.
    QPixmap tile(16, 16);
    tile.fill(QColor(255, 255, 255));
    QPainter painter(&tile);
    painter.fillRect(0, 0, 8, 8, QColor(214, 214, 214));
    painter.fillRect(8, 8, 8, 8, QColor(214, 214, 214));
    return QBrush(tile);
}

} // namespace

ImageVisualizer::ImageVisualizer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("imageVisualizer"));
    // Without tracking, Qt sends moves only while a button is down, and neither the hover cursor
    // nor the position label would follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

void ImageVisualizer::setCurrentImage(const QImage& image)
{
    m_currentImage = image;
    update();
}

void ImageVisualizer::resizeWithRatio(double ratio)
{
    m_ratio = ratio;
    // Computed from the widget's size at this moment, so the ratio has to be applied again after a
    // resize.
    m_selection.setImageRect(ImageCropGeometry::imageRect(size(), m_currentImage.size(), ratio));
    update();
    delegation();
}

void ImageVisualizer::setRectExists(bool exists)
{
    m_selection.setRectExists(exists);
    update();
}

QImage ImageVisualizer::croppedImage() const
{
    if (!m_selection.isUsable())
        return m_currentImage;
    // The selection is in view coordinates; the ratio the image is shown at is needed to bring it
    // back to the image's own size.
    const QRectF cut =
        ImageCropGeometry::cropRect(m_selection.imageRect(), m_selection.selection(), m_currentImage.size(), m_ratio);
    // A selection can be usable and still give an empty cut; the whole image is returned then too.
    if (cut.isEmpty())
        return m_currentImage;
    return ImageEdition::croppedImageFromImage(m_currentImage, cut);
}

QPointF ImageVisualizer::lowerLeft(const QPointF& point) const
{
    return LowerLeftCoordinates::toImagePoint(point, height());
}

void ImageVisualizer::delegation()
{
    // Calling an empty std::function throws, and a listener is optional.
    if (m_listener)
        m_listener(m_selection.isUsable());
}

void ImageVisualizer::apply(ImageCropSelection::Cursor cursor)
{
    using Cursor = ImageCropSelection::Cursor;
    switch (cursor) {
    case Cursor::Unchanged:
        return;
    case Cursor::Arrow:
        return setCursor(Qt::ArrowCursor);
    case Cursor::Crosshair:
        return setCursor(Qt::CrossCursor);
    case Cursor::OpenHand:
        return setCursor(Qt::OpenHandCursor);
    case Cursor::ClosedHand:
        return setCursor(Qt::ClosedHandCursor);
    case Cursor::ResizeLeftRight:
        return setCursor(Qt::SizeHorCursor);
    case Cursor::ResizeUpDown:
        return setCursor(Qt::SizeVerCursor);
    // Qt's F diagonal runs from top left to bottom right, its B diagonal from bottom left to top
    // right.
    case Cursor::ResizeNorthWestSouthEast:
        return setCursor(Qt::SizeFDiagCursor);
    case Cursor::ResizeNorthEastSouthWest:
        return setCursor(Qt::SizeBDiagCursor);
    }
}

void ImageVisualizer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Read before press(), which may change it: the listener is told only when the press did not
    // start on a fixed selection.
    const bool wasFixed = m_selection.isFixed();
    apply(m_selection.press(lowerLeft(event->position())));
    if (!wasFixed)
        delegation();
    update();
}

void ImageVisualizer::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = lowerLeft(event->position());
    if (!m_selection.isDragging()) {
        apply(m_selection.hover(point));
        // Repaints on plain hovering too, because the position label moves with the pointer.
        update();
        return;
    }
    // Leaving the image while a new selection is drawn fixes it there.
    if (!m_selection.isFixed() && !ImageCropGeometry::contains(m_selection.imageRect(), point))
        apply(m_selection.leave(point));
    else
        apply(m_selection.drag(point));
    delegation();
    update();
}

void ImageVisualizer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    apply(m_selection.release(lowerLeft(event->position())));
    delegation();
    update();
}

void ImageVisualizer::leaveEvent(QEvent* event)
{
    // Clears the position label, which paintEvent draws only while the pointer is over the widget.
    update();
    QWidget::leaveEvent(event);
}

void ImageVisualizer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), checkerboard());
    painter.setPen(QColor::fromRgbF(0.5, 0.5, 0.5));
    // The half-pixel offset centres the one-pixel line on the pixels: at a width of 600 it runs
    // from 0.5 to 599.5, inside the widget.
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
    if (m_currentImage.isNull())
        return;
    const auto toView = [this](const QRectF& r) { return LowerLeftCoordinates::toImageRect(r, height()); };
    const QRectF image = toView(m_selection.imageRect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(image, m_currentImage);
    if (m_selection.rectExists() && m_selection.hasEnd()) {
        const QRectF selection = toView(m_selection.selection());
        if (selection.width() > 1 && selection.height() > 1) {
            QPainterPath veil;
            // Points inside both rectangles count twice and stay unfilled, so the grey covers the
            // image except for the selection.
            veil.setFillRule(Qt::OddEvenFill);
            veil.addRect(image);
            veil.addRect(selection);
            painter.fillPath(veil, QColor::fromRgbF(0.5, 0.5, 0.5, 0.5));
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selection);
    }
    // While no selection is fixed, the pointer's position in the image.
    const QPointF mouse = m_selection.mouseLocation();
    if (!m_selection.isFixed() && underMouse() && ImageCropGeometry::contains(m_selection.imageRect(), mouse)) {
        const QPointF at = ImageCropGeometry::placeInImage(mouse, m_selection.imageRect());
        double x = mouse.x() + 10;
        if (at.x() + 40 > m_selection.imageRect().right())
            x = mouse.x() - 30;
        // The labels sit 18 and 34 below the pointer; near the image's bottom they move above it.
        // With the pointer at 30, the baselines become 52 and 36 instead of 12 and -4.
        const double lift = at.y() < 40 ? 40 : 0;
        const auto label = [&](const QString& text, double y) {
            QPainterPath path;
            // Text is placed by its baseline in Qt's top-left coordinates, so the height is turned
            // here by hand.
            path.addText(QPointF(x, height() - (y + lift)), font(), text);
            painter.setRenderHint(QPainter::Antialiasing);
            // The outline goes first: the white fill then covers its inner half and leaves the
            // digits readable on dark and light images.
            painter.strokePath(path, QPen(Qt::black, 2));
            painter.fillPath(path, Qt::white);
        };
        // int() cuts the fraction off: 12.9 is shown as 12. The horizontal position is the upper
        // label, the vertical one 16 below it.
        label(QString::number(int(at.x())), mouse.y() - 18);
        label(QString::number(int(at.y())), mouse.y() - 34);
    }
}
