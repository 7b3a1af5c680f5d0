/*
 * Paints the light bezel in layers: the body gradient, an optional inner shadow, then the border.
 * The functions keep no state; a caller builds the outline, for instance with bezelPath, and
 * passes the same path to the drawing calls so that the layers line up.
 */
#include "ui/kit/ButtonLooks.h"

#include "ui/kit/InnerShadow.h"
#include "ui/kit/KitPainting.h"
#include "ui/kit/OutlineStroke.h"

namespace ButtonLooks {

QColor greyF(qreal level, qreal alpha)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QPainterPath bezelPath(const QRectF& frame, qreal radius)
{
    // A frame from 0 to 100 gives a path from 0.5 to 99.5, whose 1-point stroke covers 0 to 1 and
    // 99 to 100.
    return KitPainting::roundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius);
}

void fillWhiteBody(QPainter& painter, const QPainterPath& path, bool active, qreal alpha)
{
    // The active body is opaque: the alpha counts only while resting.
    if (active)
        KitPainting::fillVertical(painter, path, greyF(0.984), greyF(0.902));
    else
        KitPainting::fillVertical(painter, path, greyF(0.996, alpha), greyF(0.959, alpha));
}

void drawLightBezel(QPainter& painter, const QPainterPath& path, const LightBezel& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    fillWhiteBody(painter, path, look.active, look.alpha);
    if (look.pressedShadow.isValid())
        InnerShadow::draw(painter, path, look.pressedShadow, QSizeF(0, 0), look.pressedShadowBlur);
    // The border comes last, over the edges of body and shadow. While resting, look.alpha replaces
    // the border's own alpha instead of multiplying it; when active, the border colour is used as
    // given.
    if (look.active)
        stroke(painter, path, look.border);
    else if (look.hairlineWhenResting)
        KitPainting::strokeHairline(painter, path, withAlpha(look.border, look.alpha));
    else
        stroke(painter, path, withAlpha(look.border, look.alpha));
    painter.restore();
}

void stroke(QPainter& painter, const QPainterPath& path, const QColor& color, qreal width)
{
    OutlineStroke::stroke(painter, path, width, color);
}

} // namespace ButtonLooks
