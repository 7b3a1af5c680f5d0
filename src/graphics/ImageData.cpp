#include "ImageData.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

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

} // namespace

QByteArray representationUsingType(const QImage& image, FileType type)
{
    switch (type) {
    case TIFF:
        return encode(image, "tiff");
    case JPEG:
        return encode(image, "jpeg");
    case GIF:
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
    painter.end();
    return JPEGdata(drawn);
}

QByteArray correctImageDataFromName(const QImage& image, const QString& fileName)
{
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
