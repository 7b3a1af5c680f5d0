/*
 * Draws pictures in memory and returns them as encoded bytes, without touching a file. In jpeg()
 * and capturePng() a SHA-1 digest of the name replaces random choices, so a name keeps its look;
 * mapPng() depends only on its arguments.
 */
#include "LibraryPicture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace LibraryPicture {
namespace {

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Reads digest bytes 0 to 17 of SHA-1's 20: two gradient hues, then four each for the ellipses'
// hues, x, y and radii.
QByteArray jpeg(const QString& fileName)
{
    const QByteArray digest = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha1);
    // char may be signed: without the cast, 0xC8 could read as -56, an invalid hue, instead of
    // 200, which scales to 281.
    const auto byte = [&digest](int i) { return static_cast<unsigned char>(digest.at(i)); };
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 240);
    gradient.setColorAt(0, QColor::fromHsv(byte(0) * 359 / 255, 140, 230));
    gradient.setColorAt(1, QColor::fromHsv(byte(1) * 359 / 255, 200, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(QColor::fromHsv(byte(2 + i) * 359 / 255, 90, 250, 160));
        // Centres may lie on the border, so an ellipse can be cut off; radii run from 20 to 69.
        painter.drawEllipse(QPoint(byte(6 + i) * 320 / 255, byte(10 + i) * 240 / 255), 20 + byte(14 + i) % 50,
                            20 + byte(14 + i) % 50);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

QByteArray mapPng(int width, int height, const QString& markerColor)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE4, 0xD8));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 6));
    // The + 1 keeps the step above zero for widths under 3, where the loop would otherwise never
    // end. A width of 300 draws streets from x = 42, 143 and 244.
    for (int x = width / 7; x < width; x += width / 3 + 1)
        painter.drawLine(x, 0, x + width / 10, height);
    for (int y = height / 5; y < height; y += height / 3 + 1)
        painter.drawLine(0, y, width, y - height / 12);
    QColor marker(markerColor);
    if (!marker.isValid())
        marker = Qt::red;
    painter.setPen(Qt::black);
    painter.setBrush(marker);
    painter.drawEllipse(QPoint(width / 2, height / 2), 8, 8);
    painter.end();
    return pngBytes(image);
}

QByteArray capturePng(const QString& fileName)
{
    // A mail client's window around a message: its bar in a colour of the name, then the
    // message's header, picture and lines of text.
    const QByteArray digest = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha1);
    const QColor tint = QColor::fromHsv(static_cast<unsigned char>(digest.at(0)) * 359 / 255, 150, 200);
    QImage image(600, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, 600, 48, tint);
    painter.fillRect(40, 80, 520, 60, tint.lighter(150));
    painter.fillRect(40, 170, 520, 260, QColor(0xDD, 0xDD, 0xDD));
    // Varies the line lengths to look like text: y = 460 gives a width of 420, y = 488 gives 464.
    for (int y = 460; y < 860; y += 28)
        painter.fillRect(40, y, 520 - (y * 37 % 180), 12, QColor(0x99, 0x99, 0x99));
    painter.end();
    return pngBytes(image);
}

} // namespace LibraryPicture
