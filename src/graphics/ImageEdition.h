#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

// Editing operations of the image editor, thumbnails and crops. Geometry is given
// with the origin at the lower left and angles counter-clockwise. A null source is
// logged as an error and gives a null image.
namespace ImageEdition {

// The rectangle of the source (lower-left origin) as a new image of its size.
QImage croppedImageFromImage(const QImage& image, const QRectF& rect);
// The whole source stretched into the new size.
QImage resizedImageFromImage(const QImage& image, const QSize& size);
// The source turned about its centre. A quarter turn (any odd multiple of 90) swaps
// width and height; other angles keep the size and cut the corners off; 0 gives the
// source itself.
QImage rotatedImageFromImage(const QImage& image, int degrees);
// Mirrored left to right, and top to bottom.
QImage horizontalFlippedImage(const QImage& image);
QImage verticalFlippedImage(const QImage& image);
// 200 by 260: the top of a source taller than 1.3 times its width (that much of it),
// else the whole source, stretched.
QImage thumbnailImageFromImage(const QImage& image);

} // namespace ImageEdition
