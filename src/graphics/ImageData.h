#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Images encoded as file data. A null image gives null data.
namespace ImageData {

enum FileType : int
{
    TIFF = 0,
    GIF = 2,
    JPEG = 3,
    PNG = 4
};

// The image encoded in that format with the encoder's defaults (JPEG at its default
// quality). GIF is GIF89a in at most 256 colours, the mostly transparent pixels
// transparent.
QByteArray representationUsingType(const QImage& image, FileType type);
QByteArray PNGdata(const QImage& image);
QByteArray JPEGdata(const QImage& image);
QByteArray TIFFdata(const QImage& image);
QByteArray GIFdata(const QImage& image);
// The whole image drawn into a new image of that size, then JPEGdata of it.
QByteArray JPEGdataWithSize(const QImage& image, const QSize& size);
// By the lower-cased extension of the name: "png", "jpg"/"jpeg", "tiff", "gif"; PNG for
// any other (".tif" included) or none.
QByteArray correctImageDataFromName(const QImage& image, const QString& fileName);

// JPEG data at a quality factor from 0 to 1 (1 is the best).
QByteArray JPEGdataWithFactor(const QImage& image, float factor);

} // namespace ImageData
