#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// Pieces shared by the text buttons' bezels.
namespace ButtonLooks {

QColor greyF(qreal level, qreal alpha = 1);
QColor withAlpha(QColor color, qreal alpha);
// The frame inset by half a point (a 1-point border on whole pixels), equal radii.
QPainterPath bezelPath(const QRectF& frame, qreal radius);
// The light body of the white buttons: grey 0.984 → 0.902 when active (hover, pressed),
// grey 0.996 → 0.959 at the alpha otherwise.
void fillWhiteBody(QPainter& painter, const QPainterPath& path, bool active, qreal alpha);
// The whole light bezel: the body, an inner shadow when given (pressed), and the border
// (at the alpha while resting; a hairline while resting when asked).
struct LightBezel
{
    bool active = false;
    qreal alpha = 1;
    QColor pressedShadow; // invalid: none
    qreal pressedShadowBlur = 0;
    QColor border;
    bool hairlineWhenResting = false;
};
void drawLightBezel(QPainter& painter, const QPainterPath& path, const LightBezel& look);
// A 1-point border.
void stroke(QPainter& painter, const QPainterPath& path, const QColor& color, qreal width = 1);

} // namespace ButtonLooks
