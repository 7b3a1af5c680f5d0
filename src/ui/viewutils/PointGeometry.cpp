/*
 * Measures point-to-point distance through hypot, narrowing only the final result.
 */
#include "PointGeometry.h"

#include <cmath>

float PointGeometry::distanceFrom(const QPointF& from, const QPointF& to)
{
    return float(std::hypot(to.x() - from.x(), to.y() - from.y()));
}
