#pragma once

#include "planetgen/body_mesh.h"
#include "planetgen/prop_buffer.h"
#include "planetgen/prop_placements.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlanetBuilder;

// Small shapes strewn over a body by colour band, seeded from the build's seed. The seven
// shapes come from a library built once per process under a lock and read-only afterwards.
class PlanetProps {
public:
    PlanetProps() = delete;

    static constexpr std::int64_t SEED_SCATTER = 707;
    static constexpr double DEFAULT_SCALE_MIN = 0.02;
    static constexpr double DEFAULT_SCALE_MAX = 0.04;
    static constexpr double DEFAULT_VARIATION = 0.14;
    static constexpr double DENSITY_FACES = 5120.0;

    // One buffer per kind in the order of first placement; empty when nothing is placed.
    static std::vector<PropBuffer> scatter(const PlanetBuilder& body);
    static PropPlacements place(const PlanetBuilder& body);
    // The library's shape of that kind, or null.
    static std::shared_ptr<const BodyMesh> shape(const std::string& kind);
    static PropTransform stand(const Vec3& point, float size, float spin);
};
