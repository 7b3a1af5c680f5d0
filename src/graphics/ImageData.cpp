/*
 * Encodes a QImage in memory as the bytes of a TIFF, JPEG, PNG or GIF file. The calls named after
 * a format, and the one that goes by file name, pass through representationUsingType, which sends
 * GIF to gifData, built on giflib, and the rest to encode, built on QImageWriter.
 * JPEGdataWithFactor goes straight to encode because it has a quality to hand over. When the
 * writer or giflib reports a failure the bytes already gathered are dropped and the result is
 * null.
 */
#include "ImageData.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <memory>

#include <cmath>

#include <gif_lib.h>

namespace ImageData {

namespace {

QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    if (image.isNull())
        return QByteArray();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return QByteArray();
    return data;
}

// The write callback of giflib. UserData is the QByteArray given to EGifOpen, and the returned
// count tells giflib that every byte was taken; a smaller one would count as a write error.
int appendGifBytes(GifFileType* file, const GifByteType* bytes, int size)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), size);
    return size;
}

// GIF89a of at most 256 colours (Qt's reduction of the picture); pixels that are mostly
// transparent share one transparent colour. Null when the image cannot be written so.
QByteArray gifData(const QImage& image)
{
    // GIF stores its width and height in 16 bits, so 65,535 is the largest side.
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        return QByteArray();
    const QImage indexed = image.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_Indexed8);
    const QList<QRgb> table = indexed.colorTable();
    if (table.isEmpty())
        return QByteArray();
    // The colour map's size is a power of two, from 2.
    int bits = 1;
    // Five colours give 3 bits and a map of 8 entries; a single colour still gets a map of 2.
    while ((1 << bits) < table.size())
        ++bits;
    // The deleter frees the map on each return path below.
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(1 << bits, nullptr),
                                                                   GifFreeMapObject);
    if (!map)
        return QByteArray();
    int transparent = -1;
    QList<GifPixelType> remap(table.size());
    for (qsizetype i = 0; i < table.size(); ++i) {
        map->Colors[i] = {GifByteType(qRed(table.at(i))), GifByteType(qGreen(table.at(i))),
                          GifByteType(qBlue(table.at(i)))};
        if (qAlpha(table.at(i)) < 128 && transparent < 0)
            transparent = int(i);
        // A GIF picture has one transparent index, so table entries with an alpha under 128 all
        // map to the first of them: if entries 2 and 5 are such, both become 2. The test above
        // must run first, so that the index is set when it is used here.
        remap[i] = GifPixelType(qAlpha(table.at(i)) < 128 ? transparent : int(i));
    }
    for (int i = int(table.size()); i < (1 << bits); ++i)
        map->Colors[i] = {0, 0, 0};

    QByteArray data;
    int error = 0;
    GifFileType* file = EGifOpen(&data, appendGifBytes, &error);
    if (!file)
        return QByteArray();
    // Has to come before the screen descriptor, because the file signature is written with it.
    EGifSetGifVersion(file, true);
    bool ok = EGifPutScreenDesc(file, image.width(), image.height(), 8, 0, map.get()) == GIF_OK;
    if (ok && transparent >= 0) {
        // A graphic control extension: no disposal, no delay, this transparent colour.
        const GifByteType control[4] = {0x01, 0, 0, GifByteType(transparent)};
        // The extension applies to the image that follows, so it must be written before the image
        // descriptor.
        ok = EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
    }
    // With no local colour map, the pixel indexes refer to the map of the screen descriptor.
    ok = ok && EGifPutImageDesc(file, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    QList<GifPixelType> line(image.width());
    for (int y = 0; ok && y < image.height(); ++y) {
        const uchar* pixels = indexed.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            line[x] = remap.value(pixels[x]);
        ok = EGifPutLine(file, line.data(), image.width()) == GIF_OK;
    }
    // Called even after a failed step, since it also releases the giflib handle. It writes the
    // file's trailer, so its own failure makes the data unusable too.
    if (EGifCloseFile(file, &error) != GIF_OK)
        ok = false;
    return ok ? data : QByteArray();
}

} // namespace

QByteArray representationUsingType(const QImage& image, FileType type)
{
    // PNG leaves the switch to share the last return with values outside the enum.
    switch (type) {
    case TIFF:
        return encode(image, "tiff");
    case JPEG:
        return encode(image, "jpeg");
    case GIF:
        return gifData(image);
    case PNG:
        break;
    }
    return encode(image, "png");
}

QByteArray PNGdata(const QImage& image)
{
    return representationUsingType(image, PNG);
}
QByteArray JPEGdata(const QImage& image)
{
    return representationUsingType(image, JPEG);
}
QByteArray TIFFdata(const QImage& image)
{
    return representationUsingType(image, TIFF);
}
QByteArray GIFdata(const QImage& image)
{
    return representationUsingType(image, GIF);
}

QByteArray JPEGdataWithFactor(const QImage& image, float factor)
{
    // A factor of 0.656 gives quality 66. Without the clamp, -0.01 would give -1, which
    // QImageWriter takes as its default quality instead of the lowest.
    return encode(image, "jpeg", int(std::lround(qBound(0.0f, factor, 1.0f) * 100.0f)));
}

QByteArray JPEGdataWithSize(const QImage& image, const QSize& size)
{
    if (image.isNull() || size.isEmpty())
        return QByteArray();
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    // Ends painting before the image is read by the encoder.
    painter.end();
    return JPEGdata(drawn);
}

QByteArray correctImageDataFromName(const QImage& image, const QString& fileName)
{
    // The suffix is what follows the last dot, so "a.gif.JPG" is written as JPEG.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return JPEGdata(image);
    if (extension == QLatin1String("tiff"))
        return TIFFdata(image);
    if (extension == QLatin1String("gif"))
        return GIFdata(image);
    return PNGdata(image);
}

} // namespace ImageData
