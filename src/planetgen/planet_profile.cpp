/*
 * Holds the default body profile as one JSON document and derives other profiles and a single map
 * colour from it. load_profile lays a preset file over the defaults through merged, and the
 * complete map that results is what at_size, painted and map_color expect to work on. The int keys
 * are not a separate list: is_int_key reads them off the kind of the default value, and at_size
 * relies on that when it rescales. The functions return new values and share just the defaults
 * document, which is built on first use and constant from then on.
 */
#include "planetgen/planet_profile.h"

#include "planetgen/planet_presets.h"
#include "planetgen/profile_read.h"
#include "planetgen/preset_file.h"

#include <QDir>
#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace bj = boost::json;

namespace {
// A band reaches from the upto of the band before it to its own upto, so a list of bands must stay
// in ascending order.
bj::object band(const char* id, double upto, const char* color)
{
    return bj::object {{"id", id}, {"upto", upto}, {"color", color}};
}

bj::object band_with_prop(const char* id, double upto, const char* color, const char* kind, double density,
                          double smallest, double largest, const char* prop_color)
{
    bj::object out = band(id, upto, color);
    // The props of a band are a list even for a single kind, because PlanetProps::place walks them
    // as one. The scale pair is smallest size first, then largest.
    out["props"] = bj::array {bj::object {
        {"kind", kind}, {"density", density}, {"scale", bj::array {smallest, largest}}, {"color", prop_color}}};
    return out;
}

bj::object build_defaults()
{
    bj::object d;
    d["name"] = "unnamed";
    d["seed"] = 1;
    d["mesher"] = "simple";
    // The way a number is written here decides its type: 4 makes subdivisions an int key, while
    // 0.0 keeps latitude_bands a real. Adding or dropping a decimal point therefore changes what
    // is_int_key answers and whether scaling rounds the key.
    d["shape"] = bj::object {
        {"subdivisions", 4},
        {"refine_levels", 0},
        {"ocean_fraction", 0.62},
        {"continent_frequency", 1.35},
        {"continent_octaves", 4},
        {"warp_strength", 0.45},
        {"warp_frequency", 1.1},
        {"mountain_frequency", 3.4},
        {"mountain_octaves", 5},
        {"mountain_amplitude", 0.55},
        {"mountain_ridged", true},
        {"mountain_falloff", 1.6},
        {"shore_lift", 0.09},
        {"shore_slope", 0.35},
        {"land_gamma", 1.7},
        {"latitude_bands", 0.0},
        {"latitude_strength", 0.0},
        {"terraces", 10},
        {"terrace_blend", 0.85},
        {"smooth_angle", 6.0},
        {"relief_land", 0.09},
        {"relief_ocean", 0.07},
    };
    d["craters"] = bj::object {
        {"count", 0}, {"radius_min", 0.04}, {"radius_max", 0.16}, {"depth", 0.5}, {"rim", 0.3}, {"land_only", true},
    };
    // The band named here must be an id from the bands list below, or map_color finds no cap
    // colour and leaves the caps out.
    d["caps"] = bj::object {
        {"enabled", true}, {"start", 0.8}, {"spread", 0.1}, {"jitter", 0.1},
        {"frequency", 4.0}, {"band", "snow"}, {"floor", 0.05},
    };
    d["props"] = bj::object {{"enabled", true}, {"density", 0.25}, {"weld", false}};
    d["sea"] = bj::object {
        {"enabled", true}, {"relief", 0.004}, {"smooth", true}, {"frequency", 6.0},
        {"color_shallow", "#4EA8DC"}, {"color_deep", "#123E7A"}, {"steps", 4},
    };
    // map_color counts heights from -1 to 1 with the sea level at 0, so deep and shelf lie under
    // water. The 99.0 of snow means no upper limit in practice and is cut to 1 there.
    d["bands"] = bj::array {
        band("deep", -0.45, "#2E3540"),
        band("shelf", -0.08, "#6A6A5C"),
        band("sand", 0.07, "#E0D2A2"),
        band_with_prop("grass", 0.34, "#5C9B41", "tree_cone", 0.55, 0.016, 0.03, "#3F7A2E"),
        band_with_prop("forest", 0.62, "#3E7A31", "tree_cone", 0.85, 0.02, 0.038, "#2E6327"),
        band_with_prop("rock", 0.86, "#7A6E60", "rock", 0.35, 0.01, 0.022, "#6A6055"),
        band("snow", 99.0, "#F2F4F6"),
    };
    return d;
}

struct SectionKey {
    const char* section;
    const char* key;
};

// Keys that at_size divides by the ratio. A name that matches nothing in the profile is skipped
// silently, so a key renamed in the defaults must be renamed in these tables too.
constexpr SectionKey SIZE_LENGTHS[] = {
    {"shape", "relief_land"}, {"shape", "relief_ocean"}, {"shape", "shore_lift"},
    {"craters", "radius_min"}, {"craters", "radius_max"}, {"sea", "relief"},
};
constexpr SectionKey SIZE_FREQUENCIES[] = {
    {"shape", "continent_frequency"}, {"shape", "warp_frequency"}, {"shape", "mountain_frequency"},
    {"caps", "frequency"}, {"sea", "frequency"},
};
// Counts over the whole surface, which grows with the square of the ratio.
constexpr SectionKey SIZE_DENSITIES[] = {{"craters", "count"}};

// Multiplies one number in place. A missing section, a missing key or a value that is not a number
// is left alone, so scaling never adds a key.
void scale_key(bj::object& profile, const SectionKey& where, double factor)
{
    auto* section = profile.if_contains(where.section);
    if (!section || !section->is_object())
        return;
    auto* value = section->get_object().if_contains(where.key);
    if (!value || !ProfileRead::is_number(*value))
        return;
    const double scaled = ProfileRead::number(*value, 0.0) * factor;
    // Real keys take the product as it is. Int keys go on to be rounded: a crater count of 3 at
    // ratio 1.5 becomes 6.75 and then 7.
    if (!PlanetProfile::is_int_key(where.section, where.key)) {
        *value = scaled;
        return;
    }
    // An absurd ratio must not turn a count into a number no int can hold.
    if (std::isnan(scaled))
        return;
    // An infinite product ends at this limit as well. NaN would pass through clamp and has no int
    // value, which is why it is turned away first.
    const double limit = static_cast<double>(std::numeric_limits<int>::max());
    *value = static_cast<std::int64_t>(std::clamp(std::round(scaled), -limit, limit));
}

// Decodes one sRGB channel in the range 0 to 1: a straight line near black, a power curve above
// it. The middle grey 128 / 255 = 0.502 comes out near 0.216.
double srgb_to_linear(double c)
{
    return c < 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Negative, so that a bad character can be told from the digit 0.
    return -1;
}
}

const bj::object& PlanetProfile::defaults_document()
{
    // The first caller builds it, and the language makes other threads wait until it is complete.
    static const bj::object document = build_defaults();
    return document;
}

bj::object PlanetProfile::defaults()
{
    return defaults_document();
}

bool PlanetProfile::is_mesher(std::string_view name)
{
    for (const auto mesher : MESHERS) {
        if (mesher == name)
            return true;
    }
    return false;
}

bool PlanetProfile::is_int_key(std::string_view section, std::string_view key)
{
    const auto& s = ProfileRead::section(defaults_document(), section);
    const auto* value = s.if_contains(key);
    return value && value->is_int64();
}

// Recurses only where both sides hold a map. Lists are replaced whole, so a file with two bands
// ends up with two and not with the default seven. A null in over is a value like any other: it
// replaces the key and does not remove it.
bj::object PlanetProfile::merged(const bj::object& base, const bj::object& over)
{
    bj::object out = base;
    for (const auto& member : over) {
        auto* mine = out.if_contains(member.key());
        // When just one side is a map, the value from over wins, so a section can end up as
        // something else. Code that edits a merged profile has to test is_object first.
        if (mine && mine->is_object() && member.value().is_object())
            *mine = merged(mine->get_object(), member.value().get_object());
        else
            out[member.key()] = member.value();
    }
    return out;
}

bj::object PlanetProfile::load_profile(const QString& name, const QString& dir)
{
    const QString folder = dir.isEmpty() ? PlanetPresets::dir_of("ground") : dir;
    const QString path = PresetFile::existing_in(folder, name);
    if (path.isEmpty()) {
        qWarning().noquote() << QStringLiteral("planetgen: no profile at %1").arg(QDir(folder).filePath(name + QStringLiteral(".json")));
        return {};
    }
    bj::object read;
    switch (PresetFile::read_object(path, read)) {
    // The path was found a moment ago, but the file can be gone by the time it is read.
    case PresetFile::MISSING:
        qWarning().noquote() << QStringLiteral("planetgen: no profile at %1").arg(path);
        return {};
    case PresetFile::NOT_OBJECT:
        qWarning().noquote() << QStringLiteral("planetgen: %1 is not a JSON object").arg(path);
        return {};
    case PresetFile::READ:
        break;
    }
    return merged(defaults_document(), read);
}

QStringList PlanetProfile::available(const QString& dir)
{
    const QString folder = dir.isEmpty() ? PlanetPresets::dir_of("ground") : dir;
    QStringList names;
    // Cuts off the five characters of ".json".
    for (const QString& file : PresetFile::json_files(folder))
        names.append(file.chopped(5));
    names.sort();
    return names;
}

// Counts a level as four times the faces, so a surface ratio² times as large needs log4(ratio²)
// more levels, rounded up. From level 4, ratio 2 asks for 1 more and gives 5; ratio 5 asks for
// 2.32, rounded to 3, and the 7 is capped at 6.
int PlanetProfile::subdivisions_for(const bj::object& profile, double ratio)
{
    const int level = ProfileRead::integer(ProfileRead::section(profile, "shape"), "subdivisions", 4);
    // Written as a negation so that NaN ends up here too. A smaller body keeps its level and is
    // not made coarser.
    if (!(ratio > 1.0))
        return std::min(level, SUBDIVISIONS_MAX);
    // Summed as reals: a huge ratio adds an unbounded (even infinite) number of levels.
    const double sum = level + std::ceil(std::log(ratio * ratio) / std::log(4.0));
    return sum >= SUBDIVISIONS_MAX ? SUBDIVISIONS_MAX : static_cast<int>(sum);
}

// At ratio 2, relief_land 0.09 becomes 0.045, mountain_frequency 3.4 becomes 6.8 and a crater
// count of 10 becomes 40. Start from the unscaled profile each time, because scaling a result
// again multiplies the ratios.
bj::object PlanetProfile::at_size(const bj::object& profile, double ratio)
{
    bj::object out = profile;
    // A ratio that is not a number scales nothing, like the reference size.
    const double s = std::isnan(ratio) ? 1.0 : std::max(ratio, 0.001);
    // The index operator adds a null when shape is missing. Anything but a map is replaced by one,
    // since the subdivisions are written into it next.
    auto& shape = out["shape"];
    if (!shape.is_object())
        shape = bj::object {};
    // Done before the early return, so the cap on subdivisions holds at the reference size as
    // well.
    shape.get_object()["subdivisions"] = subdivisions_for(profile, s);
    if (std::abs(s - 1.0) <= 0.00001)
        return out;
    for (const auto& where : SIZE_LENGTHS)
        scale_key(out, where, 1.0 / s);
    for (const auto& where : SIZE_FREQUENCIES)
        scale_key(out, where, s);
    for (const auto& where : SIZE_DENSITIES)
        scale_key(out, where, s * s);
    // PlanetProps::place measures density against the whole surface, so without this factor a
    // larger body would get the same number of props spread more thinly.
    if (auto* props = out.if_contains("props"); props && props->is_object()) {
        if (auto* density = props->get_object().if_contains("density"); density && ProfileRead::is_number(*density))
            *density = ProfileRead::number(*density, 0.0) * s * s;
    }
    if (auto* bands = out.if_contains("bands"); bands && bands->is_array()) {
        for (auto& band : bands->get_array()) {
            if (!band.is_object())
                continue;
            auto* entries = band.get_object().if_contains("props");
            if (!entries || !entries->is_array())
                continue;
            for (auto& entry : entries->get_array()) {
                if (!entry.is_object())
                    continue;
                auto* scale = entry.get_object().if_contains("scale");
                if (!scale || !scale->is_array() || scale->get_array().size() < 2)
                    continue;
                const auto& pair = scale->get_array();
                // Both numbers are read before the list is replaced, because pair refers into that
                // same list.
                const double smallest = ProfileRead::number(pair[0], 0.0) / s;
                const double largest = ProfileRead::number(pair[1], 0.0) / s;
                *scale = bj::array {smallest, largest};
            }
        }
    }
    return out;
}

// Averages the band colours by the height each band covers, then mixes in the water and last the
// caps. With the defaults the sea hides everything below 0, which leaves the weights sand 0.07,
// grass 0.27, forest 0.28, rock 0.24 and snow 0.14.
Rgba PlanetProfile::map_color(const bj::object& profile)
{
    const Rgba grey {0.5f, 0.5f, 0.5f, 1.0f};
    const auto& bands = ProfileRead::list(profile, "bands");
    if (bands.empty())
        return grey;
    const auto& sea = ProfileRead::section(profile, "sea");
    const bool wet = ProfileRead::flag(sea, "enabled", true);
    const double floor = wet ? 0.0 : -1.0;
    double lower = -1.0;
    double total = 0.0;
    double r = 0.0, g = 0.0, b = 0.0;
    for (const auto& entry : bands) {
        const auto& band = entry.is_object() ? entry.get_object() : ProfileRead::empty_map();
        const double upper = std::min(ProfileRead::real(band, "upto", 1.0), 1.0);
        // The part of the band above the floor; a band wholly under the sea gets 0.
        const double span = std::max(std::max(upper, floor) - std::max(lower, floor), 0.0);
        // Moved on before the skip, because the next band starts here even when this one does not
        // count.
        lower = upper;
        if (span <= 0.0)
            continue;
        // color_of gives linear values, which can be averaged as light.
        const Rgba c = color_of(ProfileRead::text(band, "color", "#808080"));
        r += c.r * span;
        g += c.g * span;
        b += c.b * span;
        total += span;
    }
    const Rgba shallow = color_of(ProfileRead::text(sea, "color_shallow", "#4EA8DC"));
    const Rgba deep = color_of(ProfileRead::text(sea, "color_deep", "#123E7A"));
    const Rgba water {(shallow.r + deep.r) * 0.5f, (shallow.g + deep.g) * 0.5f, (shallow.b + deep.b) * 0.5f, 1.0f};
    Rgba out;
    if (total > 0.0) {
        out = {static_cast<float>(r / total), static_cast<float>(g / total), static_cast<float>(b / total), 1.0f};
        if (wet) {
            // On a wet body the average covers land only, so the water comes back in with the
            // weight of ocean_fraction.
            const double share = std::clamp(ProfileRead::real(ProfileRead::section(profile, "shape"), "ocean_fraction", 0.62), 0.0, 1.0);
            out = out.mixed(water, static_cast<float>(share));
        }
    } else {
        // No band rises above the floor: a wet body shows plain water, a dry one grey.
        out = wet ? water : grey;
    }
    const auto& caps = ProfileRead::section(profile, "caps");
    if (!ProfileRead::flag(caps, "enabled", true))
        return out;
    const double start = std::clamp(ProfileRead::real(caps, "start", 0.8), 0.0, 1.0);
    const int cap = band_index(bands, ProfileRead::text(caps, "band", "snow"));
    if (cap < 0)
        return out;
    // band_index returns only positions that hold a map, so get_object cannot throw here.
    const auto& cap_band = bands[static_cast<std::size_t>(cap)].get_object();
    // A start of 0.8 gives the cap colour a weight of 0.2, and a start of 1 gives it none.
    return out.mixed(color_of(ProfileRead::text(cap_band, "color", "#FFFFFF")), static_cast<float>(1.0 - start));
}

// Colours go to bands by position, not by id. Surplus colours are ignored, bands beyond the end of
// the list keep their own, and an entry that is not a map still uses up its colour. The colours of
// props stay as they are.
bj::object PlanetProfile::painted(const bj::object& profile, const std::vector<std::string>& colors)
{
    bj::object out = profile;
    auto* bands = out.if_contains("bands");
    if (colors.empty() || !bands || !bands->is_array())
        return out;
    auto& list = bands->get_array();
    for (std::size_t i = 0; i < list.size() && i < colors.size(); ++i) {
        if (list[i].is_object())
            list[i].get_object()["color"] = colors[i];
    }
    return out;
}

// The first match wins. Entries that are not maps are passed over but still counted, so the result
// indexes the list directly.
int PlanetProfile::band_index(const bj::array& bands, std::string_view id)
{
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (!bands[i].is_object())
            continue;
        const auto* band_id = bands[i].get_object().if_contains("id");
        if (band_id && band_id->is_string() && band_id->get_string() == id)
            return static_cast<int>(i);
    }
    return -1;
}

Rgba PlanetProfile::color_of(std::string_view hex)
{
    bool good = hex.size() == 7 && hex[0] == '#';
    int channel[3] = {0, 0, 0};
    // Testing good first keeps the loop from reading characters of a text with the wrong length.
    // For "#4EA8DC" the first channel is 4 * 16 + 14 = 78.
    for (int i = 0; good && i < 3; ++i) {
        const int high = hex_digit(hex[static_cast<std::size_t>(1 + 2 * i)]);
        const int low = hex_digit(hex[static_cast<std::size_t>(2 + 2 * i)]);
        good = high >= 0 && low >= 0;
        channel[i] = high * 16 + low;
    }
    if (!good) {
        qWarning().noquote() << QStringLiteral("planetgen: %1 is not a colour of the form #RRGGBB, drawing black")
                                    .arg(QString::fromUtf8(hex.data(), static_cast<qsizetype>(hex.size())));
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
    return {static_cast<float>(srgb_to_linear(channel[0] / 255.0)), static_cast<float>(srgb_to_linear(channel[1] / 255.0)),
            static_cast<float>(srgb_to_linear(channel[2] / 255.0)), 1.0f};
}
