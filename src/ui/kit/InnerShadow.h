#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace InnerShadow {

// Draws, inside the path, the shadow that the region around it would cast: dark along
// the edges, fading inward over about the blur radius. The offset moves the casting
// region (positive height moves the shadow up, as the original drawing model did).
void draw(QPainter& painter, const QPainterPath& path, const QColor& color, const QSizeF& offset, qreal blurRadius);

// A three-pass box blur of a premultiplied ARGB image, close to a Gaussian.
void blur(QImage& image, int radius);

} // namespace InnerShadow
