#pragma once

#include <QPointF>

// Distances between points on screen.
class PointGeometry
{
public:
    // The Euclidean distance, computed in double precision.
    static float distanceFrom(const QPointF& from, const QPointF& to);
};
