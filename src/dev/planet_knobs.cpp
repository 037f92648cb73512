/*
 * Translates between the planet profile's JSON values and the knobs shown on the bench. One table
 * ties a section and key to a knob name, a kind, a range and a display scale; the lookups return
 * pointers into it, which stay valid for the whole run. shown_of() turns a stored value into a
 * knob value and stored_of() goes the other way, both by the row's kind. Defaults come from the
 * profile's own defaults document.
 */
#include "dev/planet_knobs.h"

#include "planetgen/planet_profile.h"
#include "planetgen/profile_read.h"

#include <QColor>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bj = boost::json;

namespace {
using K = BenchKnob::Kind;
using P = PlanetKnobs;

// Range and step are in displayed units: ocean_fraction runs from 0 to 100 in steps of 0.5, and a
// shown 37.5 is stored as 0.375. Keys repeat between sections ("enabled" is in caps, props and
// sea), while knob names are unique. The count must match the rows: a surplus row does not
// compile, but a missing one leaves a blank row at the end.
constexpr std::array<P::Row, P::COUNT> ROWS {{
    {"shape", "ocean_fraction", "ocean_fraction", K::REAL, 0, 100, 0.5, P::PERCENT, "%"},
    {"shape", "continent_frequency", "continent_frequency", K::REAL, 0.2, 4, 0.05, P::RAW, ""},
    {"shape", "continent_octaves", "continent_octaves", K::INTEGER, 1, 8, 1, P::RAW, ""},
    {"shape", "warp_strength", "warp_strength", K::REAL, 0, 150, 1, P::PERCENT, "%"},
    {"shape", "warp_frequency", "warp_frequency", K::REAL, 0.2, 4, 0.05, P::RAW, ""},
    {"shape", "land_gamma", "land_gamma", K::REAL, 0.5, 4, 0.05, P::RAW, ""},
    {"shape", "mountain_amplitude", "mountain_amplitude", K::REAL, 0, 2, 0.01, P::RAW, ""},
    {"shape", "mountain_frequency", "mountain_frequency", K::REAL, 0.5, 10, 0.1, P::RAW, ""},
    {"shape", "mountain_octaves", "mountain_octaves", K::INTEGER, 1, 8, 1, P::RAW, ""},
    {"shape", "mountain_ridged", "mountain_ridged", K::BOOLEAN, 0, 1, 1, P::RAW, ""},
    {"shape", "mountain_falloff", "mountain_falloff", K::REAL, 0.2, 4, 0.05, P::RAW, ""},
    {"shape", "latitude_bands", "latitude_bands", K::REAL, 0, 16, 0.5, P::RAW, ""},
    {"shape", "latitude_strength", "latitude_strength", K::REAL, 0, 100, 1, P::PERCENT, "%"},
    {"shape", "relief_land", "relief_land", K::REAL, 0, 9, 0.5, P::PERCENT, "%"},
    {"shape", "relief_ocean", "relief_ocean", K::REAL, 0, 30, 0.5, P::PERCENT, "%"},
    {"shape", "shore_lift", "shore_lift", K::REAL, 0, 9, 0.5, P::PERCENT, "%"},
    {"shape", "shore_slope", "shore_slope", K::REAL, 0, 50, 1, P::PERCENT, "%"},
    {"shape", "terraces", "terraces", K::INTEGER, 0, 40, 1, P::RAW, ""},
    {"shape", "terrace_blend", "terrace_blend", K::REAL, 0, 100, 1, P::PERCENT, "%"},
    {"shape", "smooth_angle", "smooth_angle", K::REAL, 0, 30, 0.5, P::RAW, "°"},
    {"shape", "subdivisions", "subdivisions", K::INTEGER, 2, 5, 1, P::RAW, ""},
    {"shape", "refine_levels", "refine_levels", K::INTEGER, 0, 3, 1, P::RAW, ""},
    {"craters", "count", "crater_count", K::INTEGER, 0, 200, 1, P::RAW, ""},
    {"craters", "radius_min", "crater_radius_min", K::REAL, 1, 30, 0.5, P::PERCENT, "%"},
    {"craters", "radius_max", "crater_radius_max", K::REAL, 2, 60, 0.5, P::PERCENT, "%"},
    {"craters", "depth", "crater_depth", K::REAL, 0, 2, 0.01, P::RAW, ""},
    {"craters", "rim", "crater_rim", K::REAL, 0, 100, 1, P::PERCENT, "%"},
    {"craters", "land_only", "crater_land_only", K::BOOLEAN, 0, 1, 1, P::RAW, ""},
    {"caps", "enabled", "caps_enabled", K::BOOLEAN, 0, 1, 1, P::RAW, ""},
    {"caps", "start", "caps_start", K::REAL, 0, 100, 0.5, P::PERCENT, "%"},
    {"caps", "spread", "caps_spread", K::REAL, 0, 40, 0.5, P::PERCENT, "%"},
    {"caps", "jitter", "caps_jitter", K::REAL, 0, 40, 0.5, P::PERCENT, "%"},
    {"caps", "frequency", "caps_frequency", K::REAL, 0.5, 10, 0.1, P::RAW, ""},
    {"caps", "floor", "caps_floor", K::REAL, 0, 50, 0.5, P::PERCENT, "%"},
    {"props", "enabled", "props_enabled", K::BOOLEAN, 0, 1, 1, P::RAW, ""},
    {"props", "density", "props_density", K::REAL, 0, 3, 0.05, P::RAW, ""},
    {"sea", "enabled", "sea_enabled", K::BOOLEAN, 0, 1, 1, P::RAW, ""},
    {"sea", "smooth", "sea_smooth", K::BOOLEAN, 0, 1, 1, P::RAW, ""},
    {"sea", "relief", "sea_relief", K::REAL, 0, 5, 0.1, P::PERCENT, "%"},
    {"sea", "frequency", "sea_frequency", K::REAL, 0.5, 20, 0.1, P::RAW, ""},
    {"sea", "color_shallow", "sea_color_shallow", K::COLOUR, 0, 1, 1, P::COLOUR, ""},
    {"sea", "color_deep", "sea_color_deep", K::COLOUR, 0, 1, 1, P::COLOUR, ""},
    {"sea", "steps", "sea_steps", K::INTEGER, 1, 12, 1, P::RAW, ""},
}};

// Knob names that have no row in the table above. A size larger than the list would leave empty
// names at the end, and external() would then accept an empty knob name.
constexpr std::array<std::string_view, 26> EXTERNAL {
    "possible_clouds", "terrain_seed", "mesher", "atmosphere_scale", "environment_map", "glow_inner", "glow_outer",
    "glow_gradient", "glow_strength", "glow_sun_boost", "cloud_scale", "cloud_coverage", "cloud_softness",
    "cloud_opacity", "cloud_scale_noise", "cloud_limb", "cloud_overhang", "reflection_strength", "reflection_base",
    "glint_strength", "glint_sharpness", "sheen_strength", "wave_strength", "sector_size", "object_gap",
    "planet_radius"};

// The shortest text of a fraction that reads back as itself at the knob's precision: 7 / 100
// is written 0.07, not 0.07000000000000001.
double tidy(double value)
{
    char buffer[40];
    // Twelve significant digits drop the noise of binary division. Writing and reading go through
    // the same C locale, so they agree on the decimal point.
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return std::strtod(buffer, nullptr);
}
}

const std::array<PlanetKnobs::Row, PlanetKnobs::COUNT>& PlanetKnobs::rows() { return ROWS; }

// Both parts are compared, since a key alone is ambiguous: "frequency" is in caps and in sea.
const PlanetKnobs::Row* PlanetKnobs::row_of(std::string_view section, std::string_view key)
{
    for (const Row& row : ROWS) {
        if (row.section == section && row.key == key)
            return &row;
    }
    return nullptr;
}

const PlanetKnobs::Row* PlanetKnobs::row_for(std::string_view knob)
{
    for (const Row& row : ROWS) {
        if (row.knob == knob)
            return &row;
    }
    return nullptr;
}

bool PlanetKnobs::external(std::string_view knob)
{
    for (const std::string_view name : EXTERNAL) {
        if (name == knob)
            return true;
    }
    // A knob in the table counts as external too, so a new row needs no entry in the list.
    return row_for(knob) != nullptr;
}

bj::value PlanetKnobs::default_of(std::string_view section, std::string_view key)
{
    const bj::object& defaults = PlanetProfile::defaults_document();
    const bj::value* found = ProfileRead::section(defaults, section).if_contains(key);
    // A missing key gives JSON null, which shown_of() turns into an invalid variant and which
    // leaves stored_of() no default to return to.
    return found ? *found : bj::value(nullptr);
}

QVariant PlanetKnobs::shown_of(const Row& row, const bj::value& stored)
{
    // A stored value of the wrong type yields an invalid QVariant, so that a caller can tell it
    // from a real zero, false or black.
    switch (row.kind) {
    case BenchKnob::COLOUR: {
        const QColor c = stored.is_string() ? QColor::fromString(QString::fromStdString(std::string(stored.get_string())))
                                            : QColor();
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case BenchKnob::BOOLEAN:
        return stored.is_bool() ? QVariant(stored.get_bool()) : QVariant();
    case BenchKnob::INTEGER:
        return ProfileRead::is_number(stored) ? QVariant(ProfileRead::whole(stored, 0)) : QVariant();
    default:
        if (!ProfileRead::is_number(stored))
            return {};
        return ProfileRead::number(stored, 0.0) * (row.shown == PERCENT ? 100.0 : 1.0);
    }
}

bj::value PlanetKnobs::stored_of(const Row& row, const QVariant& knob)
{
    switch (row.kind) {
    case BenchKnob::COLOUR:
        // Written as "#RRGGBB" in capitals; alpha is dropped.
        return bj::string(knob.value<QColor>().name(QColor::HexRgb).toUpper().toStdString());
    case BenchKnob::BOOLEAN:
        return knob.toBool();
    case BenchKnob::INTEGER:
        return knob.toInt();
    default: {
        const double shown = knob.toDouble();
        // A slider moves in steps, so a default lying between two steps could not be hit again.
        // Within half a step the default itself is stored: were it 0.333, shown as 33.3 with a
        // step of 0.5, a knob at 33.5 is 0.2 away, within 0.25, and 0.333 is kept.
        const bj::value fallback = default_of(row.section, row.key);
        if (ProfileRead::is_number(fallback)) {
            const double scale = row.shown == PERCENT ? 100.0 : 1.0;
            if (std::abs(shown - ProfileRead::number(fallback, 0.0) * scale) <= row.step / 2.0)
                return fallback;
        }
        return tidy(row.shown == PERCENT ? shown / 100.0 : shown);
    }
    }
}

QVariant PlanetKnobs::knob_default(const Row& row)
{
    // The one knob whose default differs from the profile's (0.25).
    if (row.knob == "props_density")
        return 1.0;
    // The result is in displayed units: a percent knob whose profile default is 0.5 gives 50.
    return shown_of(row, default_of(row.section, row.key));
}
