#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Resizing and recompression. Each call builds a new image; a null image gives a null
// image. Sizes are rounded to whole pixels.
namespace ImageSize {

// The whole image stretched into the new size.
QImage resizedImageWithNewSize(const QImage& image, const QSize& size);
// Stretched to that height (or width), the other side keeping the proportions.
QImage resizedImageProportionallyWithHeight(const QImage& image, float height);
QImage resizedImageProportionallyWithWidth(const QImage& image, float width);

// JPEG recompression: factor 1.0 first, then 0.9 times the previous factor while the
// data is over the limit (megaBytes × 1,048,576 bytes), stopping after the encoding
// at a factor of 0.4 or below (0.9^9 ≈ 0.387, ten encodings at most). The result may
// still be over the limit.
struct Compression
{
    QByteArray data;
    float factor = 1.0f;
    int encodings = 0;
};
Compression JPEGdataUnderMegaBytes(const QImage& image, double megaBytes);
// The image decoded back from the last JPEG data of JPEGdataUnderMegaBytes.
QImage compressUnderMegaBytes(const QImage& image, double megaBytes);

} // namespace ImageSize
