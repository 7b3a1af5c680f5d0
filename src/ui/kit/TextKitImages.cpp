/*
 * Finds an image by name, first among the image files and then among five small drawings made in
 * code. The drawing functions share one transparent double-resolution canvas and paint on it in
 * point coordinates. A table maps names to functions, not to finished images, so a drawing is made
 * anew for each request that reaches it.
 */
#include "ui/kit/TextKitImages.h"

#include "ui/kit/KitImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace TextKitImages {
namespace {

// Drawn at twice the point size, shown at the point size.
QImage canvas(int width, int height)
{
    QImage image(width * 2, height * 2, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so it has to be cleared before shapes are blended
    // onto it.
    image.fill(Qt::transparent);
    // With the ratio set, a painter on the image works in points: the 15 by 15 canvas has 30 by 30
    // pixels, yet its coordinates still run from 0 to 15.
    image.setDevicePixelRatio(2);
    return image;
}

QImage infoRound()
{
    QImage image = canvas(15, 15);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    painter.drawEllipse(QRectF(0.8, 0.8, 13.4, 13.4));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(6.6, 3.2, 1.8, 1.8));
    painter.drawRoundedRect(QRectF(6.7, 6.0, 1.6, 5.6), 0.5, 0.5);
    return image;
}

QImage closeCross()
{
    QImage image = canvas(12, 12);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2.5, 2.5), QPointF(9.5, 9.5));
    painter.drawLine(QPointF(9.5, 2.5), QPointF(2.5, 9.5));
    return image;
}

QImage lockPattern()
{
    // Light diagonal hatching over a pale grey: the field below shows through.
    QImage image = canvas(8, 8);
    QPainter painter(&image);
    painter.fillRect(QRectF(0, 0, 8, 8), QColor(236, 236, 236, 200));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    // Both ends lie one point outside the 8 by 8 tile, so the line crosses it from corner to
    // corner and its caps are cut off.
    painter.drawLine(QPointF(-1, 9), QPointF(9, -1));
    return image;
}

QImage sortArrow(bool up)
{
    QImage image = canvas(10, 10);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPainterPath path;
    // Since y grows downwards, the upward arrow has its base at 7.5 and its tip at 2.5; the other
    // branch swaps the two.
    if (up) {
        path.moveTo(1, 7.5);
        path.lineTo(9, 7.5);
        path.lineTo(5, 2.5);
    } else {
        path.moveTo(1, 2.5);
        path.lineTo(9, 2.5);
        path.lineTo(5, 7.5);
    }
    path.closeSubpath();
    painter.drawPath(path);
    return image;
}

} // namespace

QImage imageNamed(const QString& name)
{
    QImage image = KitImages::imageNamed(name);
    if (!image.isNull())
        return image;
    static const QHash<QString, std::function<QImage()>> drawings = {
        {QStringLiteral("info-round"), infoRound},
        {QStringLiteral("close"), closeCross},
        {QStringLiteral("lockTextField"), lockPattern},
        {QStringLiteral("iconArrowDown10"), [] { return sortArrow(false); }},
        {QStringLiteral("iconArrowTop10"), [] { return sortArrow(true); }},
    };
    // The file lookup above got the name as given; for the drawings a ".png" ending is dropped, so
    // "close.png" and "close" give the same cross. The match is case-sensitive.
    QString base = name;
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    const auto it = drawings.constFind(base);
    return it == drawings.constEnd() ? QImage() : (*it)();
}

} // namespace TextKitImages
