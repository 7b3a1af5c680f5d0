/*
 * Turns a path's outline into a shape and fills that instead of drawing with a pen.
 */
#include "ui/kit/OutlineStroke.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace OutlineStroke {

void stroke(QPainter& painter, const QPainterPath& path, qreal width, const QColor& color)
{
    // A zero or negative width draws nothing.
    if (width <= 0 || !color.isValid())
        return;
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setCapStyle(Qt::FlatCap);
    painter.fillPath(stroker.createStroke(path), color);
}

} // namespace OutlineStroke
