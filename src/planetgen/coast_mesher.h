#pragma once

class PlanetBuilder;

// Cuts land and ocean exactly along the shoreline (where the height along an edge crosses 0)
// and lays a beach strip from the land down to the water's edge. Works on a sampled body.
class CoastMesher {
public:
    CoastMesher() = delete;

    static constexpr double SHORE_HELD_OFF = 0.0001;

    // Sets the body's surface and ocean.
    static void cut(PlanetBuilder& body);
};
