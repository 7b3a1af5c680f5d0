/*
 * Draws six line pictures from coordinates given as fractions of a square, so one set of numbers
 * serves every size. draw() paints with the caller's painter, whose antialiasing it leaves as it
 * is. image() prepares a transparent picture with its own painter and calls the same draw(), so
 * both ways give the same shapes.
 */
#include "SectionPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace SectionPictures {

void draw(QPainter& painter, int section, const QRectF& box, const QColor& color, qreal lineWidth)
{
    const qreal s = std::min(box.width(), box.height());
    // The square takes the box's shorter side: a 40 × 20 box gives a 20-point square that starts
    // 10 points from its left.
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    QPen pen(color, lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // The painter is not saved here, so this pen and the empty brush stay set after the call.
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const auto at = [&r](qreal x, qreal y) { return QPointF(r.x() + x * r.width(), r.y() + y * r.height()); };
    const auto rect = [&r](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(r.x() + x * r.width(), r.y() + y * r.height(), w * r.width(), h * r.height());
    };
    // Corners rounded alike at every size, never rounder than the home tiles draw them.
    const qreal radius = std::min(4.0, s / 10);
    switch (section) {
    case 0: // lists: people
        painter.drawEllipse(rect(0.38, 0.18, 0.24, 0.24));
        // Angles count in sixteenths of a degree, anticlockwise from the right: this is the upper
        // half of the ellipse, the shoulders, ending at 0.75.
        painter.drawArc(rect(0.22, 0.5, 0.56, 0.5), 0, 180 * 16);
        painter.drawEllipse(rect(0.12, 0.3, 0.16, 0.16));
        painter.drawEllipse(rect(0.72, 0.3, 0.16, 0.16));
        break;
    case 1: // templates: a page of blocks
        painter.drawRoundedRect(rect(0.22, 0.12, 0.56, 0.76), radius, radius);
        painter.drawRect(rect(0.3, 0.2, 0.4, 0.18));
        painter.drawLine(at(0.3, 0.5), at(0.7, 0.5));
        painter.drawLine(at(0.3, 0.62), at(0.7, 0.62));
        painter.drawLine(at(0.3, 0.74), at(0.55, 0.74));
        break;
    case 2: // campaigns: an envelope
        painter.drawRoundedRect(rect(0.14, 0.26, 0.72, 0.48), radius, radius);
        painter.drawPolyline(QList<QPointF>{at(0.14, 0.28), at(0.5, 0.54), at(0.86, 0.28)});
        break;
    case 3: // reports: bars
        painter.drawLine(at(0.16, 0.82), at(0.84, 0.82));
        // Each bar's top and height add up to 0.82, the height of the base line.
        painter.drawRect(rect(0.22, 0.5, 0.12, 0.32));
        painter.drawRect(rect(0.44, 0.3, 0.12, 0.52));
        painter.drawRect(rect(0.66, 0.42, 0.12, 0.4));
        break;
    case 4: // blacklists: a barred circle
        painter.drawEllipse(rect(0.2, 0.2, 0.6, 0.6));
        // The bar ends on the circle: 0.3 × cos 45° is about 0.21 from the centre.
        painter.drawLine(at(0.29, 0.71), at(0.71, 0.29));
        break;
    default: { // extensions: a puzzle piece
        QPainterPath path;
        path.addRoundedRect(rect(0.22, 0.3, 0.48, 0.48), radius, radius);
        path.addEllipse(rect(0.38, 0.16, 0.16, 0.16));
        path.addEllipse(rect(0.62, 0.46, 0.16, 0.16));
        painter.drawPath(path.simplified());
        break;
    }
    }
}

QImage image(int section, int side)
{
    // Checked here because draw() gives any number outside 0 to 4 the last picture.
    if (section < 0 || section >= Count || side <= 0)
        return QImage();
    QImage picture(2 * side, 2 * side, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, section, QRectF(0, 0, side, side), Qt::black, std::max(1.0, side / 16.0));
    return picture;
}

} // namespace SectionPictures
