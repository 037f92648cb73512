#pragma once

#include "ui/map/belt_pick.h"

#include <QPointF>
#include <memory>

class Layer;

// Finds the body under a point of the belt. Distances are measured to a body's centre, with the
// x step taken the short way across the wrap; a body is in reach when the distance is at most its
// radius plus the finger reach (belt units).
class BeltPicker {
public:
    // The nearest planet in reach; on equal distances the one earlier in the layer's list.
    static std::shared_ptr<Planet> planet_at(const Layer& layer, QPointF point, double reach);
    // The same over the asteroids.
    static std::shared_ptr<Mine> mine_at(const Layer& layer, QPointF point, double reach);
    // The point is at least as close to a as to b.
    static bool nearer(const Layer& layer, QPointF point, QPointF a, QPointF b);
    // The asteroid when one is in reach and at least as near as the planet found; else the planet.
    static BeltPick at(const Layer& layer, QPointF point, double reach);
};
