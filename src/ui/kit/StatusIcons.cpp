/*
 * Finds a status icon by name, preferring an image from KitImages and otherwise drawing one with
 * QPainter. The drawing functions share one transparent double-density canvas, so their
 * coordinates are in points, not pixels. An unknown name gives a null image.
 */
#include "StatusIcons.h"

#include "KitImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage canvas(int size)
{
    // Size 16 allocates 32 by 32 pixels, and the ratio of 2 lets painters work in 0 to 16.
    QImage image(size * 2, size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is drawn over
    // it.
    image.fill(Qt::transparent);
    return image;
}

QImage warning()
{
    QImage image = canvas(16);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(8, 1);
    triangle.lineTo(15, 14.5);
    triangle.lineTo(1, 14.5);
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(242, 127, 1));
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
    // The round cap turns this point into a dot 1.8 wide, the lower part of the exclamation mark.
    painter.drawPoint(QPointF(8, 12.2));
    return image;
}

QImage checkedRoundGreen()
{
    QImage image = canvas(16);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // No pen while the disc is filled, so it gets no outline; the white pen is set afterwards for
    // the tick.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(76, 175, 80));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QList<QPointF>{{4.5, 8.2}, {7, 10.8}, {11.5, 5.5}});
    return image;
}

QImage trash()
{
    QImage image = canvas(15);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1.2));
    painter.drawLine(QPointF(2, 3.5), QPointF(13, 3.5));
    painter.drawRect(QRectF(5.5, 1.5, 4, 2));
    painter.drawRect(QRectF(3.5, 3.5, 8, 10));
    painter.drawLine(QPointF(6, 6), QPointF(6, 11.5));
    painter.drawLine(QPointF(9, 6), QPointF(9, 11.5));
    return image;
}

} // namespace

QImage StatusIcons::imageNamed(const QString& name)
{
    const QImage file = KitImages::imageNamed(name);
    if (!file.isNull())
        return file;
    if (name == QLatin1String("warning"))
        return warning();
    if (name == QLatin1String("checkedroundgreen"))
        return checkedRoundGreen();
    // A blank icon that still takes up 16 points, unlike the null image returned for unknown
    // names.
    if (name == QLatin1String("iconEmpty"))
        return canvas(16);
    if (name == QLatin1String("iconTrash15"))
        return trash();
    return {};
}
