/*
 * Paints icons in the given colour on transparent images, drawing in point coordinates on a canvas
 * with twice as many pixels each way.
 */
#include "SettingsIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace SettingsIcons {
namespace {

// 16 points give 32 x 32 pixels, and the pixel ratio of 2 makes QPainter scale to match. The fill
// is needed because a new QImage holds uninitialised pixels.
QImage canvas(int points)
{
    QImage image(points * 2, points * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage document(const QColor& color)
{
    QImage image = canvas(16);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.2));
    QPainterPath page;
    page.moveTo(3, 1);
    page.lineTo(10, 1);
    page.lineTo(13, 4);
    page.lineTo(13, 15);
    page.lineTo(3, 15);
    page.closeSubpath();
    painter.drawPath(page);
    for (const int y : {6, 9, 12})
        painter.drawLine(QPointF(5, y), QPointF(11, y));
    return image;
}

QImage roundClock(const QColor& color)
{
    QImage image = canvas(14);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.4));
    // Radius 6 around (7, 7), where both hands start; half the 1.4 pen still fits inside the 14
    // points.
    painter.drawEllipse(QRectF(1, 1, 12, 12));
    painter.drawLine(QPointF(7, 7), QPointF(7, 3.5));
    painter.drawLine(QPointF(7, 7), QPointF(9.5, 8.5));
    return image;
}

} // namespace SettingsIcons
