/*
 * Computes the straight-line distance with hypot, narrowed to float on return.
 */
#include "NSPointGeometry.h"

#include <cmath>

float NSPointGeometry::distanceFrom(const QPointF& from, const QPointF& to)
{
    return float(std::hypot(to.x() - from.x(), to.y() - from.y()));
}
