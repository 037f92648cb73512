#pragma once

#include "core/look_hash.h"

#include "planetgen/rgba.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A stored preset as the catalogue hands it out: shared and read-only, so callers cannot change
// the catalogue, and it stays valid after a reload. Never null; an unknown id gives an empty map.
using PresetDoc = std::shared_ptr<const boost::json::object>;

// The look preset catalogue: five families of presets read from the data folder ("ground"
// planets/, "asteroid" asteroids/, "glow" atmospheres/, "weather" clouds/, "sea" waters/), keyed
// by integer id, with the hash picks of glows and weathers and the labs' writes.
// Main thread only: the lazy load and the caches are not locked.
class PlanetPresets {
public:
    PlanetPresets() = delete;

    static constexpr std::array<std::string_view, 5> FAMILIES {"ground", "asteroid", "glow", "weather", "sea"};
    static constexpr int NO_CLOUDS = 0;
    static constexpr int NO_RES = -1;
    static constexpr std::uint64_t KNUTH = LookHash::KNUTH;
    static constexpr std::int64_t SALT_HALO = LookHash::SALT_HALO;
    static constexpr std::int64_t SALT_WEATHER = LookHash::SALT_WEATHER;
    static constexpr std::int64_t SALT_PHASE = LookHash::SALT_PHASE;
    static constexpr double MIN_HALO_SCALE = 1.001;
    static constexpr double CLOUD_SHELL_CLEARS_PEAKS = 1.14;

    static const boost::json::object& atmosphere_defaults();
    static const boost::json::object& cloud_defaults();
    static const boost::json::object& water_defaults();
    static const boost::json::object& ground_skeleton();
    static const boost::json::object& asteroid_skeleton();

    // The data folder holding the five family folders; empty restores the project's own.
    // Setting it drops every cache.
    static void set_data_dir(const QString& folder);
    static QString data_dir();

    static PresetDoc planet(int id);
    static PresetDoc asteroid(int id);
    static PresetDoc atmosphere(int id);
    static PresetDoc clouds(int id);
    static PresetDoc water(int id);
    static std::vector<int> planet_ids();
    static std::vector<int> asteroid_ids();
    static std::vector<int> atmosphere_ids();
    static std::vector<int> cloud_ids();
    static std::vector<int> water_ids();
    static std::vector<int> ids_of(std::string_view family);
    static PresetDoc of(std::string_view family, int id);
    static QString dir_of(std::string_view family);
    static boost::json::object template_of(std::string_view family);

    static PresetDoc asteroid_for_res(int res);
    // The id of the asteroid look a resource shows; 0 when no look is tied to it.
    static int asteroid_look_for_res(int res);
    static Rgba map_color(int id);
    static std::vector<Rgba> map_colors();
    static PresetDoc planet_named(std::string_view name);

    // abs(n × KNUTH + salt) in wrapping 64-bit arithmetic, computed without the signed overflow
    // (the magnitude of the most negative value is 2^63).
    static std::uint64_t look_hash(std::int64_t n, std::int64_t salt);
    static PresetDoc roll_atmosphere(const boost::json::object& ground, std::int64_t planet_id);
    static PresetDoc roll_clouds(const boost::json::object& ground, std::int64_t planet_id);
    static bool weather_fits(int planet_id, int cloud_id);
    static double halo_scale(const boost::json::object& preset, double override = 0.0);

    static boost::json::array palettes(int ground_id);
    static std::vector<std::string> palette_colors(int ground_id, int palette_id);

    static void reload();

    // Sparse rewrites of a profile file: a null value removes its key, any other sets it.
    static bool save_planet(const QString& name, const boost::json::object& keys, const boost::json::object& sections);
    static bool save_asteroid(const QString& name, const boost::json::object& keys, const boost::json::object& sections);
    static bool save_palettes(const QString& name, const boost::json::array& list);
    // Whole writes of a flat preset, named after its "name".
    static bool save_atmosphere(const boost::json::object& preset);
    static bool save_clouds(const boost::json::object& preset);
    static bool save_water(const boost::json::object& preset);

    static int next_id(std::string_view family);
    static int create(std::string_view family);
    static bool reset(std::string_view family, int id);
    static boost::json::object reset_preset(std::string_view family, const boost::json::object& was);

    // "id", "seed", "res", the id pools, palette ids and the schema's int keys as ints.
    static void pin_integers(boost::json::object& preset);
    // Equality by value: numbers as numbers, lists element by element, maps by content.
    static bool same(const boost::json::value& a, const boost::json::value& b);
};
