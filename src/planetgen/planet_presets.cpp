/*
 * Keeps the JSON presets of five families in one process-wide catalogue and answers lookups by id,
 * name or resource. The first lookup reads every folder, drops files that break the rules with a
 * warning, and stores the rest as shared read-only documents. Reads go through one lookup that
 * gives an empty document for a miss. Every successful write replaces a whole file and then
 * empties the catalogue, so the next lookup reads the disk again. The same code holds the
 * templates for new presets and decides what survives a reset.
 */
#include "planetgen/planet_presets.h"

#include "core/data_paths.h"
#include "core/look_hash.h"
#include "planetgen/planet_profile.h"
#include "planetgen/preset_file.h"
#include "planetgen/profile_read.h"

#include <QDir>
#include <QFileInfo>
#include <QDebug>

#include <map>
#include <optional>

namespace bj = boost::json;

namespace {
// The values index FOLDERS, PlanetPresets::FAMILIES and the catalogue arrays, so all of them must
// keep this order. GROUND and ASTEROID are sectioned profiles; the other three are flat objects
// checked against a defaults table.
enum Family { GROUND = 0, ASTEROID = 1, GLOW = 2, WEATHER = 3, SEA = 4, FAMILY_COUNT = 5 };

const char* const FOLDERS[FAMILY_COUNT] = {"planets", "asteroids", "atmospheres", "clouds", "waters"};

struct Catalogue {
    // Empty means the folder from DataPaths. It survives a reload, unlike the rest of the
    // catalogue except its loaded flag, which is reset.
    QString data_dir;
    bool loaded = false;
    std::map<int, PresetDoc> presets[FAMILY_COUNT];
    // The file each stored preset was read from: the only file a save or reset of that preset
    // may replace.
    std::map<int, QString> files[FAMILY_COUNT];
    // Answers already worked out by asteroid_for_res, including the empty document for a resource
    // no asteroid serves. It is derived from the presets, so it has to be cleared whenever they
    // are.
    std::map<int, PresetDoc> asteroid_by_res;
    std::map<int, Rgba> map_colors;
};

Catalogue& catalogue()
{
    static Catalogue c;
    return c;
}

// The shared answer for every miss. Lookups never give a null pointer, so callers dereference at
// once and test empty() to tell whether the preset exists.
const PresetDoc& empty_doc()
{
    static const PresetDoc doc = std::make_shared<const bj::object>();
    return doc;
}

std::optional<Family> family_of(std::string_view name)
{
    for (int i = 0; i < FAMILY_COUNT; ++i) {
        if (PlanetPresets::FAMILIES[static_cast<std::size_t>(i)] == name)
            return static_cast<Family>(i);
    }
    return std::nullopt;
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString folder(Family family)
{
    return QDir(PlanetPresets::data_dir()).filePath(QString::fromLatin1(FOLDERS[family]));
}

// Only meaningful for the three flat families: SEA falls into the default branch, and so would
// GROUND or ASTEROID, which template_of therefore handles before calling this.
const bj::object& flat_defaults(Family family)
{
    switch (family) {
    case GLOW: return PlanetPresets::atmosphere_defaults();
    case WEATHER: return PlanetPresets::cloud_defaults();
    default: return PlanetPresets::water_defaults();
    }
}

void warn(const QString& line)
{
    qWarning().noquote() << line;
}

// Reads one folder of sectioned profiles. A profile needs a positive id, an id not yet taken and a
// known mesher; one that fails is left out with a warning and the others still load. When two
// share an id, the first in the order of the listing wins.
void load_profiles(Family family)
{
    const QString dir = folder(family);
    const QString family_name = qs(PlanetPresets::FAMILIES[family]);
    auto& stored = catalogue().presets[family];
    for (const QString& name : PlanetProfile::available(dir)) {
        bj::object profile = PlanetProfile::load_profile(name, dir);
        if (profile.empty())
            continue;
        // Done before the id is read and before the document becomes const, so later readers find
        // ids, seeds and pools already held as integers.
        PlanetPresets::pin_integers(profile);
        const int id = ProfileRead::integer(profile, "id", 0);
        if (id <= 0) {
            warn(QStringLiteral("planetgen: %1 preset %2 has no id").arg(family_name, name));
            continue;
        }
        if (stored.count(id)) {
            warn(QStringLiteral("planetgen: %1 id %2 used twice, second is %3").arg(family_name).arg(id).arg(name));
            continue;
        }
        const std::string mesher = ProfileRead::text(profile, "mesher", PlanetProfile::MESHER_SIMPLE);
        if (!PlanetProfile::is_mesher(mesher)) {
            warn(QStringLiteral("planetgen: %1 preset %2 asks for mesher %3, which does not exist")
                     .arg(family_name, name, QString::fromStdString(mesher)));
            continue;
        }
        stored[id] = std::make_shared<const bj::object>(std::move(profile));
        catalogue().files[family][id] = QDir(dir).filePath(name + QStringLiteral(".json"));
    }
}

// An asteroid is looked up by its resource, so one without the key could never be picked that way.
// Only the presence of the key is tested: the template's res of -1 passes and stays in the
// catalogue.
void drop_asteroids_without_res()
{
    auto& stored = catalogue().presets[ASTEROID];
    for (auto it = stored.begin(); it != stored.end();) {
        if (it->second->contains("res")) {
            ++it;
            continue;
        }
        const auto* name = it->second->if_contains("name");
        const QString label = name && name->is_string() ? qs(name->get_string()) : QString::number(it->first);
        warn(QStringLiteral("planetgen: asteroid preset %1 does not say which resource it is for").arg(label));
        // erase gives the iterator after the removed entry, which is why the loop header does not
        // advance by itself.
        it = stored.erase(it);
    }
}

// Reads one folder of flat presets. Unlike the profiles, these get no values filled in: a file
// must carry a name and every key of its family's defaults table, or it is skipped with the
// missing keys listed in the warning.
void load_flat(Family family)
{
    const QString dir = folder(family);
    auto& stored = catalogue().presets[family];
    QStringList files = PresetFile::json_files(dir);
    // With the names sorted, the file that wins a duplicated id does not depend on the order in
    // which the folder is listed.
    files.sort();
    for (const QString& file : files) {
        const QString path = QDir(dir).filePath(file);
        bj::object preset;
        if (PresetFile::read_object(path, preset) != PresetFile::READ) {
            warn(QStringLiteral("planetgen: %1 is not a JSON object").arg(path));
            continue;
        }
        const auto* raw_id = preset.if_contains("id");
        const int id = raw_id ? ProfileRead::whole(*raw_id, 0) : 0;
        // An absent or unreadable id becomes 0 and is stored in the document. Zero is a legal id
        // for glows and seas, and for weather it is refused below.
        preset["id"] = id;
        QStringList missing;
        if (!preset.contains("name"))
            missing.append(QStringLiteral("name"));
        // The defaults table serves as the list of required keys. Adding a key to a table
        // therefore makes every existing file without that key drop out of the catalogue.
        for (const auto& member : flat_defaults(family)) {
            if (!preset.contains(member.key()))
                missing.append(qs(member.key()));
        }
        if (!missing.isEmpty()) {
            warn(QStringLiteral("planetgen: %1 is missing %2").arg(path, missing.join(QStringLiteral(", "))));
            continue;
        }
        if (family == WEATHER && id == PlanetPresets::NO_CLOUDS) {
            warn(QStringLiteral("planetgen: %1 claims id 0, which means a clear sky")
                     .arg(QString::fromStdString(ProfileRead::text(preset, "name", "?"))));
            continue;
        }
        if (stored.count(id)) {
            const char* what = family == GLOW ? "glow" : family == WEATHER ? "weather" : "sea";
            warn(QStringLiteral("planetgen: %1 id %2 used twice").arg(QLatin1String(what)).arg(id));
            continue;
        }
        stored[id] = std::make_shared<const bj::object>(std::move(preset));
        catalogue().files[family][id] = path;
    }
}

// Every reader of the stored presets or files has to come through here first, because a reload
// leaves the maps empty until the next call.
void ensure_loaded()
{
    Catalogue& c = catalogue();
    if (c.loaded)
        return;
    // Set before reading, so that a lookup made while reading does not start a second load.
    c.loaded = true;
    load_profiles(GROUND);
    load_profiles(ASTEROID);
    drop_asteroids_without_res();
    load_flat(GLOW);
    load_flat(WEATHER);
    load_flat(SEA);
}

// Returns a shared pointer, so a document obtained before a reload stays valid afterwards, though
// it then shows the old contents.
PresetDoc lookup(Family family, int id)
{
    ensure_loaded();
    const auto& stored = catalogue().presets[family];
    const auto it = stored.find(id);
    return it == stored.end() ? empty_doc() : it->second;
}

// The ids come out ascending because the map is ordered. next_id relies on that to find the first
// gap.
std::vector<int> ids(Family family)
{
    ensure_loaded();
    std::vector<int> out;
    for (const auto& entry : catalogue().presets[family])
        out.push_back(entry.first);
    return out;
}

// Starting values for a new glow and also the keys that load_flat demands of each glow file; the
// cloud and water tables play the same two parts.
bj::object glow_defaults_table()
{
    return bj::object {
        {"glow_inner", "#9ED1FF"}, {"glow_outer", "#294D9E"}, {"gradient_power", 3.2},
        {"strength", 0.45}, {"sun_boost", 0.35}, {"shell_radius", 1.45},
    };
}

bj::object cloud_defaults_table()
{
    return bj::object {
        {"shell_radius", 1.15}, {"coverage", 0.42}, {"softness", 0.16}, {"opacity", 0.9},
        {"noise_scale", 2.2}, {"limb", 1.1}, {"overhang", 0.055}, {"night", 0.1},
        {"tint", "#FFFFFF"}, {"spin_seconds", 470.0},
    };
}

bj::object water_defaults_table()
{
    return bj::object {
        {"glint_color", "#FFFAEB"}, {"glint_sharpness", 53.0}, {"glint_strength", 0.55},
        {"sheen_sharpness", 6.0}, {"sheen_strength", 0.04}, {"rim_color", "#73B8F2"},
        {"rim_power", 3.2}, {"rim_strength", 0.5}, {"wave_scale", 16.0}, {"wave_speed", 0.18},
        {"wave_strength", 0.0}, {"water_roughness", 0.12}, {"reflection_strength", 0.26},
        {"reflection_base", 0.0}, {"environment", "assets/textures/refl_map/refl_01.png"},
    };
}

// A complete starting asteroid. The res of -1 is a placeholder to be set before the asteroid can
// serve a real resource; reset_preset carries the preset's own res over it.
bj::object asteroid_skeleton_table()
{
    return bj::object {
        {"res", -1},
        {"seed", 1},
        {"shape", bj::object {{"ocean_fraction", 0.0}, {"relief_land", 0.34}, {"terraces", 6}}},
        {"craters", bj::object {{"count", 14}, {"land_only", false}}},
        {"caps", bj::object {{"enabled", false}}},
        {"sea", bj::object {{"enabled", false}}},
        {"props", bj::object {{"enabled", false}, {"weld", true}}},
        {"bands", bj::array {
            bj::object {{"id", "shadow"}, {"upto", 0.34}, {"color", "#3A3F44"}},
            bj::object {{"id", "stone"}, {"upto", 0.72}, {"color", "#5A6268"}},
            bj::object {{"id", "ridge"}, {"upto", 99.0}, {"color", "#7C868D"}},
        }},
    };
}

void pin_whole(bj::object& map, std::string_view key)
{
    auto* value = map.if_contains(key);
    if (value && ProfileRead::is_number(*value))
        *value = ProfileRead::whole(*value, 0);
}

// Rebuilds the list with numbers only: ["a", 2] becomes [2]. Dropping an element shortens the
// pool, and with it the remainder that roll uses to choose from it.
void pin_list(bj::object& map, std::string_view key)
{
    auto* value = map.if_contains(key);
    if (!value || !value->is_array())
        return;
    bj::array pinned;
    for (const auto& element : value->get_array()) {
        if (ProfileRead::is_number(element))
            pinned.push_back(ProfileRead::whole(element, 0));
    }
    *value = std::move(pinned);
}

// The file the catalogue read the preset of that id from, or empty when it holds no such preset.
QString own_file(Family family, int id)
{
    ensure_loaded();
    const auto& files = catalogue().files[family];
    const auto it = files.find(id);
    return it == files.end() ? QString() : it->second;
}

// Writes a preset whole over `path` and reads the catalogue again.
bool write_whole(const QString& path, const bj::object& preset)
{
    QString error;
    // The catalogue is emptied only after a successful write, so a failed save leaves the loaded
    // presets as they were.
    if (!PresetFile::write(path, preset, &error)) {
        warn(QStringLiteral("planetgen: cannot write %1 (%2)").arg(path, error));
        return false;
    }
    PlanetPresets::reload();
    return true;
}

// Saves a whole flat preset. The name is mandatory, but it decides the file only for an id the
// catalogue does not know; a known id keeps its file even when the preset has been renamed.
bool write_flat(Family family, const bj::object& preset)
{
    const std::string name = ProfileRead::text(preset, "name", "");
    if (name.empty()) {
        warn(QStringLiteral("planetgen: a preset with no name cannot be saved"));
        return false;
    }
    const QString dir = folder(family);
    // A stored preset goes back into the file it came from, whatever its name makes of it; a
    // new one goes under its name, but never over a file that holds something else.
    QString path = own_file(family, ProfileRead::integer(preset, "id", 0));
    if (path.isEmpty()) {
        path = PresetFile::path_in(dir, QString::fromStdString(name));
        // The empty path is tested first, so the check for an existing file is only made on a path
        // that could be formed.
        const QString reason = path.isEmpty() ? QStringLiteral("not a usable file name")
            : PresetFile::taken(path)        ? QStringLiteral("already there and not this preset's file")
                                             : QString();
        if (!reason.isEmpty()) {
            warn(QStringLiteral("planetgen: cannot write %1 (%2)")
                     .arg(path.isEmpty() ? QDir(dir).filePath(QString::fromStdString(name)) : path, reason));
            return false;
        }
    }
    // The folder may not exist before the first preset of a family is saved.
    QDir().mkpath(dir);
    return write_whole(path, preset);
}

// Changes parts of a profile file and leaves its other members alone. A null value means delete,
// both for top-level keys and inside sections, while a key that is not mentioned stays untouched.
// The file is read afresh instead of using the catalogue's document, so the edit applies to what
// is on disk now.
bool rewrite_profile(Family family, const QString& name, const bj::object& keys, const bj::object& sections)
{
    const QString dir = folder(family);
    const QString path = PresetFile::existing_in(dir, name);
    bj::object file;
    if (path.isEmpty() || PresetFile::read_object(path, file) != PresetFile::READ) {
        warn(QStringLiteral("planetgen: cannot read %1").arg(path.isEmpty() ? QDir(dir).filePath(name) : path));
        return false;
    }
    PlanetPresets::pin_integers(file);
    for (const auto& member : keys) {
        // stable_erase keeps the remaining members in order, so an edited file does not get its
        // keys shuffled.
        if (member.value().is_null())
            file.stable_erase(member.key());
        else
            file[member.key()] = member.value();
    }
    // Runs after the top-level keys, so a section named in both is merged into the value just set.
    // Anything that is not an object is ignored here, which means a null does not delete a
    // section; pass it through the keys for that.
    for (const auto& member : sections) {
        if (!member.value().is_object())
            continue;
        bj::object section = ProfileRead::section(file, member.key());
        for (const auto& entry : member.value().get_object()) {
            if (entry.value().is_null())
                section.stable_erase(entry.key());
            else
                section[entry.key()] = entry.value();
        }
        // A section whose last key was removed goes too. With {"caps": {"band": "ice"}} in the
        // file, the change {"caps": {"band": null}} leaves no caps member at all.
        if (section.empty())
            file.stable_erase(member.key());
        else
            file[member.key()] = std::move(section);
    }
    if (!PresetFile::write(path, file)) {
        warn(QStringLiteral("planetgen: cannot write %1").arg(path));
        return false;
    }
    PlanetPresets::reload();
    return true;
}

// Picks one preset id from a list in the ground profile, using a hash of the planet id so that no
// choice has to be stored. With the pool [3, 5, 9] and a hash of 10, 10 % 3 = 1 selects 5.
// Changing the length or order of a pool can therefore change the look of existing planets.
PresetDoc roll(const bj::object& ground, std::int64_t planet_id, std::string_view pool_key, std::int64_t salt, Family family)
{
    const auto& pool = ProfileRead::list(ground, pool_key);
    // An empty pool leads to a lookup of id 0, which is an empty document unless the family has a
    // preset under 0. Weather never has one, since load_flat refuses it.
    int picked = 0;
    if (!pool.empty()) {
        const std::uint64_t index = PlanetPresets::look_hash(planet_id, salt) % pool.size();
        picked = ProfileRead::whole(pool[static_cast<std::size_t>(index)], 0);
    }
    return lookup(family, picked);
}
}

const bj::object& PlanetPresets::atmosphere_defaults()
{
    static const bj::object table = glow_defaults_table();
    return table;
}

const bj::object& PlanetPresets::cloud_defaults()
{
    static const bj::object table = cloud_defaults_table();
    return table;
}

const bj::object& PlanetPresets::water_defaults()
{
    static const bj::object table = water_defaults_table();
    return table;
}

// Names no shape, sea or bands, so a new planet takes those from the profile defaults. The reset
// adds them only where the old preset differed from the defaults.
const bj::object& PlanetPresets::ground_skeleton()
{
    static const bj::object table {
        {"display_name", "Новый мир"}, {"type", "S"}, {"possible_clouds", false},
        {"clouds_presets", bj::array {}}, {"halo_presets", bj::array {}}, {"seed", 1},
    };
    return table;
}

const bj::object& PlanetPresets::asteroid_skeleton()
{
    static const bj::object table = asteroid_skeleton_table();
    return table;
}

// The presets already loaded belong to the old folder, so they are dropped and the next lookup
// reads the new one.
void PlanetPresets::set_data_dir(const QString& folder)
{
    catalogue().data_dir = folder;
    reload();
}

QString PlanetPresets::data_dir()
{
    const QString& set = catalogue().data_dir;
    return set.isEmpty() ? DataPaths::data_dir() : set;
}

PresetDoc PlanetPresets::planet(int id) { return lookup(GROUND, id); }
PresetDoc PlanetPresets::asteroid(int id) { return lookup(ASTEROID, id); }
PresetDoc PlanetPresets::atmosphere(int id) { return lookup(GLOW, id); }
PresetDoc PlanetPresets::clouds(int id) { return lookup(WEATHER, id); }
PresetDoc PlanetPresets::water(int id) { return lookup(SEA, id); }
std::vector<int> PlanetPresets::planet_ids() { return ids(GROUND); }
std::vector<int> PlanetPresets::asteroid_ids() { return ids(ASTEROID); }
std::vector<int> PlanetPresets::atmosphere_ids() { return ids(GLOW); }
std::vector<int> PlanetPresets::cloud_ids() { return ids(WEATHER); }
std::vector<int> PlanetPresets::water_ids() { return ids(SEA); }

std::vector<int> PlanetPresets::ids_of(std::string_view family)
{
    const auto f = family_of(family);
    return f ? ids(*f) : std::vector<int> {};
}

PresetDoc PlanetPresets::of(std::string_view family, int id)
{
    const auto f = family_of(family);
    return f ? lookup(*f, id) : empty_doc();
}

QString PlanetPresets::dir_of(std::string_view family)
{
    const auto f = family_of(family);
    return f ? folder(*f) : QString();
}

// Returns a copy that the caller may fill in. It has no name, and no id either; create and
// reset_preset add both.
bj::object PlanetPresets::template_of(std::string_view family)
{
    const auto f = family_of(family);
    if (!f)
        return {};
    switch (*f) {
    case GROUND: return ground_skeleton();
    case ASTEROID: return asteroid_skeleton();
    default: return flat_defaults(*f);
    }
}

// Several asteroids may name the same resource; the one with the lowest id wins, because the map
// is walked in ascending order.
PresetDoc PlanetPresets::asteroid_for_res(int res)
{
    ensure_loaded();
    auto& cache = catalogue().asteroid_by_res;
    if (const auto hit = cache.find(res); hit != cache.end())
        return hit->second;
    PresetDoc found = empty_doc();
    for (const auto& entry : catalogue().presets[ASTEROID]) {
        if (ProfileRead::integer(*entry.second, "res", NO_RES) == res) {
            found = entry.second;
            break;
        }
    }
    // A miss is remembered as well, so asking again for a resource without an asteroid does not
    // walk the presets again until the next reload.
    cache[res] = found;
    return found;
}

// Gives the id of the asteroid preset for a resource, or 0 when there is none. Stored asteroids
// have positive ids, so 0 cannot be mistaken for one.
int PlanetPresets::asteroid_look_for_res(int res)
{
    const int look = ProfileRead::integer(*asteroid_for_res(res), "id", 0);
    return look > 0 ? look : 0;
}

Rgba PlanetPresets::map_color(int id)
{
    ensure_loaded();
    auto& cache = catalogue().map_colors;
    if (const auto hit = cache.find(id); hit != cache.end())
        return hit->second;
    const auto& stored = catalogue().presets[GROUND];
    const auto it = stored.find(id);
    // An unknown id gives fully transparent black and is not put in the cache.
    if (it == stored.end())
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const Rgba color = PlanetProfile::map_color(*it->second);
    cache[id] = color;
    return color;
}

// One colour per ground preset, in the same order as planet_ids, so the two lists can be walked
// side by side.
std::vector<Rgba> PlanetPresets::map_colors()
{
    std::vector<Rgba> out;
    for (const int id : planet_ids())
        out.push_back(map_color(id));
    return out;
}

// Compares the name exactly. If two planets carry the same name, the one with the lower id is
// returned.
PresetDoc PlanetPresets::planet_named(std::string_view name)
{
    ensure_loaded();
    for (const auto& entry : catalogue().presets[GROUND]) {
        const auto* own = entry.second->if_contains("name");
        if (own && own->is_string() && own->get_string() == name)
            return entry.second;
    }
    return empty_doc();
}

std::uint64_t PlanetPresets::look_hash(std::int64_t n, std::int64_t salt)
{
    return LookHash::magnitude(n, salt);
}

PresetDoc PlanetPresets::roll_atmosphere(const bj::object& ground, std::int64_t planet_id)
{
    return roll(ground, planet_id, "halo_presets", SALT_HALO, GLOW);
}

PresetDoc PlanetPresets::roll_clouds(const bj::object& ground, std::int64_t planet_id)
{
    // The flag overrules the pool: a planet may list cloud presets and still have a clear sky
    // while possible_clouds is false.
    if (!ProfileRead::flag(ground, "possible_clouds", false))
        return empty_doc();
    return roll(ground, planet_id, "clouds_presets", SALT_WEATHER, WEATHER);
}

bool PlanetPresets::weather_fits(int planet_id, int cloud_id)
{
    // A clear sky fits every planet, even an id the catalogue does not know. Other weather needs
    // both presets to exist and the planet to allow clouds; whether the planet's own pool lists
    // that cloud is not checked.
    if (cloud_id == NO_CLOUDS)
        return true;
    const PresetDoc ground = planet(planet_id);
    return !ground->empty() && !clouds(cloud_id)->empty() && ProfileRead::flag(*ground, "possible_clouds", false);
}

// Zero or a negative override means none was given. The preset's shell_radius then applies, or
// 1.45 if it has none, and the lower bound holds for both sources.
double PlanetPresets::halo_scale(const bj::object& preset, double override)
{
    const double scale = override > 0.0 ? override : ProfileRead::real(preset, "shell_radius", 1.45);
    return std::max(scale, MIN_HALO_SCALE);
}

bj::array PlanetPresets::palettes(int ground_id)
{
    return ProfileRead::list(*planet(ground_id), "palettes");
}

std::vector<std::string> PlanetPresets::palette_colors(int ground_id, int palette_id)
{
    // Zero and below stand for no palette. This also keeps a palette without an id, which reads as
    // 0, from being matched.
    if (palette_id <= 0)
        return {};
    const PresetDoc ground = planet(ground_id);
    for (const auto& palette : ProfileRead::list(*ground, "palettes")) {
        if (!palette.is_object() || ProfileRead::integer(palette.get_object(), "id", 0) != palette_id)
            continue;
        std::vector<std::string> out;
        for (const auto& color : ProfileRead::list(palette.get_object(), "colors")) {
            // Entries that are not strings are skipped, so the colours after them move up one
            // place in the result.
            if (color.is_string())
                out.emplace_back(color.get_string());
        }
        return out;
    }
    return {};
}

// Only empties the maps and reads nothing itself, so several calls in a row cost little. The
// caches go with the presets; otherwise they would keep serving colours and asteroids from the old
// files.
void PlanetPresets::reload()
{
    Catalogue& c = catalogue();
    c.loaded = false;
    for (auto& family : c.presets)
        family.clear();
    for (auto& family : c.files)
        family.clear();
    c.asteroid_by_res.clear();
    c.map_colors.clear();
}

bool PlanetPresets::save_planet(const QString& name, const bj::object& keys, const bj::object& sections)
{
    return rewrite_profile(GROUND, name, keys, sections);
}

bool PlanetPresets::save_asteroid(const QString& name, const bj::object& keys, const bj::object& sections)
{
    return rewrite_profile(ASTEROID, name, keys, sections);
}

bool PlanetPresets::save_palettes(const QString& name, const bj::array& list)
{
    bj::object keys;
    // A null tells rewrite_profile to remove the key, so an empty palette list leaves no member in
    // the file.
    if (list.empty())
        keys["palettes"] = nullptr;
    else
        keys["palettes"] = list;
    return save_planet(name, keys, {});
}

bool PlanetPresets::save_atmosphere(const bj::object& preset) { return write_flat(GLOW, preset); }
bool PlanetPresets::save_clouds(const bj::object& preset) { return write_flat(WEATHER, preset); }
bool PlanetPresets::save_water(const bj::object& preset) { return write_flat(SEA, preset); }

// Finds the lowest free id from 1 up. With 1, 2 and 4 in use, the candidate rises to 3 and the
// loop stops at 4, giving 3. Ids below 1 match neither branch and are passed over.
int PlanetPresets::next_id(std::string_view family)
{
    const std::vector<int> used = ids_of(family);
    int id = 1;
    for (const int taken : used) {
        if (taken == id)
            ++id;
        else if (taken > id)
            break;
    }
    return id;
}

// Writes a new preset from the family's template and returns its id, or 0 when the family is
// unknown or the file cannot be written.
int PlanetPresets::create(std::string_view family)
{
    const auto f = family_of(family);
    if (!f) {
        warn(QStringLiteral("planetgen: unknown preset family %1").arg(qs(family)));
        return 0;
    }
    const int id = next_id(family);
    // The new id has no file of its own yet, so any file under the usual name belongs to
    // something else (a preset that lost its id, a file the catalogue refused): the name moves
    // on to the first free one, which the preset then carries, so its file and name agree.
    const QString dir = folder(*f);
    const QString base = QStringLiteral("%1_%2").arg(qs(family)).arg(id);
    QString name = base;
    // The counter starts at 2, so a taken base name is followed by the same name with _2, then _3.
    for (int n = 2; PresetFile::taken(PresetFile::path_in(dir, name)); ++n)
        name = QStringLiteral("%1_%2").arg(base).arg(n);
    bj::object preset = template_of(family);
    preset["id"] = id;
    preset["name"] = name.toStdString();
    if (*f == GROUND) {
        // A new planet gets the glow with the lowest id as its whole pool, so its halo roll can
        // find a preset; without any glow the pool stays empty.
        const std::vector<int> glows = atmosphere_ids();
        preset["halo_presets"] = glows.empty() ? bj::array {} : bj::array {glows.front()};
    }
    QDir().mkpath(dir);
    return write_whole(PresetFile::path_in(dir, name), preset) ? id : 0;
}

bool PlanetPresets::reset(std::string_view family, int id)
{
    const auto f = family_of(family);
    if (!f) {
        warn(QStringLiteral("planetgen: unknown preset family %1").arg(qs(family)));
        return false;
    }
    // Holding the shared pointer keeps the old document alive while the new one is built from it
    // and the write empties the catalogue.
    const PresetDoc was = lookup(*f, id);
    if (was->empty()) {
        warn(QStringLiteral("planetgen: no %1 preset with id %2").arg(qs(family)).arg(id));
        return false;
    }
    // Rewritten in place, so a reset never leaves a second file with the same id behind.
    return write_whole(own_file(*f, id), reset_preset(family, *was));
}

// Builds the reset preset without touching the disk. Flat presets keep only their id and name.
// Profiles also keep their identity keys, a mesher other than the simple one, and the ocean share,
// sea settings and bands where these differ from the defaults; everything else returns to the
// template.
bj::object PlanetPresets::reset_preset(std::string_view family, const bj::object& was)
{
    const auto f = family_of(family);
    if (!f)
        return {};
    bj::object out = template_of(family);
    out["id"] = ProfileRead::integer(was, "id", 0);
    out["name"] = ProfileRead::text(was, "name", "");
    if (*f != GROUND && *f != ASTEROID)
        return out;
    static constexpr std::string_view GROUND_IDENTITY[] = {"type", "possible_clouds", "clouds_presets", "halo_presets", "seed", "palettes"};
    static constexpr std::string_view ASTEROID_IDENTITY[] = {"res", "seed", "palettes"};
    const auto copy_identity = [&](auto const& keys) {
        for (const auto key : keys) {
            if (const auto* value = was.if_contains(key))
                out[key] = *value;
        }
    };
    if (*f == GROUND)
        copy_identity(GROUND_IDENTITY);
    else
        copy_identity(ASTEROID_IDENTITY);

    const bj::object& defaults = PlanetProfile::defaults_document();
    const std::string mesher = ProfileRead::text(was, "mesher", PlanetProfile::MESHER_SIMPLE);
    // A missing mesher reads as the simple one, so only another choice has to be written.
    if (mesher != PlanetProfile::MESHER_SIMPLE)
        out["mesher"] = mesher;
    // Kept keys go into the template's own section, so an asteroid keeps its template shape.
    const auto keep = [&out](std::string_view section, std::string_view key, const bj::value& value) {
        // Merging matters for asteroids: keeping an ocean_fraction of 0.2 must leave the
        // template's relief_land of 0.34 and 6 terraces in the same section.
        bj::object merged = ProfileRead::section(out, section);
        merged[key] = value;
        out[section] = std::move(merged);
    };
    const auto& was_shape = ProfileRead::section(was, "shape");
    if (const auto* fraction = was_shape.if_contains("ocean_fraction");
        fraction && !same(*fraction, ProfileRead::section(defaults, "shape").at("ocean_fraction")))
        keep("shape", "ocean_fraction", *fraction);
    const auto& was_sea = ProfileRead::section(was, "sea");
    for (const std::string_view key : {"enabled", "color_shallow", "color_deep", "steps"}) {
        const auto* value = was_sea.if_contains(key);
        if (value && !same(*value, ProfileRead::section(defaults, "sea").at(key)))
            keep("sea", key, *value);
    }
    if (const auto* bands = was.if_contains("bands"); bands && !same(*bands, defaults.at("bands"))) {
        out["bands"] = *bands;
        // The cap band names an entry of the band list, so it is carried over only together with
        // the preset's own bands. With default bands restored, a custom name might match nothing.
        const std::string cap_band = ProfileRead::text(ProfileRead::section(was, "caps"), "band", "");
        if (!cap_band.empty() && cap_band != "snow")
            keep("caps", "band", bj::value(cap_band));
    }
    return out;
}

// Turns numbers that are meant to be whole into integers, so that ids and seeds have one form
// however the JSON wrote them. Values that are not numbers stay as they are, except inside the two
// preset pools, where they are dropped.
void PlanetPresets::pin_integers(bj::object& preset)
{
    pin_whole(preset, "id");
    pin_whole(preset, "seed");
    pin_whole(preset, "res");
    pin_list(preset, "halo_presets");
    pin_list(preset, "clouds_presets");
    if (auto* list = preset.if_contains("palettes"); list && list->is_array()) {
        for (auto& palette : list->get_array()) {
            if (palette.is_object())
                pin_whole(palette.get_object(), "id");
        }
    }
    for (auto& member : preset) {
        if (!member.value().is_object())
            continue;
        const auto& defaults = ProfileRead::section(PlanetProfile::defaults_document(), member.key());
        for (auto& entry : member.value().get_object()) {
            const auto* fallback = defaults.if_contains(entry.key());
            // The default decides the type: a section key is converted only if its default is an
            // integer, so knobs with real defaults keep their fractions. Keys the defaults do not
            // know are left alone.
            if (fallback && fallback->is_int64() && ProfileRead::is_number(entry.value()))
                entry.value() = ProfileRead::whole(entry.value(), 0);
        }
    }
}

// Deep equality in which numbers compare by value, so 1 and 1.0 are the same. Without that, a
// preset that merely writes a default differently would count as changed and survive a reset.
bool PlanetPresets::same(const bj::value& a, const bj::value& b)
{
    if (ProfileRead::is_number(a) && ProfileRead::is_number(b))
        return ProfileRead::number(a, 0.0) == ProfileRead::number(b, 0.0);
    if (a.kind() != b.kind())
        return false;
    if (a.is_array()) {
        const auto& x = a.get_array();
        const auto& y = b.get_array();
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!same(x[i], y[i]))
                return false;
        }
        return true;
    }
    if (a.is_object()) {
        const auto& x = a.get_object();
        const auto& y = b.get_object();
        if (x.size() != y.size())
            return false;
        // Members are matched by key, so their order does not matter. With equal sizes and unique
        // keys, finding each member of one object in the other is enough.
        for (const auto& member : x) {
            const auto* other = y.if_contains(member.key());
            if (!other || !same(member.value(), *other))
                return false;
        }
        return true;
    }
    return a == b;
}
