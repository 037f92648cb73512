/*
 * Finds the body under a point by scanning the layer's planets and asteroids with one shared
 * search, which differs only in the list and the radius lookup. `at` runs both scans and keeps at
 * most one of the two results.
 */
#include "ui/map/belt_picker.h"

#include "net/layer.h"

#include <limits>

namespace {
// With the radius lookups below, the one place that reads the layer's records.
template <typename Body>
QPointF centre_of(const Body& body)
{
    return {body.x, body.y};
}

template <typename List, typename Radius>
auto nearest_in_reach(const Layer& layer, const List& bodies, QPointF point, double reach, Radius radius_of)
{
    // The list holds shared pointers, so this starts null and is returned null when nothing is in
    // reach. The entries are dereferenced unchecked and must not be null.
    typename List::value_type best;
    double best_distance = std::numeric_limits<double>::infinity();
    for (const auto& body : bodies) {
        const QPointF centre = centre_of(*body);
        const double distance = layer.distance(point.x(), point.y(), centre.x(), centre.y());
        // Only a strictly nearer body replaces the best, so the earlier one wins a tie.
        if (distance <= radius_of(*body) + reach && distance < best_distance) {
            best = body;
            best_distance = distance;
        }
    }
    return best;
}
}

std::shared_ptr<Planet> BeltPicker::planet_at(const Layer& layer, QPointF point, double reach)
{
    return nearest_in_reach(layer, layer.planets, point, reach,
        [&layer](const Planet& planet) { return layer.planet_radius(planet.size); });
}

std::shared_ptr<Mine> BeltPicker::mine_at(const Layer& layer, QPointF point, double reach)
{
    return nearest_in_reach(layer, layer.mines, point, reach,
        [&layer](const Mine& mine) { return layer.mine_radius(mine.level); });
}

bool BeltPicker::nearer(const Layer& layer, QPointF point, QPointF a, QPointF b)
{
    return layer.distance(point.x(), point.y(), a.x(), a.y())
        <= layer.distance(point.x(), point.y(), b.x(), b.y());
}

BeltPick BeltPicker::at(const Layer& layer, QPointF point, double reach)
{
    BeltPick pick;
    pick.planet = planet_at(layer, point, reach);
    pick.mine = mine_at(layer, point, reach);
    // Centres are compared, not edges. With a planet of radius 10 at distance 6 and an asteroid of
    // radius 1 at distance 2, the asteroid wins. A tie goes to it too, as it is passed first to
    // `nearer`.
    if (pick.mine && (!pick.planet
            || nearer(layer, point, centre_of(*pick.mine), centre_of(*pick.planet))))
        pick.planet.reset();
    else
        pick.mine.reset();
    return pick;
}
