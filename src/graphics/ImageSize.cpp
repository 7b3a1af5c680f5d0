/*
 * Stretches images and recompresses them as JPEG towards a size limit. The proportional calls work
 * out the free side and leave the drawing to resizedImageWithNewSize, while compressUnderMegaBytes
 * decodes what JPEGdataUnderMegaBytes encoded.
 */
#include "ImageSize.h"

#include "ImageData.h"

#include <QPainter>

#include <cmath>

namespace ImageSize {

QImage resizedImageWithNewSize(const QImage& image, const QSize& size)
{
    if (image.isNull() || size.isEmpty())
        return QImage();
    QImage resized(size, QImage::Format_ARGB32_Premultiplied);
    resized.fill(Qt::transparent);
    QPainter painter(&resized);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return resized;
}

QImage resizedImageProportionallyWithHeight(const QImage& image, float height)
{
    if (image.isNull())
        return QImage();
    // A 400 by 300 image brought to height 150 gets a width of 400 × 150 / 300 = 200. A side that
    // rounds to 0 ends in a null image.
    const double width = double(image.width()) * height / image.height();
    return resizedImageWithNewSize(image, QSize(int(std::lround(width)), int(std::lround(height))));
}

QImage resizedImageProportionallyWithWidth(const QImage& image, float width)
{
    if (image.isNull())
        return QImage();
    const double height = double(image.height()) * width / image.width();
    return resizedImageWithNewSize(image, QSize(int(std::lround(width)), int(std::lround(height))));
}

Compression JPEGdataUnderMegaBytes(const QImage& image, double megaBytes)
{
    Compression result;
    if (image.isNull())
        return result;
    const double limit = megaBytes * 1024 * 1024;
    result.data = ImageData::JPEGdataWithFactor(image, result.factor);
    result.encodings = 1;
    while (double(result.data.size()) > limit) {
        result.factor *= 0.9f;
        // Each try encodes the original image again, not the previous JPEG, so losses do not add
        // up.
        result.data = ImageData::JPEGdataWithFactor(image, result.factor);
        ++result.encodings;
        // Tested after the encoding, so the data and the factor returned belong together.
        if (result.factor <= 0.4f)
            break;
    }
    return result;
}

QImage compressUnderMegaBytes(const QImage& image, double megaBytes)
{
    // A null image leaves the data empty, which decodes to a null image.
    const Compression compression = JPEGdataUnderMegaBytes(image, megaBytes);
    return QImage::fromData(compression.data, "JPEG");
}

} // namespace ImageSize
