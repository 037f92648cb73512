/*
 * Reads four strengths as one vector and applies the dead zone to its length, so the direction is
 * kept.
 */
#include "ui/map/map_stick.h"

#include <algorithm>
#include <cmath>

namespace {
double strength(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}
}

QPointF MapStick::vector(double left, double right, double up, double down, double dead_zone)
{
    const QPointF raw {strength(right) - strength(left), strength(down) - strength(up)};
    const double length = std::hypot(raw.x(), raw.y());
    const double zone = std::isnan(dead_zone) ? 0.0 : std::clamp(dead_zone, 0.0, 0.99);
    if (length <= zone)
        return {0.0, 0.0};
    // Length 0.6 with zone 0.2 gives 0.4 / 0.8 = 0.5; a longer diagonal stops at 1.
    const double stretched = std::min((length - zone) / (1.0 - zone), 1.0);
    return raw * (stretched / length);
}
