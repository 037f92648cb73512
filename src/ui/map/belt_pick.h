#pragma once

#include "net/mine.h"
#include "net/planet.h"

#include <memory>

// What a tap found on the belt: a planet, an asteroid or nothing. The records are the layer's
// own, shared, so a later rebuild of the layer cannot leave the pick dangling.
struct BeltPick {
    std::shared_ptr<Planet> planet;
    std::shared_ptr<Mine> mine;

    bool empty() const { return !planet && !mine; }
};
