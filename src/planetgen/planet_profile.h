#pragma once

#include "planetgen/rgba.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The schema of body profiles: every key's default, the merge of a preset file over the
// defaults, size scaling, and small operations on colours and bands. Holds only constants:
// everything here may run on any thread and never writes its input.
class PlanetProfile {
public:
    PlanetProfile() = delete;

    // Folders of the ground and asteroid presets, under the catalogue's data folder.
    static constexpr const char* DIR = "planets";
    static constexpr const char* ASTEROID_DIR = "asteroids";
    static constexpr const char* MESHER_SIMPLE = "simple";
    static constexpr const char* MESHER_COAST = "coast";
    static constexpr std::array<std::string_view, 2> MESHERS {"simple", "coast"};
    static constexpr int SUBDIVISIONS_MAX = 6;

    // The defaults themselves, shared and read-only.
    static const boost::json::object& defaults_document();
    // A deep copy of the defaults.
    static boost::json::object defaults();
    static bool is_mesher(std::string_view name);
    // True when the default of section.key is an int (the keys pinned to ints on reading).
    static bool is_int_key(std::string_view section, std::string_view key);

    // A copy of `base` with `over` laid on it: maps merge key by key, everything else replaces.
    static boost::json::object merged(const boost::json::object& base, const boost::json::object& over);
    // The file dir/name.json over the defaults; an empty map (and an error line) on failure.
    // An empty dir means the catalogue's ground folder.
    static boost::json::object load_profile(const QString& name, const QString& dir = QString());
    // Names of the .json files of a folder, without the ending, ascending.
    static QStringList available(const QString& dir = QString());

    static boost::json::object at_size(const boost::json::object& profile, double ratio);
    static int subdivisions_for(const boost::json::object& profile, double ratio);
    static Rgba map_color(const boost::json::object& profile);
    static boost::json::object painted(const boost::json::object& profile, const std::vector<std::string>& colors);
    static int band_index(const boost::json::array& bands, std::string_view id);
    // "#RRGGBB" (either case) decoded from sRGB to linear, alpha 1. Anything else is black
    // and writes an error line.
    static Rgba color_of(std::string_view hex);
};
