// The planet lab's buttons that write presets: save, add and reset of the terrain, its colour
// variants, the glow, the weather and the sea, and a new terrain seed.
#include "dev/planet_lab.h"

#include "planetgen/planet_profile.h"
#include "planetgen/profile_read.h"
#include "ui/looks/planet_look.h"

#include <QDebug>
#include <QDir>
#include <QRandomGenerator>

#include <algorithm>

namespace bj = boost::json;

namespace {
// Built from pointer and length, because a string_view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The form colours take in the presets, without alpha: 255, 128, 0 becomes #FF8000.
QString hex(const QColor& c) { return c.name(QColor::HexRgb).toUpper(); }

bj::array colour_list(const std::vector<std::string>& colours)
{
    bj::array out;
    for (const std::string& c : colours)
        out.emplace_back(bj::string(c));
    return out;
}

// A preset's name becomes its file's name: one that holds a path separator or "..", or whose
// file would land outside the family's folder, is refused rather than written elsewhere.
bool usable_name(std::string_view family, const QString& name)
{
    const QString folder = QDir::cleanPath(PlanetPresets::dir_of(family));
    const QString file = QDir::cleanPath(QDir(folder).filePath(name + QStringLiteral(".json")));
    const bool inside = QDir(folder).relativeFilePath(file) == name + QStringLiteral(".json");
    // The comparison of paths is not enough by itself: "../rock" comes back as "../rock.json",
    // which equals the name plus its ending. That is why separators and ".." are looked for in the
    // name as well.
    if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) && inside)
        return true;
    qCritical().noquote() << QStringLiteral("planet_lab: \"%1\" is not a file name inside %2, nothing was written").arg(name, folder);
    return false;
}
}

// An empty result means that nothing may be written: no ground is selected, it has no name, or its
// name was refused. The methods that save the terrain and its colours stop on it.
QString PlanetLab::_ground_file_name() const
{
    const QString name = qs(ProfileRead::text(_ground(), "name", ""));
    return !name.isEmpty() && usable_name("ground", name) ? name : QString();
}

// Closes a save, add or reset. The rebuild has to come last, so that it starts without the old
// materials and the pending edits instead of showing them again.
void PlanetLab::_settled()
{
    PlanetLook::forget_materials();
    _drop_edits();
    _rebuild();
}

void PlanetLab::_save_presets()
{
    _save_ground();
    _save_colours();
    _save_glow();
    _save_weather();
    _save_sea();
}

void PlanetLab::_save_ground()
{
    _save_shape();
    _settled();
}

void PlanetLab::_save_shape()
{
    const QString name = _ground_file_name();
    if (name.isEmpty())
        return;
    bj::object sections;
    for (const PlanetKnobs::Row& row : PlanetKnobs::rows()) {
        const bj::value value = PlanetKnobs::stored_of(row, _shape.value(qs(row.knob)));
        const bj::value fallback = PlanetKnobs::default_of(row.section, row.key);
        // The first knob of a section creates its object and later ones join it, so the rows may
        // come in any order.
        bj::value& section = sections[row.section];
        if (!section.is_object())
            section = bj::object();
        // A knob that stands at its default is passed as null rather than as a number, which keeps
        // the preset apart from a copy of the defaults. The mesher below is treated the same way.
        section.get_object()[row.key] = PlanetPresets::same(value, fallback) ? bj::value(nullptr) : value;
    }
    bj::object keys;
    keys["possible_clouds"] = possible_clouds;
    keys["seed"] = terrain_seed;
    const std::string_view mesher_name = PlanetProfile::MESHERS[std::size_t(std::clamp(mesher, 0, 1))];
    keys["mesher"] = mesher_name == PlanetProfile::MESHER_SIMPLE ? bj::value(nullptr) : bj::value(bj::string(mesher_name));
    if (PlanetPresets::save_planet(name, keys, sections))
        qInfo().noquote() << QStringLiteral("planet_lab: terrain %1 saved").arg(name);
}

bool PlanetLab::_save_variant(const QString& name, const std::vector<std::string>& colors)
{
    // This is a copy of the whole list. Only the matching entry gets new colours and the full list
    // is written back, so the other variants keep theirs.
    bj::array palettes = ProfileRead::list(_ground(), "palettes");
    bool matched = false;
    for (bj::value& variant : palettes) {
        // An entry without an id reads as 0 and cannot match, because both callers come here only
        // with colours above 0.
        if (variant.is_object() && ProfileRead::integer(variant.get_object(), "id", 0) == colours) {
            variant.get_object()["colors"] = colour_list(colors);
            matched = true;
        }
    }
    if (!matched) {
        qWarning().noquote() << QStringLiteral("planet_lab: %1 has no colour variant %2 to save into").arg(name).arg(colours);
        return false;
    }
    if (PlanetPresets::save_palettes(name, palettes))
        qInfo().noquote() << QStringLiteral("planet_lab: %1 — colour variant %2 saved").arg(name).arg(colours);
    // The colours passed in may be _colors itself. They have been turned into JSON by now, so
    // dropping the edits here can no longer affect what was saved.
    _settled();
    return true;
}

void PlanetLab::_save_colours()
{
    const QString name = _ground_file_name();
    if (name.isEmpty())
        return;
    // Variants count from 1; 0 is the terrain's own paint, which lives in the bands and not in the
    // palettes, so it is saved another way.
    if (colours > 0) {
        _save_variant(name, _colors);
        return;
    }
    bj::array bands = _bands();
    // Stops at the shorter list: with five bands and four colours, the fifth band keeps the colour
    // it had.
    for (std::size_t i = 0; i < std::min(bands.size(), _colors.size()); ++i) {
        if (bands[i].is_object())
            bands[i].get_object()["color"] = bj::string(_colors[i]);
    }
    if (PlanetPresets::save_planet(name, bj::object {{"bands", bands}}, {}))
        qInfo().noquote() << QStringLiteral("planet_lab: %1 — own colours saved").arg(name);
    _settled();
}

void PlanetLab::_add_colours()
{
    const QString name = _ground_file_name();
    if (name.isEmpty())
        return;
    bj::array palettes = ProfileRead::list(_ground(), "palettes");
    int id = 1;
    const auto taken = [&](int candidate) {
        return std::any_of(palettes.begin(), palettes.end(), [&](const bj::value& v) {
            return v.is_object() && ProfileRead::integer(v.get_object(), "id", 0) == candidate;
        });
    };
    // Takes the lowest free number from 1 up, so ids 1, 2 and 4 give 3. Zero is never handed out,
    // as it stands for the terrain's own paint.
    while (taken(id))
        ++id;
    palettes.emplace_back(bj::object {
        {"id", id}, {"name", QStringLiteral("%1 %2").arg(name).arg(id).toStdString()}, {"colors", colour_list(_colors)}});
    // When the write fails, the edits and the chosen variant are left as they were, so the colours
    // can be tried again.
    if (!PlanetPresets::save_palettes(name, palettes))
        return;
    _drop_edits();
    qInfo().noquote() << QStringLiteral("planet_lab: %1 — colour variant %2 added").arg(name).arg(id);
    set_knob(QStringLiteral("colours"), id);
    _settled();
}

void PlanetLab::_reset_colours()
{
    if (colours <= 0) {
        qWarning().noquote() << QStringLiteral("planet_lab: variant 0 **is** the terrain's own paint — there is nothing to reset it "
                                               "to. Pick a variant, or edit the bands and press `Save colours`");
        return;
    }
    const QString name = _ground_file_name();
    if (name.isEmpty())
        return;
    // Resetting a variant means copying the terrain's own band colours into it, one for each band.
    // A band without a colour gets the OWN_PAINT mark, which keeps the list in step with the
    // bands.
    const bj::array bands = _bands();
    _colors.clear();
    for (const bj::value& band : bands)
        _colors.push_back(band.is_object() ? ProfileRead::text(band.get_object(), "color", OWN_PAINT) : std::string(OWN_PAINT));
    _save_variant(name, _colors);
    emit sheet_changed();
}

void PlanetLab::_save_glow()
{
    // Starts from the complete preset and overwrites just the keys that have knobs, so its id,
    // name and other keys are carried through. The weather and the sea are saved in the same
    // manner.
    bj::object glow = _glow();
    if (glow.empty())
        return;
    const QString name = qs(ProfileRead::text(glow, "name", "?"));
    if (!usable_name("glow", name))
        return;
    glow["glow_inner"] = hex(glow_inner).toStdString();
    glow["glow_outer"] = hex(glow_outer).toStdString();
    glow["gradient_power"] = glow_gradient;
    glow["strength"] = glow_strength;
    glow["sun_boost"] = glow_sun_boost;
    glow["shell_radius"] = atmosphere_scale;
    if (PlanetPresets::save_atmosphere(glow))
        qInfo().noquote() << QStringLiteral("planet_lab: glow %1 saved").arg(name);
    _settled();
}

void PlanetLab::_save_weather()
{
    // The preset in force, whether pinned or rolled. A clear sky has none, and there is no file
    // the cloud knobs could belong to.
    bj::object deck = _weather_preset();
    if (deck.empty()) {
        qWarning().noquote() << QStringLiteral("planet_lab: nothing to save — %1 rolls a clear sky. Pin a preset in `weather` to edit "
                                               "one on this rock anyway")
                                    .arg(qs(ProfileRead::text(_ground(), "name", "?")));
        return;
    }
    const QString name = qs(ProfileRead::text(deck, "name", "?"));
    if (!usable_name("weather", name))
        return;
    // Converted by the same call that _rebuild uses for the deck, so the stored radius is the one
    // seen in the preview.
    deck["shell_radius"] = _cloud_radius(cloud_scale);
    deck["coverage"] = cloud_coverage / 100.0;
    deck["softness"] = cloud_softness / 100.0;
    deck["opacity"] = cloud_opacity / 100.0;
    deck["noise_scale"] = cloud_scale_noise;
    deck["limb"] = cloud_limb;
    deck["overhang"] = cloud_overhang / 100.0;
    if (PlanetPresets::save_clouds(deck))
        qInfo().noquote() << QStringLiteral("planet_lab: weather %1 saved").arg(name);
    _settled();
}

void PlanetLab::_save_sea()
{
    bj::object sea = _water();
    if (sea.empty())
        return;
    const QString name = qs(ProfileRead::text(sea, "name", "?"));
    if (!usable_name("sea", name))
        return;
    sea["reflection_strength"] = reflection_strength;
    sea["glint_strength"] = glint_strength;
    sea["glint_sharpness"] = glint_sharpness;
    sea["sheen_strength"] = sheen_strength;
    sea["reflection_base"] = reflection_base / 100.0;
    sea["wave_strength"] = wave_strength / 100.0;
    // The same path _apply_water hands to the material, so the sea reflects the same surroundings
    // once it is loaded again.
    sea["environment"] = _environment_path().toStdString();
    if (PlanetPresets::save_water(sea))
        qInfo().noquote() << QStringLiteral("planet_lab: sea %1 saved").arg(name);
    _settled();
}

// Adds a new glow or weather to the pool of the current ground. Returns true only when the
// ground's file was written; an id already in the pool gives false and no write.
bool PlanetLab::_wire_into_ground(std::string_view family, int id)
{
    const std::string_view key = family == "glow" ? "halo_presets" : "clouds_presets";
    const bj::object g = _ground();
    const QString name = qs(ProfileRead::text(g, "name", ""));
    if (name.isEmpty() || !usable_name("ground", name))
        return false;
    // The pool is built afresh from the numeric entries alone. as_int64 throws on a value of
    // another kind, so the search below relies on this filter.
    bj::array pool;
    for (const bj::value& v : ProfileRead::list(g, key)) {
        if (ProfileRead::is_number(v))
            pool.emplace_back(ProfileRead::whole(v, 0));
    }
    if (std::any_of(pool.begin(), pool.end(), [&](const bj::value& v) { return v.as_int64() == id; }))
        return false;
    pool.emplace_back(id);
    if (!PlanetPresets::save_planet(name, bj::object {{key, pool}}, {}))
        return false;
    _drop_edits();
    qInfo().noquote() << QStringLiteral("planet_lab: %1 %2 added to %3 of %4").arg(qs(family)).arg(id).arg(qs(key), name);
    if (family == "weather" && !possible_clouds)
        qWarning().noquote() << QStringLiteral("planet_lab: %1 has possible_clouds off, so the roll still gives a clear sky").arg(name);
    return true;
}

void PlanetLab::_add_preset(std::string_view family)
{
    // An id of 0 means that no preset was created, and nothing in the lab changes.
    const int id = PlanetPresets::create(family);
    if (id == 0)
        return;
    _drop_edits();
    if (family == "glow" || family == "weather")
        _wire_into_ground(family, id);
    const std::vector<int> ids = PlanetPresets::ids_of(family);
    // Knobs hold a position in the list, not an id. With ids 1, 2 and 5 the new preset 5 is at
    // position 2, so the ground and sea knobs become 2. The halo and weather knobs become 3, since
    // their position 0 is not a preset.
    const int at = int(std::find(ids.begin(), ids.end(), id) - ids.begin());
    if (family == "ground")
        set_knob(QStringLiteral("ground"), at);
    else if (family == "sea")
        set_knob(QStringLiteral("sea_preset"), at);
    else if (family == "glow")
        set_knob(QStringLiteral("halo"), at + 1);
    else
        set_knob(QStringLiteral("weather"), at + 1);
    emit sheet_changed();
    qInfo().noquote() << QStringLiteral("planet_lab: %1 preset %2 added").arg(qs(family)).arg(id);
    _pull_knobs();
    _settled();
}

bj::object PlanetLab::_family_current(std::string_view family) const
{
    if (family == "ground")
        return _ground();
    if (family == "glow")
        return _glow();
    if (family == "weather")
        return _weather_preset();
    if (family == "sea")
        return _water();
    // An unknown family gives an empty object, which _reset_preset reports as nothing selected.
    return {};
}

void PlanetLab::_reset_preset(std::string_view family)
{
    const bj::object current = _family_current(family);
    if (current.empty()) {
        qWarning().noquote() << QStringLiteral("planet_lab: no %1 preset selected, nothing to reset").arg(qs(family));
        return;
    }
    const int id = ProfileRead::integer(current, "id", 0);
    if (!PlanetPresets::reset(family, id))
        return;
    _drop_edits();
    qInfo().noquote() << QStringLiteral("planet_lab: %1 preset %2 reset to defaults").arg(qs(family)).arg(id);
    // The knobs still hold the values from before the reset. They are read again before the
    // rebuild, which would otherwise dress the planet in the old ones.
    _pull_knobs();
    _settled();
}

void PlanetLab::_new_seed()
{
    // The upper bound is excluded, so seeds run from 1 to 99999. No file is touched here: the seed
    // reaches the preset when the terrain is saved.
    set_knob(QStringLiteral("terrain_seed"), int(QRandomGenerator::global()->bounded(1, 100000)));
    qInfo().noquote() << QStringLiteral("planet_lab: seed %1").arg(terrain_seed);
}
