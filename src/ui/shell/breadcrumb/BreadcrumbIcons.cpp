/*
 * Finds or draws the breadcrumb's small pictures and recolours them. A name is first looked up
 * among the program's image files, and a vector glyph is painted only when that lookup gives a
 * null image. Tinting is a separate step that accepts either kind of picture. No state is kept
 * here, so a glyph is painted anew at each call.
 */
#include "BreadcrumbIcons.h"

#include "ui/kit/KitImages.h"
#include "ui/kit/SectionPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace BreadcrumbIcons {

namespace {

QImage drawGlyph(const QString& name)
{
    // 32 pixels at ratio 2 make a square of 16 points, so the path coordinates below run from 0 to
    // 16. The ratio is set before the painter opens, because the painter takes its scale from the
    // image.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPainterPath path;
    if (name == u"home") {
        path.moveTo(8, 1.5);
        path.lineTo(15, 8);
        path.lineTo(13, 8);
        path.lineTo(13, 14);
        path.lineTo(9.5, 14);
        path.lineTo(9.5, 10);
        path.lineTo(6.5, 10);
        path.lineTo(6.5, 14);
        path.lineTo(3, 14);
        path.lineTo(3, 8);
        path.lineTo(1, 8);
        path.closeSubpath();
    } else if (name.startsWith(u"iconSave")) {
        path.addRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        QPainterPath hole;
        hole.addRect(QRectF(4, 3, 8, 4));
        hole.addEllipse(QPointF(8, 11), 2, 2);
        // Cutting the shapes out leaves them transparent, so a later tint colours only the body
        // around them.
        path = path.subtracted(hole);
    } else if (name.startsWith(u"user") || name == u"iconUser") {
        path.addEllipse(QPointF(8, 5), 3.2, 3.2);
        path.addRoundedRect(QRectF(2, 9.5, 12, 6), 3, 3);
    } else if (name == u"bc") {
        // The sections' menu before a section is chosen: three bars.
        for (const qreal y : {3.5, 7.2, 10.9})
            path.addRoundedRect(QRectF(2, y, 12, 1.6), 0.8, 0.8);
    } else {
        // A name the program draws nothing for shows no icon rather than a blank tile.
        return QImage();
    }
    painter.drawPath(path);
    return image;
}

} // namespace

QImage imageNamed(const QString& name)
{
    const QImage file = KitImages::imageNamed(name);
    return file.isNull() ? drawGlyph(name) : file;
}

QImage sectionImage(int section)
{
    return SectionPictures::image(section, 16);
}

QImage tinted(const QImage& image, const QColor& color)
{
    if (image.isNull())
        return image;
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    // SourceIn takes the colour from the fill and the alpha from the picture, so smoothed edges
    // survive.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), result.size()), color);
    painter.end();
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

} // namespace BreadcrumbIcons
