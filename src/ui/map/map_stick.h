#pragma once

#include <QPointF>

// The four map actions ("map_left", "map_right", "map_up", "map_down") read as one stick: x is
// right minus left, y is down minus up (y grows down the screen), never longer than 1.
class MapStick {
public:
    // The project's dead zone of the map actions: a deflection up to this length reads as none, and
    // the rest of the way out is stretched so full deflection still reads as 1. Keys give 0 or 1.
    static constexpr double DEAD_ZONE = 0.2;

    // Strengths are taken as 0..1; anything else (not a number included) counts as 0 or 1.
    static QPointF vector(double left, double right, double up, double down, double dead_zone = DEAD_ZONE);
};
