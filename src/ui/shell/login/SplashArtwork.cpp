/*
 * Draws the login pictures with QPainter, so that they are sharp at the screen's pixel ratio. Each
 * function gets a transparent canvas(), readies a painter with prepare() and paints back to front
 * in points, later shapes covering earlier ones. The logo, the badge and the laptop place their
 * shapes by fractions of the requested size, while the field icons use fixed coordinates. Nothing
 * is kept between calls: each call draws a new image.
 */
#include "SplashArtwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

// The coordinates in the three icon functions are written for a square of 16; changing this alone
// would resize the canvas and not the drawing.
constexpr int IconSide = 16;

// A transparent image of the size in points, ready for drawing in points.
QImage canvas(const QSizeF& size)
{
    // Falls back to 1 when there is no application object yet. At a ratio of 1.5 a side of 16
    // points makes 24 pixels.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before a painter is opened on the image, so that the painter's units are points and not
    // pixels.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels; without this the parts left unpainted would show them.
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

} // namespace

namespace SplashArtwork {

QImage logoMark(int side, const QColor& background, const QColor& foreground)
{
    QImage image = canvas(QSizeF(side, side));
    QPainter painter(&image);
    prepare(painter);
    const qreal s = side;
    QPainterPath body;
    body.addRoundedRect(QRectF(0, 0, s, s), s * 0.24, s * 0.24);
    QLinearGradient shade(0, 0, s, s);
    // Slightly lighter than the background at the top left, reaching the plain colour at the
    // bottom right.
    shade.setColorAt(0, background.lighter(112));
    shade.setColorAt(1, background);
    painter.fillPath(body, shade);

    // The envelope, its flap drawn as the "T" of the name.
    const QRectF envelope(s * 0.2, s * 0.3, s * 0.6, s * 0.42);
    // The line is 6% of the side but not under 1.5: a side of 44 gives 2.64, and sides below 25
    // get the minimum.
    QPen pen(foreground, std::max(1.5, s * 0.06), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(envelope, s * 0.05, s * 0.05);
    // The flap runs from just inside one top corner to the middle and back up. With a side of 100
    // the envelope spans y 30 to 72 and the tip is at 30 + 0.55 * 42 = 53.1.
    painter.drawPolyline(QPolygonF({envelope.topLeft() + QPointF(s * 0.02, s * 0.03),
                                    QPointF(envelope.center().x(), envelope.top() + envelope.height() * 0.55),
                                    envelope.topRight() + QPointF(-s * 0.02, s * 0.03)}));
    return image;
}

QImage userIcon(const QColor& color)
{
    QImage image = canvas(QSizeF(IconSide, IconSide));
    QPainter painter(&image);
    prepare(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(5, 1.5, 6, 6));
    // Two curves mirrored about x = 8, the middle of the icon, closed by a straight edge at y =
    // 15.
    QPainterPath shoulders;
    shoulders.moveTo(2, 15);
    shoulders.cubicTo(2, 10, 5, 8.8, 8, 8.8);
    shoulders.cubicTo(11, 8.8, 14, 10, 14, 15);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    return image;
}

QImage lockIcon(const QColor& color)
{
    QImage image = canvas(QSizeF(IconSide, IconSide));
    QPainter painter(&image);
    prepare(painter);
    painter.setPen(QPen(color, 1.6));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from the right, so this is
    // the upper half of the ellipse. It ends at y = 5.5, where the two straight legs begin.
    painter.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
    painter.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
    painter.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Painted after the shackle, so that it covers the ends of the legs, which reach y = 7.5 while
    // the body starts at 7.
    painter.drawRoundedRect(QRectF(2.5, 7, 11, 8), 1.5, 1.5);
    // The keyhole is painted white and not cut out, so it shows as white on any background.
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(7, 9.5, 2, 2));
    return image;
}

QImage envelopeIcon(const QColor& color)
{
    QImage image = canvas(QSizeF(IconSide, IconSide));
    QPainter painter(&image);
    prepare(painter);
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 1.5, 1.5);
    painter.drawPolyline(QPolygonF({QPointF(2, 4.5), QPointF(8, 9), QPointF(14, 4.5)}));
    return image;
}

QImage successBadge(int side)
{
    QImage image = canvas(QSizeF(side, side));
    QPainter painter(&image);
    prepare(painter);
    const qreal s = side;
    painter.setPen(Qt::NoPen);
    // The same green as the disc at an alpha of 40 out of 255, which leaves a pale ring around it.
    painter.setBrush(QColor(83, 178, 56, 40));
    painter.drawEllipse(QRectF(0, 0, s, s));
    painter.setBrush(QColor(83, 178, 56));
    // An inset of 0.14 on both sides plus 0.72 makes the whole side, so the disc is centred: at 64
    // it starts at 8.96 and is 46.08 wide.
    painter.drawEllipse(QRectF(s * 0.14, s * 0.14, s * 0.72, s * 0.72));
    painter.setPen(QPen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(
        QPolygonF({QPointF(s * 0.34, s * 0.5), QPointF(s * 0.45, s * 0.61), QPointF(s * 0.67, s * 0.39)}));
    return image;
}

QImage laptop(int width)
{
    // The height follows from the width: 400 gives 248.
    const qreal w = width;
    const qreal h = w * 0.62;
    QImage image = canvas(QSizeF(w, h));
    QPainter painter(&image);
    prepare(painter);

    // Lid and screen.
    const QRectF lid(w * 0.12, 0, w * 0.76, h * 0.82);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(45, 45, 48));
    painter.drawRoundedRect(lid, w * 0.025, w * 0.025);
    // The bezel is 0.025 of the width on three sides and 0.035 at the bottom: at a width of 400,
    // 10 and 14.
    const QRectF screen = lid.adjusted(w * 0.025, w * 0.025, -w * 0.025, -w * 0.035);
    painter.setBrush(Qt::white);
    painter.drawRect(screen);

    // A campaign being written: a header band, a picture, lines of text and a button.
    const qreal sx = screen.x();
    const qreal sw = screen.width();
    const qreal sy = screen.y();
    const qreal sh = screen.height();
    painter.setBrush(QColor(237, 72, 0));
    painter.drawRect(QRectF(sx, sy, sw, sh * 0.12));
    painter.setBrush(QColor(255, 214, 194));
    painter.drawRoundedRect(QRectF(sx + sw * 0.08, sy + sh * 0.2, sw * 0.38, sh * 0.42), 3, 3);
    painter.setBrush(QColor(255, 170, 130));
    QPainterPath hills;
    // The same rectangle as the picture's background painted just above; the two must change
    // together or the hills leave their frame.
    const QRectF picture(sx + sw * 0.08, sy + sh * 0.2, sw * 0.38, sh * 0.42);
    hills.moveTo(picture.bottomLeft());
    hills.lineTo(picture.left() + picture.width() * 0.35, picture.top() + picture.height() * 0.45);
    hills.lineTo(picture.left() + picture.width() * 0.6, picture.top() + picture.height() * 0.7);
    hills.lineTo(picture.left() + picture.width() * 0.78, picture.top() + picture.height() * 0.55);
    hills.lineTo(picture.bottomRight());
    hills.closeSubpath();
    painter.drawPath(hills);
    painter.setBrush(QColor(220, 220, 224));
    // Lines start at 0.22, 0.32, 0.42 and 0.52 of the screen's height, the last one shorter like
    // the end of a paragraph. It ends at 0.565, above the button at 0.62.
    for (int line = 0; line < 4; ++line)
        painter.drawRoundedRect(
            QRectF(sx + sw * 0.52, sy + sh * (0.22 + line * 0.1), sw * (line == 3 ? 0.24 : 0.4), sh * 0.045), 2, 2);
    for (int line = 0; line < 2; ++line)
        painter.drawRoundedRect(
            QRectF(sx + sw * 0.08, sy + sh * (0.7 + line * 0.09), sw * (line ? 0.6 : 0.84), sh * 0.045), 2, 2);
    painter.setBrush(QColor(237, 72, 0));
    painter.drawRoundedRect(QRectF(sx + sw * 0.52, sy + sh * 0.62, sw * 0.26, sh * 0.09), 3, 3);

    // Base.
    QPainterPath base;
    base.moveTo(0, h * 0.84);
    base.lineTo(w, h * 0.84);
    base.lineTo(w * 0.95, h);
    base.lineTo(w * 0.05, h);
    base.closeSubpath();
    // The gradient covers just the height of the base, from 0.84 to 1, so both end colours are
    // seen in full.
    QLinearGradient metal(0, h * 0.84, 0, h);
    metal.setColorAt(0, QColor(214, 214, 218));
    metal.setColorAt(1, QColor(160, 160, 166));
    painter.fillPath(base, metal);
    painter.setBrush(QColor(130, 130, 136));
    painter.drawRoundedRect(QRectF(w * 0.42, h * 0.84, w * 0.16, h * 0.035), 2, 2);
    return image;
}

} // namespace SplashArtwork
