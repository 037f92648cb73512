#pragma once

#include "planetgen/gradient_noise.h"
#include "planetgen/planet_icosphere.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The height field of one body: a height for any unit point (below 0 under the sea, 0 at the
// shore, about 1 on the tallest land), polar cap flags, elevations and colour bands. Calibrated
// once on the level-4 sphere whatever level the body is built at, so that coarse and fine builds
// of one body share coastlines, caps and craters. Pure after construction; one field per build.
class PlanetField {
public:
    static constexpr int CALIBRATION_SUBDIVISIONS = 4;
    static constexpr std::int64_t SEED_WARP = 101;
    static constexpr std::int64_t SEED_MOUNTAIN = 202;
    static constexpr std::int64_t SEED_CAP = 303;
    // The sea ripple takes +404 too (PlanetBuilder::SEED_SEA); saved looks depend on both, so
    // the two streams stay on one offset.
    static constexpr std::int64_t SEED_CAP_SPREAD = 404;
    static constexpr std::int64_t SEED_CRATER = 909;
    static constexpr double CAP_START_MIN = 0.35;
    static constexpr double CAP_START_MAX = 1.15;
    static constexpr double EPS = 1e-09;
    static constexpr int CRATER_BINS = 64;
    // Far more craters than the level-4 sphere has vertices; a count above it comes from a
    // broken file or an absurd size and would only stall the build.
    static constexpr int CRATERS_MAX = 65536;

    // One sampled sphere; caps is empty when the profile's caps are off.
    struct Sample {
        PlanetIcosphere sphere;
        std::vector<float> heights;
        std::vector<std::uint8_t> caps;
    };

    PlanetField(const boost::json::object& profile, std::int64_t seed);

    // The field on the sphere of that level. Level 4 hands out the calibration sample itself.
    std::shared_ptr<const Sample> at(int level) const;
    std::vector<float> height(const std::vector<Vec3>& points) const;
    // The same with the cap flags of those points already at hand (from `capped`).
    std::vector<float> height(const std::vector<Vec3>& points, const std::vector<std::uint8_t>& caps) const;
    std::vector<std::uint8_t> capped(const std::vector<Vec3>& points) const;
    std::vector<float> elevation(const std::vector<float>& heights) const;
    float elevation_of(float height) const;
    std::vector<int> bands_at(const std::vector<float>& heights, const std::vector<std::uint8_t>& mask) const;
    // Index of the band whose id is the caps' band, -1 when none has it.
    int cap_band() const { return _cap_band; }
    bool caps_on() const { return _caps_on; }
    const std::vector<double>& band_limits() const { return _limits; }

    double sea_value() const { return _sea; }
    double scale_above() const { return _above; }
    double scale_below() const { return _below; }
    double land_max() const { return _land_max; }
    double cap_start() const { return _cap_start; }
    std::size_t crater_count() const { return _craters.size(); }
    std::size_t struck_craters() const;

    static GradientNoise make_noise(std::int64_t seed, double frequency, int octaves, bool ridged);

private:
    struct Crater {
        Vec3 centre;
        double radius = 0.0;
        double cos_radius = 1.0;
    };

    std::vector<double> _raw(const std::vector<Vec3>& points) const;
    // `deciding` is the crater flags to fill during the calibration, null afterwards.
    std::vector<double> _shaped(const std::vector<Vec3>& points, const std::vector<std::uint8_t>& mask,
                                const std::vector<double>& raw, std::vector<std::uint8_t>* deciding) const;
    void _carve(const std::vector<Vec3>& points, std::vector<double>& h, std::vector<std::uint8_t>* deciding) const;
    std::vector<float> _land_curve(const std::vector<double>& shaped) const;

    // Shape knobs, read once.
    double _warp_strength = 0.0;
    double _mountain_amplitude = 0.0;
    double _mountain_falloff = 1.0;
    double _latitude_bands = 0.0;
    double _latitude_strength = 0.0;
    int _terraces = 0;
    double _terrace_blend = 0.0;
    double _land_gamma = 1.0;
    double _shore_lift = 0.0;
    double _relief_land = 0.0;
    double _relief_ocean = 0.0;
    double _crater_depth = 0.0;
    double _crater_rim = 0.0;
    bool _land_only = true;
    bool _caps_on = false;
    double _cap_jitter = 0.0;
    double _cap_floor = 0.0;
    std::vector<double> _limits;
    int _cap_band = -1;

    GradientNoise _continent;
    GradientNoise _warp;
    GradientNoise _mountain;
    GradientNoise _cap;
    std::vector<Crater> _craters;
    // Whether each crater strikes, decided once by the calibration.
    std::vector<std::uint8_t> _struck;

    double _sea = 0.0;
    double _above = EPS;
    double _below = EPS;
    double _land_max = EPS;
    double _cap_start = 0.8;
    std::shared_ptr<Sample> _calibration;
};
