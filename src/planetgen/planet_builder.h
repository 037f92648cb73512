#pragma once

#include "planetgen/body_mesh.h"
#include "planetgen/gradient_noise.h"
#include "planetgen/planet_field.h"
#include "planetgen/prop_buffer.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// One generated body: land, ocean and props around a sphere of radius 1, from a profile and a
// seed. `build` is pure and deterministic and may run on any thread: it reads only its own copy
// of the profile and shares nothing with other builds but the prop shape library.
class PlanetBuilder {
public:
    // Shared with the cap start draw (PlanetField::SEED_CAP_SPREAD) and kept: saved looks depend on it.
    static constexpr std::int64_t SEED_SEA = 404;

    boost::json::object profile;
    std::unique_ptr<PlanetField> field;
    std::vector<Vec3> unit;
    std::vector<std::int32_t> faces;
    std::vector<float> heights;
    std::vector<Vec3> positions;
    std::vector<float> elevations;
    std::vector<std::uint8_t> caps;
    std::vector<std::int32_t> face_bands;
    std::optional<BodyMesh> surface;
    std::optional<BodyMesh> ocean;
    std::vector<PropBuffer> props;

    static PlanetBuilder build(const boost::json::object& profile, std::int64_t seed);

    int face_count() const { return static_cast<int>(faces.size() / 3); }
    std::int64_t planet_seed() const { return _seed; }

    // Steps the coast mesher shares with the simple one.
    // One normal per face corner: smoothed within "smooth_angle", flat beyond it.
    std::vector<Vec3> land_normals(const std::vector<Vec3>& face_normals) const;
    // The same where only corners of `kept` faces are read (all when empty): the others keep
    // their face's normal.
    std::vector<Vec3> land_normals(const std::vector<Vec3>& face_normals, const std::vector<std::uint8_t>& kept) const;
    // The same into `out`, so a caller can keep one list warm across builds.
    void land_normals(const std::vector<Vec3>& face_normals, const std::vector<std::uint8_t>& kept, std::vector<Vec3>& out) const;
    // One colour per band, alpha the band's emissive share.
    std::vector<Rgba> palette() const;
    bool sea_on() const;
    std::vector<Vec3> sea_surface(const std::vector<Vec3>& directions) const;
    // The same, rippled only where `needed` is set (everywhere when empty); the other
    // directions come back as they are, for callers that never show them.
    std::vector<Vec3> sea_surface(const std::vector<Vec3>& directions, const std::vector<std::uint8_t>& needed) const;
    Rgba ocean_color(double depth) const;
    // Normals of emitted sea triangles; smooth ones are shared per source.
    std::vector<Vec3> sea_normals(const std::vector<Vec3>& emitted, const std::vector<std::int32_t>& sources,
                                  std::size_t source_count) const;
    static std::optional<BodyMesh> pack(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Rgba> colors);
    // The simple mesher's land and ocean (also the coast mesher's land without a sea).
    std::optional<BodyMesh> simple_land() const;

private:
    void _sample();
    void _refine(int rounds);
    std::optional<BodyMesh> _simple_ocean() const;
    void _weld_props();

    std::int64_t _seed = 0;
    // The sea's paint, decoded once per build: every wet face asks for a shade.
    Rgba _shallow;
    Rgba _deep;
    int _steps = 1;
    std::vector<Rgba> _shades;
};
