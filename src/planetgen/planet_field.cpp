/*
 * Turns points on the unit sphere into terrain heights, elevations, cap flags and band indices. A
 * height starts as warped continent noise in `_raw`, is scaled around sea level and given
 * mountains, cap floor, latitude waves, craters and terraces in `_shaped`, then is normalised in
 * `_land_curve`. The constructor runs this chain once over a calibration sphere and stores what it
 * measures: sea level, the scales on both sides, the land peak and which craters strike. Later
 * queries only read those numbers, so a point's height does not depend on which other points are
 * asked for with it.
 */
#include "planetgen/planet_field.h"

#include "planetgen/planet_profile.h"
#include "planetgen/profile_read.h"
#include "planetgen/seeded_random.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bj = boost::json;

namespace {
// Three shifted places in the one warp noise, one per axis. With equal shifts all three samples
// would match and the warp could only push points along the (1, 1, 1) diagonal.
const double WARP_OFFSETS[3][3] = {{0.0, 0.0, 0.0}, {37.1, 11.7, 5.3}, {91.4, 63.2, 27.8}};

// Bins are equal slices of y, not of angle: y = 0 falls in bin CRATER_BINS / 2. At y = 1 the
// formula gives CRATER_BINS itself, one past the end, so the clamp is needed at the pole.
int latitude_bin(double y)
{
    const double bin = std::floor((y + 1.0) * 0.5 * PlanetField::CRATER_BINS);
    return static_cast<int>(std::clamp(bin, 0.0, static_cast<double>(PlanetField::CRATER_BINS - 1)));
}

// Takes its own copy because nth_element reorders it, while the caller's list must stay aligned
// with its vertices. Values between two ranks are interpolated: for {10, 20, 30, 40} and share
// 0.62, position is 1.86, so the result is 20 + 10 * 0.86 = 28.6.
double quantile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    // Only the two neighbouring ranks are read, so a partial sort finds them.
    const double position = std::clamp(share, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(position));
    const std::size_t high = std::min(low + 1, values.size() - 1);
    const auto low_at = values.begin() + static_cast<std::ptrdiff_t>(low);
    std::nth_element(values.begin(), low_at, values.end());
    const double low_value = *low_at;
    // After nth_element nothing behind `low_at` is smaller than it, so the minimum of that tail is
    // the next rank.
    const double high_value = high == low ? low_value : *std::min_element(low_at + 1, values.end());
    const double t = position - static_cast<double>(low);
    return low_value + (high_value - low_value) * t;
}

const bj::object& shape_of(const bj::object& profile) { return ProfileRead::section(profile, "shape"); }
const bj::object& caps_of(const bj::object& profile) { return ProfileRead::section(profile, "caps"); }
}

// Each octave doubles the frequency and halves the weight of the one before: four octaves from
// 1.35 end at 10.8. An octave count of zero or less becomes 1.
GradientNoise PlanetField::make_noise(std::int64_t seed, double frequency, int octaves, bool ridged)
{
    NoiseSettings settings;
    settings.seed = seed;
    settings.frequency = frequency;
    settings.octaves = std::max(1, octaves);
    settings.lacunarity = 2.0;
    settings.gain = 0.5;
    settings.fractal = ridged ? NoiseSettings::RIDGED : NoiseSettings::FBM;
    return GradientNoise(settings);
}

// The order of the body matters: settings first, then the crater draws, then calibration, which
// uses both. The continent noise takes the plain seed and the others an offset of it, so each
// layer has its own pattern.
PlanetField::PlanetField(const bj::object& profile, std::int64_t seed)
    : _continent(make_noise(seed, ProfileRead::real(shape_of(profile), "continent_frequency", 1.35),
                            ProfileRead::integer(shape_of(profile), "continent_octaves", 4), false))
    , _warp(make_noise(SeededRandom::offset(seed, SEED_WARP), ProfileRead::real(shape_of(profile), "warp_frequency", 1.1), 2, false))
    , _mountain(make_noise(SeededRandom::offset(seed, SEED_MOUNTAIN), ProfileRead::real(shape_of(profile), "mountain_frequency", 3.4),
                           ProfileRead::integer(shape_of(profile), "mountain_octaves", 5),
                           ProfileRead::flag(shape_of(profile), "mountain_ridged", true)))
    , _cap(make_noise(SeededRandom::offset(seed, SEED_CAP), ProfileRead::real(caps_of(profile), "frequency", 4.0), 3, false))
{
    const auto& shape = shape_of(profile);
    _warp_strength = ProfileRead::real(shape, "warp_strength", 0.45);
    _mountain_amplitude = ProfileRead::real(shape, "mountain_amplitude", 0.55);
    _mountain_falloff = ProfileRead::real(shape, "mountain_falloff", 1.6);
    _latitude_bands = ProfileRead::real(shape, "latitude_bands", 0.0);
    _latitude_strength = ProfileRead::real(shape, "latitude_strength", 0.0);
    _terraces = ProfileRead::integer(shape, "terraces", 10);
    _terrace_blend = ProfileRead::real(shape, "terrace_blend", 0.85);
    _land_gamma = ProfileRead::real(shape, "land_gamma", 1.7);
    _shore_lift = ProfileRead::real(shape, "shore_lift", 0.09);
    _relief_land = ProfileRead::real(shape, "relief_land", 0.09);
    _relief_ocean = ProfileRead::real(shape, "relief_ocean", 0.07);

    const auto& craters = ProfileRead::section(profile, "craters");
    _crater_depth = ProfileRead::real(craters, "depth", 0.5);
    _crater_rim = ProfileRead::real(craters, "rim", 0.3);
    _land_only = ProfileRead::flag(craters, "land_only", true);

    const auto& caps = caps_of(profile);
    _caps_on = ProfileRead::flag(caps, "enabled", false);
    _cap_jitter = ProfileRead::real(caps, "jitter", 0.1);
    _cap_floor = ProfileRead::real(caps, "floor", 0.05);

    const auto& bands = ProfileRead::list(profile, "bands");
    // One limit per band, in profile order, so an index into `_limits` is also a band index. An
    // entry that is no object still gets a limit, which keeps the two aligned.
    for (const auto& band : bands)
        _limits.push_back(band.is_object() ? ProfileRead::real(band.get_object(), "upto", 1.0) : 1.0);
    _cap_band = PlanetProfile::band_index(bands, ProfileRead::text(caps, "band", "snow"));

    // Cap start.
    _cap_start = ProfileRead::real(caps, "start", 0.8);
    const double spread = ProfileRead::real(caps, "spread", 0.0);
    // The clamp belongs to the random shift only: without a spread the profile's start is used
    // exactly as given.
    if (spread > 0.0) {
        SeededRandom random(SeededRandom::offset(seed, SEED_CAP_SPREAD));
        _cap_start = std::clamp(_cap_start + random.uniform(-spread, spread), CAP_START_MIN, CAP_START_MAX);
    }

    // Craters.
    int count = ProfileRead::integer(craters, "count", 0);
    if (count > CRATERS_MAX) {
        qWarning().noquote() << QStringLiteral("planetgen: %1 craters asked for, drawing the first %2").arg(count).arg(CRATERS_MAX);
        count = CRATERS_MAX;
    }
    if (count > 0) {
        SeededRandom random(SeededRandom::offset(seed, SEED_CRATER));
        const double radius_min = ProfileRead::real(craters, "radius_min", 0.04);
        const double radius_max = ProfileRead::real(craters, "radius_max", 0.16);
        _craters.reserve(static_cast<std::size_t>(count));
        // Each crater takes its draws in a fixed order, three for the centre and one for the
        // radius. Reordering them would move the craters of existing seeds, while raising the
        // count keeps the earlier ones in place.
        for (int i = 0; i < count; ++i) {
            const double x = random.normal();
            const double y = random.normal();
            const double z = random.normal();
            Crater crater;
            crater.radius = random.uniform(radius_min, radius_max);
            const double length_squared = x * x + y * y + z * z;
            crater.centre = length_squared < EPS ? Vec3 {0.0f, 1.0f, 0.0f}
                                                 : Vec3 {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}.normalized();
            // The radius is an angle in radians. Keeping its cosine lets `_carve` test whether a
            // point is inside with a dot product instead of an arc cosine per point.
            crater.cos_radius = std::cos(crater.radius);
            _craters.push_back(crater);
        }
    }

    // Calibration.
    _calibration = std::make_shared<Sample>();
    _calibration->sphere = PlanetIcosphere::build(CALIBRATION_SUBDIVISIONS);
    const auto& vertices = _calibration->sphere.vertices;
    const std::vector<double> raw = _raw(vertices);
    // Sea level is the height below which the wanted share of calibration points lies, so the
    // ocean share holds whatever range the noise has.
    _sea = quantile(raw, ProfileRead::real(shape, "ocean_fraction", 0.62));
    // Records the furthest reach above and below the sea separately, so `_shaped` can scale land
    // and sea floor each to its own full range.
    for (const double r : raw) {
        const double v = r - _sea;
        if (v > 0.0)
            _above = std::max(_above, v);
        else
            _below = std::max(_below, -v);
    }
    _calibration->caps = capped(vertices);
    _struck.assign(_craters.size(), 0);
    // This must follow `_sea`, `_above` and `_below`, which `_shaped` reads, and precede
    // `_land_max`, which is taken from its result. It is the one call that passes `_struck` to be
    // filled, and the list must already hold one entry per crater.
    const std::vector<double> shaped = _shaped(vertices, _calibration->caps, raw, &_struck);
    for (const double h : shaped)
        _land_max = std::max(_land_max, h);
    _calibration->heights = _land_curve(shaped);
}

std::size_t PlanetField::struck_craters() const
{
    return static_cast<std::size_t>(std::count(_struck.begin(), _struck.end(), std::uint8_t {1}));
}

std::vector<double> PlanetField::_raw(const std::vector<Vec3>& points) const
{
    std::vector<double> out(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        double x = points[i].x, y = points[i].y, z = points[i].z;
        if (_warp_strength > 0.0) {
            const double wx = _warp.sample(x + WARP_OFFSETS[0][0], y + WARP_OFFSETS[0][1], z + WARP_OFFSETS[0][2]);
            const double wy = _warp.sample(x + WARP_OFFSETS[1][0], y + WARP_OFFSETS[1][1], z + WARP_OFFSETS[1][2]);
            const double wz = _warp.sample(x + WARP_OFFSETS[2][0], y + WARP_OFFSETS[2][1], z + WARP_OFFSETS[2][2]);
            x += wx * _warp_strength;
            y += wy * _warp_strength;
            z += wz * _warp_strength;
        }
        out[i] = _continent.sample(x, y, z);
    }
    return out;
}

// `raw` holds one value per point, and `mask` is either empty, meaning no caps, or at least as
// long as `points`. `deciding` is passed on to `_carve`.
std::vector<double> PlanetField::_shaped(const std::vector<Vec3>& points, const std::vector<std::uint8_t>& mask,
                                         const std::vector<double>& raw, std::vector<std::uint8_t>* deciding) const
{
    std::vector<double> h(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3& p = points[i];
        const double v = raw[i] - _sea;
        double value = 0.0;
        // Points off the calibration sphere can lie beyond the measured extremes, so the ratio is
        // clamped. The EPS test avoids dividing by nearly zero when one side has no range.
        if (v > 0.0)
            value = _above <= EPS ? 0.0 : std::clamp(v / _above, -1.0, 1.0);
        else
            value = _below <= EPS ? 0.0 : std::clamp(v / _below, -1.0, 1.0);
        // Mountains grow with height above the sea: at base 0.5 and falloff 1.6 the factor is
        // about 0.33, and at base 0 a positive falloff gives none. A falloff of 0 makes the factor
        // 1 everywhere, sea floor included.
        if (_mountain_amplitude > 0.0) {
            const double ridge = (_mountain.sample(p.x, p.y, p.z) + 1.0) * 0.5;
            const double base = std::clamp(value, 0.0, 1.0);
            const double grow = (base == 0.0 && _mountain_falloff == 0.0) ? 1.0 : std::pow(base, _mountain_falloff);
            value += ridge * _mountain_amplitude * grow;
        }
        // Lifts low ground under a cap to the floor, for example -0.4 to 0.05. Latitude waves and
        // craters come later and can still push it below zero.
        if (!mask.empty() && mask[i] && value < _cap_floor)
            value = _cap_floor;
        if (_latitude_bands > 0.0 && _latitude_strength > 0.0)
            value += std::sin(p.y * _latitude_bands * std::numbers::pi) * _latitude_strength;
        h[i] = value;
    }
    if (!_craters.empty())
        _carve(points, h, deciding);
    // Pulls each value towards the nearest step: with 10 terraces and a blend of 0.85, 0.27 moves
    // to 0.27 * 0.15 + 0.3 * 0.85 = 0.2955. Running after the craters, it steps their slopes too.
    if (_terraces > 0 && _terrace_blend > 0.0) {
        for (double& value : h) {
            const double n = std::round(value * _terraces);
            value = value * (1.0 - _terrace_blend) + (n / _terraces) * _terrace_blend;
        }
    }
    return h;
}

// With `deciding` set, tests each crater against these points and records the verdict; with null,
// follows the verdicts in `_struck`. A sparse or partial point list therefore cannot change which
// craters exist. Craters apply in list order, and each sees the heights left by those before it.
void PlanetField::_carve(const std::vector<Vec3>& points, std::vector<double>& h, std::vector<std::uint8_t>* deciding) const
{
    // Points sorted into latitude bins, so a crater visits only the bins its cap can reach.
    std::vector<std::uint32_t> start(CRATER_BINS + 1, 0);
    std::vector<int> bin_of(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        bin_of[i] = latitude_bin(points[i].y);
        ++start[static_cast<std::size_t>(bin_of[i]) + 1];
    }
    // Running sums turn the counts into ranges: bin b occupies `order` from start[b] up to start[b
    // + 1]. Points in bins 2, 0, 2 give starts 0, 1, 1, 3 and the order 1, 0, 2.
    for (int b = 0; b < CRATER_BINS; ++b)
        start[static_cast<std::size_t>(b) + 1] += start[static_cast<std::size_t>(b)];
    std::vector<std::uint32_t> order(points.size());
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < points.size(); ++i)
        order[fill[static_cast<std::size_t>(bin_of[i])]++] = static_cast<std::uint32_t>(i);

    std::vector<std::uint32_t> inside;
    for (std::size_t c = 0; c < _craters.size(); ++c) {
        const Crater& crater = _craters[c];
        if (!deciding && !_struck[c])
            continue;
        // Cosine falls as the polar angle grows, so the far side gives the first bin. Limiting the
        // angles to 0 and pi matters for a cap over a pole: with polar 0.1 and radius 0.16,
        // cos(-0.06) would stop short of y = 1 and could miss bins there.
        const double polar = std::acos(std::clamp(static_cast<double>(crater.centre.y), -1.0, 1.0));
        const int first = latitude_bin(std::cos(std::min(polar + crater.radius, std::numbers::pi)));
        const int last = latitude_bin(std::cos(std::max(polar - crater.radius, 0.0)));
        inside.clear();
        double total = 0.0;
        for (std::uint32_t k = start[static_cast<std::size_t>(first)]; k < start[static_cast<std::size_t>(last) + 1]; ++k) {
            const std::uint32_t i = order[k];
            if (points[i].dot(crater.centre) > crater.cos_radius) {
                inside.push_back(i);
                total += h[i];
            }
        }
        if (deciding) {
            // For land-only craters, the mean height inside decides, so one that straddles the
            // coast strikes if its ground averages at or above sea level.
            const bool strikes = !inside.empty() && !(_land_only && total / static_cast<double>(inside.size()) < 0.0);
            (*deciding)[c] = strikes ? 1 : 0;
            if (!strikes)
                continue;
        } else if (inside.empty()) {
            continue;
        }
        for (const std::uint32_t i : inside) {
            // t runs from 0 at the centre to 1 at the edge. The first term is a bowl, -depth at t
            // = 0 and zero at t = 1; the second is a ridge peaking at t = 0.86. With depth 0.5 and
            // rim 0.3, the centre drops by 0.5 and t = 0.86 rises by about 0.02.
            const double t = std::acos(std::clamp(static_cast<double>(points[i].dot(crater.centre)), -1.0, 1.0)) / crater.radius;
            const double rim = (t - 0.86) / 0.11;
            h[i] += _crater_depth * (t * t - 1.0) + _crater_rim * _crater_depth * std::exp(-(rim * rim));
        }
    }
}

// Land is divided by the calibration peak, then bent by gamma: 0.5 with gamma 1.7 becomes about
// 0.31, which flattens lowlands and keeps the peak at 1. Zero and below pass unchanged. Finer
// point sets can find higher ground than calibration did, so results may exceed 1.
std::vector<float> PlanetField::_land_curve(const std::vector<double>& shaped) const
{
    std::vector<float> out(shaped.size());
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        double h = shaped[i];
        if (h > 0.0) {
            h /= _land_max;
            if (_land_gamma != 1.0)
                h = std::pow(h, _land_gamma);
        }
        out[i] = static_cast<float>(h);
    }
    return out;
}

// The calibration level hands out the one stored sample, shared with the field; any other level is
// computed anew on each call, so callers should keep the result.
std::shared_ptr<const PlanetField::Sample> PlanetField::at(int level) const
{
    if (level == CALIBRATION_SUBDIVISIONS)
        return _calibration;
    auto sample = std::make_shared<Sample>();
    sample->sphere = PlanetIcosphere::build(level);
    sample->caps = capped(sample->sphere.vertices);
    sample->heights = _land_curve(_shaped(sample->sphere.vertices, sample->caps, _raw(sample->sphere.vertices), nullptr));
    return sample;
}

std::vector<float> PlanetField::height(const std::vector<Vec3>& points) const
{
    return height(points, capped(points));
}

std::vector<float> PlanetField::height(const std::vector<Vec3>& points, const std::vector<std::uint8_t>& caps) const
{
    return _land_curve(_shaped(points, caps, _raw(points), nullptr));
}

// An empty result means caps are off, and the other methods read it that way. Both poles are
// treated alike through |y|, and the noise makes the edge uneven.
std::vector<std::uint8_t> PlanetField::capped(const std::vector<Vec3>& points) const
{
    if (!_caps_on)
        return {};
    std::vector<std::uint8_t> out(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3& p = points[i];
        double edge = std::abs(static_cast<double>(p.y));
        if (_cap_jitter > 0.0)
            edge += _cap.sample(p.x, p.y, p.z) * _cap_jitter;
        out[i] = edge > _cap_start ? 1 : 0;
    }
    return out;
}

// Land starts at the shore lift, leaving a step at the coast: with lift 0.09 and relief 0.09,
// height 0 gives 0.0081 and height 1 gives 0.09. Sea floor scales straight down from 0.
float PlanetField::elevation_of(float height) const
{
    const double h = height;
    if (h >= 0.0)
        return static_cast<float>((_shore_lift + h * (1.0 - _shore_lift)) * _relief_land);
    return static_cast<float>(h * _relief_ocean);
}

std::vector<float> PlanetField::elevation(const std::vector<float>& heights) const
{
    std::vector<float> out(heights.size());
    for (std::size_t i = 0; i < heights.size(); ++i)
        out[i] = elevation_of(heights[i]);
    return out;
}

// Picks the first band whose limit reaches the height, so limits should rise: with 0, 0.4 and 1,
// height 0.25 gets band 1. Heights above every limit, such as 1.2, get the last band. Capped
// points take the cap band unless its index is negative.
std::vector<int> PlanetField::bands_at(const std::vector<float>& heights, const std::vector<std::uint8_t>& mask) const
{
    std::vector<int> out(heights.size(), 0);
    if (_limits.empty())
        return out;
    const bool use_cap = !mask.empty() && _cap_band >= 0;
    const int last = static_cast<int>(_limits.size()) - 1;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        if (use_cap && i < mask.size() && mask[i]) {
            out[i] = _cap_band;
            continue;
        }
        int band = last;
        for (int b = 0; b <= last; ++b) {
            if (_limits[static_cast<std::size_t>(b)] >= heights[i]) {
                band = b;
                break;
            }
        }
        out[i] = band;
    }
    return out;
}
