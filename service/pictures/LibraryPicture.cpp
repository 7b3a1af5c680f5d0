#include "LibraryPicture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace LibraryPicture {

QByteArray jpeg(const QString& fileName)
{
    const QByteArray digest = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha1);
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

} // namespace LibraryPicture
