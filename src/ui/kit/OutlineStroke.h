#pragma once

#include <QColor>
#include <QPainterPath>

class QPainter;

namespace OutlineStroke {

// Strokes the path as a filled outline with mitred joins, so that square corners are
// fully covered whatever the line width (thin pens otherwise take a faster route that
// leaves corners partly drawn).
void stroke(QPainter& painter, const QPainterPath& path, qreal width, const QColor& color);

} // namespace OutlineStroke
