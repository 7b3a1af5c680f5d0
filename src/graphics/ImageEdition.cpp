/*
 * Crops, resizes, turns and mirrors images without changing the source, and makes thumbnails by
 * chaining the crop and the resize. Rectangles and angles pass through LowerLeftCoordinates before
 * they reach QImage or QPainter. Except for whole-pixel crops and resizes, the operations here
 * draw the source through a painter onto a transparent canvas.
 */
#include "ImageEdition.h"

#include "ImageSize.h"
#include "LowerLeftCoordinates.h"
#include "core/Log.h"

#include <QPainter>

#include <cmath>

namespace ImageEdition {

namespace {

// A QImage made from a size has uninitialised pixels, so the fill is what makes the areas left
// undrawn transparent.
QImage transparentImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool isWhole(qreal value)
{
    return value == std::floor(value);
}

} // namespace

QImage croppedImageFromImage(const QImage& image, const QRectF& rect)
{
    if (image.isNull()) {
        QV_LOG_ERROR("ERROR (croppedImageFromImage) -> image is nil ");
        return QImage();
    }
    // In an image 100 high, a rectangle at y 10 and 20 high starts at row 70 from the top.
    const QRectF source = LowerLeftCoordinates::toImageRect(rect, image.height());
    // One fraction, such as x = 2.5, is enough to send the crop to the smoothed drawing below.
    if (isWhole(source.x()) && isWhole(source.y()) && isWhole(source.width()) && isWhole(source.height()))
        return image.copy(source.toRect()); // exact pixels; outside the source is transparent
    // The canvas needs whole pixels: a width of 10.6 becomes 11, and the source area is stretched
    // to fill it.
    const QSize size(int(std::lround(rect.width())), int(std::lround(rect.height())));
    if (size.isEmpty())
        return QImage();
    QImage cropped = transparentImage(size);
    QPainter painter(&cropped);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image, source);
    return cropped;
}

QImage resizedImageFromImage(const QImage& image, const QSize& size)
{
    if (image.isNull()) {
        QV_LOG_ERROR("ERROR (resizedImageFromImage) -> image is nil ");
        return QImage();
    }
    return ImageSize::resizedImageWithNewSize(image, size);
}

QImage rotatedImageFromImage(const QImage& image, int degrees)
{
    if (image.isNull()) {
        QV_LOG_ERROR("ERROR (rotatedImageFromImage) -> image is nil ");
        return QImage();
    }
    if (degrees == 0)
        return image;
    // 90, 270 and -90 pass; 180 fails the first test and 45 the second.
    const bool quarterTurn = degrees % 180 != 0 && degrees % 90 == 0;
    const QSize size = quarterTurn ? image.size().transposed() : image.size();
    QImage rotated = transparentImage(size);
    QPainter painter(&rotated);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Puts the origin at the canvas centre, so that the turn happens about it. A 40 by 20 image
    // turned by 90 gets a 20 by 40 canvas with the origin at (10, 20), and is drawn from (-20,
    // -10).
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(LowerLeftCoordinates::toPainterDegrees(degrees));
    painter.drawImage(QPointF(-image.width() / 2.0, -image.height() / 2.0), image);
    return rotated;
}

QImage horizontalFlippedImage(const QImage& image)
{
    if (image.isNull()) {
        QV_LOG_ERROR("ERROR (horizontalFlippedImage) -> image is nil ");
        return QImage();
    }
    QImage flipped = transparentImage(image.size());
    QPainter painter(&flipped);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The mirroring sends x to -x, off the canvas; this shift brings it back to width - x, so the
    // first column lands last.
    painter.translate(image.width(), 0);
    painter.scale(-1, 1);
    painter.drawImage(QPointF(0, 0), image);
    return flipped;
}

QImage verticalFlippedImage(const QImage& image)
{
    if (image.isNull()) {
        QV_LOG_ERROR("ERROR (verticalFlippedImage) -> image is nil ");
        return QImage();
    }
    QImage flipped = transparentImage(image.size());
    QPainter painter(&flipped);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Same shift for the height, so that the first row lands last.
    painter.translate(0, image.height());
    painter.scale(1, -1);
    painter.drawImage(QPointF(0, 0), image);
    return flipped;
}

// A 100 by 200 source keeps its top 130 rows, the rectangle starting at y 70 from the bottom; 200
// by 260 has the same 1.3 proportion, so that part is not distorted. A null source skips the crop,
// as 0 is not over 0, and is logged by resizedImageFromImage.
QImage thumbnailImageFromImage(const QImage& image)
{
    const float maximumHeight = float(image.width() * 1.3);
    QImage top = image;
    if (image.height() > maximumHeight)
        top = croppedImageFromImage(image, QRectF(0, image.height() - maximumHeight, image.width(), maximumHeight));
    return resizedImageFromImage(top, QSize(200, 260));
}

} // namespace ImageEdition
