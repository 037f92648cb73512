/*
 * Moves values between the planet presets and the lab's knobs. Choosing a preset runs _pull_knobs,
 * which copies its numbers into the members, into _shape and into _colors, and _rebuild follows.
 * An edit of a ground value goes the other way: _top_changed or _section_changed copies the ground
 * in view, changes one key and files the copy in _edits, where _ground finds it on the next read.
 * Paint colours stay apart in _colors and are laid over the ground by _painted. The _pulling flag
 * keeps a pull from being taken for an edit, and no pull or ground edit runs until the scene is
 * ready.
 */
#include "dev/planet_lab.h"

#include "dev/lab_files.h"
#include "dev/project_root.h"

#include "planetgen/planet_profile.h"
#include "planetgen/profile_read.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/planet_surface.h"

#include <boost/json/parse.hpp>

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace bj = boost::json;

namespace {
// The position of a name is the size_class value it stands for. knob_changed clamps size_class to
// 0..2, so a fourth name needs a wider clamp there.
const char* const SIZE_NAMES[] = {"small", "medium", "large"};

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The appearance table's "ranges", kept for the run while not empty; emptied whenever a bench's
// scene becomes ready, so a reopened bench reads the table again.
bj::object& range_cache()
{
    // One object serves every lab in the process. It is handed out by reference, so
    // _appearance_ranges can fill it from a const method and forget_appearance_ranges can empty
    // it.
    static bj::object kept;
    return kept;
}

// Sorts a row into an inspector group by its section. Four "shape" keys go to the colours group
// instead, and a section matched by no test lands in "Preset/Sea", so a new section needs its own
// test here and its name in group_order.
QString group_of(const PlanetKnobs::Row& row)
{
    static const std::string_view in_colours[] = {"subdivisions", "refine_levels", "smooth_angle", "shore_slope"};
    if (row.section == "shape")
        return std::find(std::begin(in_colours), std::end(in_colours), row.key) != std::end(in_colours)
            ? QStringLiteral("Preset/Colours")
            : QStringLiteral("Preset/Shape");
    if (row.section == "craters")
        return QStringLiteral("Preset/Craters");
    if (row.section == "caps")
        return QStringLiteral("Preset/Ice caps");
    if (row.section == "props")
        return QStringLiteral("Preset/Props");
    return QStringLiteral("Preset/Sea");
}

// Alpha is dropped: pure red gives "#FF0000" whatever its opacity.
QString colour_name(const QColor& c) { return c.name(QColor::HexRgb).toUpper(); }

// An index past the end, a band that is not an object and a band without "color" all give
// OWN_PAINT, so callers may ask for any index.
std::string band_colour(const bj::array& bands, std::size_t i)
{
    if (i >= bands.size() || !bands[i].is_object())
        return PlanetLab::OWN_PAINT;
    return ProfileRead::text(bands[i].get_object(), "color", PlanetLab::OWN_PAINT);
}

// A band with no id gets "?", which makes its knob "colour_?".
QString band_id(const bj::value& band)
{
    return band.is_object() ? qs(ProfileRead::text(band.get_object(), "id", "?")) : QStringLiteral("?");
}
}

PlanetLab::PlanetLab(QObject* parent) : Bench(parent)
{
    // Every row starts at its default, so read_generated has a value for it before any preset is
    // pulled, and _pull_shape may skip keys that a preset lacks.
    for (const PlanetKnobs::Row& row : PlanetKnobs::rows())
        _shape.insert(qs(row.knob), PlanetKnobs::knob_default(row));
}

PlanetLab::~PlanetLab() = default;

// Presets in view.

bj::object PlanetLab::_family_at(std::string_view family, int at) const
{
    // The argument is a position in the family's id list, not an id.
    const std::vector<int> ids = PlanetPresets::ids_of(family);
    if (ids.empty())
        return {};
    // Positions outside the list land on its nearest end: with ids 1, 4 and 9, position 5 gives id
    // 9 and position -1 gives id 1. The empty list has to be ruled out first, as the clamp would
    // otherwise get an upper bound of -1.
    const int id = ids[std::size_t(std::clamp(at, 0, int(ids.size()) - 1))];
    // Only the ground family has unsaved edits. They hide the catalogue's document of the same id,
    // so all that reads through _ground sees them at once.
    if (family == "ground") {
        const auto edited = _edits.find(id);
        if (edited != _edits.end())
            return edited->second;
    }
    return *PlanetPresets::of(family, id);
}

bj::object PlanetLab::_ground() const { return _family_at("ground", ground); }

bj::object PlanetLab::_glow() const
{
    // Choice 0 means "as it rolls" and choice n is the n-th id, so halo 2 picks ids[1]. A value
    // past the list rolls as well.
    const std::vector<int> ids = PlanetPresets::atmosphere_ids();
    if (halo >= 1 && halo <= int(ids.size()))
        return *PlanetPresets::atmosphere(ids[std::size_t(halo - 1)]);
    const bj::object g = _ground();
    return g.empty() ? bj::object() : *PlanetPresets::roll_atmosphere(g, _roll_seed());
}

bj::object PlanetLab::_weather_preset() const
{
    // Same numbering as halo: 0 or an out of range value rolls, and 1 is the first id.
    const std::vector<int> ids = PlanetPresets::cloud_ids();
    if (weather >= 1 && weather <= int(ids.size()))
        return *PlanetPresets::clouds(ids[std::size_t(weather - 1)]);
    const bj::object g = _ground();
    return g.empty() ? bj::object() : *PlanetPresets::roll_clouds(g, _roll_seed());
}

// Hiding the clouds empties this but not _weather_preset, so the cloud knobs can still be pulled
// while no clouds are shown.
bj::object PlanetLab::_weather() const { return show_clouds ? _weather_preset() : bj::object(); }

bj::object PlanetLab::_water() const { return _family_at("sea", sea_preset); }

// The seed is the ground's id, not its "seed" key, so turning terrain_seed leaves the number given
// to the rolls unchanged.
int PlanetLab::_roll_seed() const { return ProfileRead::integer(_ground(), "id", 1); }

QString PlanetLab::_preset_label(const bj::object& preset)
{
    return QStringLiteral("%1 · %2").arg(ProfileRead::integer(preset, "id", 0)).arg(qs(ProfileRead::text(preset, "name", "?")));
}

QStringList PlanetLab::_family_labels(std::string_view family, const QString& first) const
{
    QStringList out;
    // An extra first label moves the presets up by one, which is what the numbering in _glow and
    // _weather_preset expects. Families without it are chosen by plain position.
    if (!first.isEmpty())
        out.append(first);
    for (const int id : PlanetPresets::ids_of(family))
        out.append(_preset_label(*PlanetPresets::of(family, id)));
    return out;
}

bj::array PlanetLab::_bands() const { return ProfileRead::list(_ground(), "bands"); }

// Combines the ground with the working colours in a separate object, leaving the entry in _edits
// as it was.
bj::object PlanetLab::_painted() const { return PlanetProfile::painted(_ground(), _colors); }

QString PlanetLab::_environment_path() const
{
    // The knob wins over the sea preset's own path, and the look's default serves when neither
    // names one.
    if (!environment_map.isEmpty())
        return environment_map;
    return qs(ProfileRead::text(_water(), "environment", PlanetLook::DEFAULT_ENVIRONMENT));
}

// Maps 0 to CLOUD_SHELL_LOW and 100 to CLOUD_SHELL_HIGH in a straight line. It must stay the
// inverse of _cloud_percent, or a radius would shift on its way through the knob.
double PlanetLab::_cloud_radius(double percent) { return CLOUD_SHELL_LOW + (CLOUD_SHELL_HIGH - CLOUD_SHELL_LOW) * percent / 100.0; }

// The result is not clamped: a radius below CLOUD_SHELL_LOW gives a negative percentage.
double PlanetLab::_cloud_percent(double radius) { return (radius - CLOUD_SHELL_LOW) / (CLOUD_SHELL_HIGH - CLOUD_SHELL_LOW) * 100.0; }

// Pulling the knobs from the presets in view.

void PlanetLab::_pull_knobs()
{
    if (_pulling || !scene_ready())
        return;
    // While this is set, _top_changed and _section_changed return at once, so filling the knobs
    // cannot create an unsaved edit.
    _pulling = true;
    const bj::object g = _ground();
    possible_clouds = ProfileRead::flag(g, "possible_clouds", false);
    terrain_seed = ProfileRead::integer(g, "seed", 1);
    // Has to come before _pull_colors, which would otherwise look for the former ground's palette
    // id in the new ground.
    colours = 0;
    _pull_colors();
    const std::string mesher_name = ProfileRead::text(g, "mesher", PlanetProfile::MESHER_SIMPLE);
    const auto& names = PlanetProfile::MESHERS;
    const auto found = std::find(names.begin(), names.end(), mesher_name);
    // A mesher name that is not in the list selects entry 0.
    mesher = found == names.end() ? 0 : int(found - names.begin());
    _pull_shape();
    _pull_sector();
    // Most reads below pass the knob's present value as the fallback, so a key missing from the
    // preset leaves that knob where it stands.
    const bj::object glow = _glow();
    if (!glow.empty()) {
        glow_inner = QColor::fromString(qs(ProfileRead::text(glow, "glow_inner", colour_name(glow_inner).toStdString())));
        glow_outer = QColor::fromString(qs(ProfileRead::text(glow, "glow_outer", colour_name(glow_outer).toStdString())));
        glow_gradient = ProfileRead::real(glow, "gradient_power", glow_gradient);
        glow_strength = ProfileRead::real(glow, "strength", glow_strength);
        glow_sun_boost = ProfileRead::real(glow, "sun_boost", glow_sun_boost);
        atmosphere_scale = ProfileRead::real(glow, "shell_radius", atmosphere_scale);
    }
    // Taken from _weather_preset and not _weather, so the knobs follow the preset even with
    // show_clouds off.
    const bj::object deck = _weather_preset();
    if (!deck.empty()) {
        cloud_scale = _cloud_percent(PlanetLook::cloud_scale(deck));
        // Presets store fractions and the knob shows percent: 0.3 becomes 30. The fallback is
        // divided by 100 first, so that a missing key gives the knob's own value back.
        cloud_coverage = ProfileRead::real(deck, "coverage", cloud_coverage / 100.0) * 100.0;
        cloud_softness = ProfileRead::real(deck, "softness", cloud_softness / 100.0) * 100.0;
        cloud_opacity = ProfileRead::real(deck, "opacity", cloud_opacity / 100.0) * 100.0;
        cloud_scale_noise = ProfileRead::real(deck, "noise_scale", cloud_scale_noise);
        cloud_limb = ProfileRead::real(deck, "limb", cloud_limb);
        cloud_overhang = ProfileRead::real(deck, "overhang", PlanetLook::CLOUD_OVERHANG) * 100.0;
    }
    const bj::object sea = _water();
    if (!sea.empty()) {
        reflection_strength = ProfileRead::real(sea, "reflection_strength", reflection_strength);
        glint_strength = ProfileRead::real(sea, "glint_strength", glint_strength);
        glint_sharpness = ProfileRead::real(sea, "glint_sharpness", glint_sharpness);
        sheen_strength = ProfileRead::real(sea, "sheen_strength", sheen_strength);
        reflection_base = ProfileRead::real(sea, "reflection_base", reflection_base / 100.0) * 100.0;
        wave_strength = ProfileRead::real(sea, "wave_strength", wave_strength / 100.0) * 100.0;
        const QString path = qs(ProfileRead::text(sea, "environment", ""));
        // A path whose file does not exist under the project root leaves the knob empty.
        environment_map = !path.isEmpty() && QFileInfo::exists(ProjectRoot::file(path)) ? path : QString();
    }
    // Cleared before the signal, so an edit made by a directly connected slot is not ignored.
    _pulling = false;
    emit knobs_changed();
}

void PlanetLab::_pull_shape()
{
    const bj::object g = _ground();
    for (const PlanetKnobs::Row& row : PlanetKnobs::rows()) {
        // Absent keys and values that shown_of cannot turn into a valid variant leave the entry in
        // _shape untouched.
        const bj::value* stored = ProfileRead::section(g, row.section).if_contains(row.key);
        if (!stored)
            continue;
        const QVariant shown = PlanetKnobs::shown_of(row, *stored);
        if (shown.isValid())
            _shape.insert(qs(row.knob), shown);
    }
}

void PlanetLab::_pull_colors()
{
    const bj::array bands = _bands();
    _colors.clear();
    // The number is matched against palette ids, not positions. If no palette has the id, or its
    // list is empty, the code falls through to the bands' own colours.
    if (colours > 0) {
        const bj::object g = _ground();
        for (const bj::value& variant : ProfileRead::list(g, "palettes")) {
            if (!variant.is_object() || ProfileRead::integer(variant.get_object(), "id", 0) != colours)
                continue;
            // Entries line up with the bands by index, so one that is not a string still takes a
            // place, as OWN_PAINT.
            for (const bj::value& c : ProfileRead::list(variant.get_object(), "colors"))
                _colors.push_back(c.is_string() ? std::string(c.get_string()) : std::string(OWN_PAINT));
            break;
        }
        if (!_colors.empty())
            return;
    }
    for (std::size_t i = 0; i < bands.size(); ++i)
        _colors.push_back(band_colour(bands, i));
}

// Editing the loaded ground preset from a knob.

void PlanetLab::_top_changed(std::string_view key, const bj::value& value)
{
    if (_pulling || !scene_ready())
        return;
    // Works on a copy, since _ground returns by value. The change takes effect only once the copy
    // is filed in _edits.
    bj::object g = _ground();
    if (g.empty())
        return;
    g[key] = value;
    // The id is read before the assignment moves the contents out of g. The rebuild must come
    // after, because it is _edits that makes the new value visible through _ground.
    _edits[ProfileRead::integer(g, "id", 0)] = std::move(g);
    _rebuild();
}

void PlanetLab::_section_changed(std::string_view section, std::string_view key)
{
    if (_pulling || !scene_ready())
        return;
    bj::object g = _ground();
    if (g.empty())
        return;
    // The row tells how to convert the knob's units, so a key without one is reported and not
    // written.
    const PlanetKnobs::Row* row = PlanetKnobs::row_of(section, key);
    if (!row) {
        qCritical().noquote() << QStringLiteral("planet_lab: knob %1.%2 is not described in KNOBS").arg(qs(section), qs(key));
        return;
    }
    // The whole section is copied and put back, which keeps its other keys.
    bj::object part = ProfileRead::section(g, section);
    // The value is read from _shape, so callers store it there first. A percent row at 35 is
    // written as 0.35.
    part[key] = PlanetKnobs::stored_of(*row, _shape.value(qs(row->knob)));
    g[section] = std::move(part);
    _edits[ProfileRead::integer(g, "id", 0)] = std::move(g);
    _rebuild();
}

// The sheet.

QStringList PlanetLab::group_order() const
{
    // These names must match, letter for letter, the groups in the header's class infos and those
    // returned by group_of.
    return {QString(), "Preset/Terrain", "Preset/Mesh", "Preset/Colours", "Preset/Shape", "Preset/Craters",
            "Preset/Ice caps", "Preset/Props", "Preset/Sea", "Preset/Glow", "Preset/Clouds", "Preset/Water reflection",
            "View", "Global/Light", "Global/Surface", "Global/Sector", "Paint"};
}

QList<BenchKnob> PlanetLab::generated_knobs() const
{
    QList<BenchKnob> out;
    for (const PlanetKnobs::Row& row : PlanetKnobs::rows()) {
        BenchKnob knob;
        knob.name = qs(row.knob);
        knob.kind = row.kind;
        knob.group = group_of(row);
        knob.min = row.min;
        knob.max = row.max;
        knob.step = row.step;
        knob.ranged = row.kind == BenchKnob::REAL || row.kind == BenchKnob::INTEGER;
        knob.suffix = qs(row.suffix);
        out.append(knob);
    }
    // One colour knob per band of the ground in view, so this part of the list differs from ground
    // to ground.
    for (const bj::value& band : _bands()) {
        BenchKnob knob;
        knob.name = QStringLiteral("colour_") + band_id(band);
        knob.kind = BenchKnob::COLOUR;
        knob.group = QStringLiteral("Paint");
        out.append(knob);
    }
    return out;
}

QVariant PlanetLab::read_generated(const QString& name) const
{
    if (_shape.contains(name))
        return _shape.value(name);
    if (!name.startsWith(QLatin1String("colour_")))
        return {};
    // The 7 characters cut off are "colour_": "colour_sand" looks up the band "sand".
    const int at = PlanetProfile::band_index(_bands(), name.mid(7).toStdString());
    if (at < 0)
        return {};
    // A palette may hold fewer colours than there are bands. Magenta marks a band that has none.
    if (std::size_t(at) >= _colors.size())
        return QColor(Qt::magenta);
    return QColor::fromString(qs(_colors[std::size_t(at)]));
}

bool PlanetLab::write_generated(const QString& name, const QVariant& value)
{
    if (const PlanetKnobs::Row* row = PlanetKnobs::row_for(name.toStdString())) {
        QVariant taken;
        switch (row->kind) {
        case BenchKnob::BOOLEAN:
            // Only a real bool is taken; a number such as 1 is refused.
            if (value.typeId() == QMetaType::Bool)
                taken = value;
            break;
        case BenchKnob::COLOUR: {
            const QColor c = value.typeId() == QMetaType::QColor ? value.value<QColor>() : QColor::fromString(value.toString());
            if (c.isValid())
                taken = c;
            break;
        }
        case BenchKnob::INTEGER: {
            bool ok = false;
            const double v = value.toDouble(&ok);
            // NaN and infinity are refused along with text that is no number. Accepted values
            // round to the nearest whole, so 2.6 becomes 3.
            if (ok && std::isfinite(v))
                taken = int(std::lround(v));
            break;
        }
        default: {
            bool ok = false;
            const double v = value.toDouble(&ok);
            if (ok && std::isfinite(v))
                taken = v;
        }
        }
        // A value of the wrong type ends here, with _shape and the preset unchanged.
        if (!taken.isValid())
            return false;
        // Must precede _section_changed, which reads the new value back from _shape.
        _shape.insert(name, taken);
        _section_changed(row->section, row->key);
        return true;
    }
    if (!name.startsWith(QLatin1String("colour_")) || value.typeId() != QMetaType::QColor)
        return false;
    const bj::array bands = _bands();
    const int at = PlanetProfile::band_index(bands, name.mid(7).toStdString());
    if (at < 0)
        return false;
    // Fills the gap up to the edited band with the bands' own colours. With two colours and an
    // edit at index 3, indexes 2 and 3 are appended and index 3 is then replaced.
    while (_colors.size() <= std::size_t(at))
        _colors.push_back(band_colour(bands, _colors.size()));
    _colors[std::size_t(at)] = colour_name(value.value<QColor>()).toStdString();
    _rebuild();
    return true;
}

bj::object PlanetLab::_appearance_ranges() const
{
    bj::object& cache = range_cache();
    if (!cache.empty())
        return cache;
    const QString path = ProjectRoot::file(QString::fromLatin1(APPEARANCE_TABLE));
    const QByteArray text = LabFiles::read_text(path);
    // The cache stays empty after a failed read, so the next call tries the file again.
    if (text.isEmpty()) {
        qWarning().noquote() << QStringLiteral("planet_lab: cannot read %1, knobs keep their own ranges").arg(path);
        return {};
    }
    bj::object table;
    if (LabFiles::parse_object(text, table))
        cache = ProfileRead::section(table, "ranges");
    return cache;
}

void PlanetLab::forget_appearance_ranges() { range_cache().clear(); }

void PlanetLab::adjust(BenchKnob& knob) const
{
    const std::string name = knob.name.toStdString();
    if (PlanetKnobs::external(name))
        knob.stored = false;
    if (const PlanetKnobs::Row* row = PlanetKnobs::row_for(name)) {
        const bj::object ranges = _appearance_ranges();
        // Entries are keyed by section and key joined with a dot, such as "shape.smooth_angle".
        const bj::value* entry = ranges.if_contains(std::string(row->section) + "." + std::string(row->key));
        if (entry && entry->is_object() && !entry->get_object().empty()) {
            const bj::object& r = entry->get_object();
            const double scale = row->shown == PlanetKnobs::PERCENT ? 100.0 : 1.0;
            // The table works in stored units, so percent rows are scaled: a max of 0.5 with a
            // step of 0.01 becomes 50 and 1. Bounds missing from an entry become 0, 1 and 0.01
            // before scaling, not the row's own range.
            knob.min = ProfileRead::real(r, "min", 0.0) * scale;
            knob.max = ProfileRead::real(r, "max", 1.0) * scale;
            knob.step = ProfileRead::real(r, "step", 0.01) * scale;
            knob.ranged = true;
            knob.suffix = row->shown == PlanetKnobs::PERCENT ? QStringLiteral("%") : QString();
        }
        return;
    }
    if (name == "ground")
        knob.labels = _family_labels("ground");
    else if (name == "weather")
        knob.labels = _family_labels("weather", QStringLiteral("as it rolls"));
    else if (name == "halo")
        knob.labels = _family_labels("glow", QStringLiteral("as it rolls"));
    else if (name == "sea_preset")
        knob.labels = _family_labels("sea");
    else if (name == "mesher") {
        for (const std::string_view m : PlanetProfile::MESHERS)
            knob.labels.append(qs(m));
    } else if (name == "size_class") {
        for (const char* size : SIZE_NAMES)
            knob.labels.append(QString::fromLatin1(size));
    } else if (name == "colours") {
        knob.labels.append(QStringLiteral("0 · своя"));
        // Palettes are chosen by id, so this knob needs explicit values beside its labels:
        // palettes 3 and 7 give the values 0, 3 and 7.
        knob.values.append(0);
        const bj::object g = _ground();
        for (const bj::value& variant : ProfileRead::list(g, "palettes")) {
            if (!variant.is_object())
                continue;
            const int id = ProfileRead::integer(variant.get_object(), "id", 0);
            knob.labels.append(QStringLiteral("%1 · %2").arg(id).arg(qs(ProfileRead::text(variant.get_object(), "name", "?"))));
            knob.values.append(id);
        }
    }
}

void PlanetLab::knob_changed(const QString& name)
{
    // The lists sort knobs by how much work a change needs, from a full pull and rebuild down to
    // re-applying one look. A name in no list or branch, such as spin, needs no action here.
    static const QStringList pulls {"ground", "weather", "halo", "sea_preset"};
    static const QStringList rebuilds {"atmosphere_scale", "show_clouds", "cloud_scale", "explode", "show_atmosphere",
                                       "show_sector", "sector_size", "planet_radius", "object_gap"};
    static const QStringList glows {"glow_inner", "glow_outer", "glow_gradient", "glow_strength", "glow_sun_boost"};
    static const QStringList clouds {"cloud_coverage", "cloud_softness", "cloud_opacity", "cloud_scale_noise", "cloud_limb", "cloud_overhang"};
    static const QStringList waters {"environment_map", "reflection_strength", "reflection_base", "glint_strength",
                                     "glint_sharpness", "sheen_strength", "wave_strength", "show_water_shader"};
    if (pulls.contains(name)) {
        _pull_knobs();
        _rebuild();
    } else if (name == QLatin1String("colours")) {
        colours = std::max(colours, 0);
        _pull_colors();
        _rebuild();
        emit sheet_changed();
    } else if (name == QLatin1String("terrain_seed")) {
        _top_changed("seed", terrain_seed);
    } else if (name == QLatin1String("mesher")) {
        // The value is used as an array index on the next line, so it is brought into range first.
        mesher = std::clamp(mesher, 0, int(PlanetProfile::MESHERS.size()) - 1);
        _top_changed("mesher", bj::string(PlanetProfile::MESHERS[std::size_t(mesher)]));
    } else if (name == QLatin1String("possible_clouds")) {
        _top_changed("possible_clouds", possible_clouds);
    } else if (name == QLatin1String("size_class")) {
        size_class = std::clamp(size_class, 0, 2);
        // Choosing a size overwrites a radius set by hand with the table's.
        planet_radius = _table_radius(size_class);
        _rebuild();
    } else if (rebuilds.contains(name)) {
        _rebuild();
    } else if (glows.contains(name)) {
        _apply_atmosphere();
    } else if (clouds.contains(name)) {
        _apply_clouds();
    } else if (waters.contains(name)) {
        _apply_water();
    } else if (name == QLatin1String("light")) {
        // The knob may now hold another object, so listening is renewed before the light is
        // applied.
        _listen_to_light(true);
        _apply_light();
    } else if (name == QLatin1String("surface")) {
        _apply_surface();
    }
}

void PlanetLab::ready()
{
    // Empty slots hold the shared looks: what the game draws with and saves into.
    if (!light)
        light = PlanetLook::light();
    if (!surface)
        surface = PlanetSurface::shared();
    forget_appearance_ranges();
    // From here the order matters: the pull fills the knobs before the planet is built with them,
    // and light and surface are set by now.
    _listen_to_light(true);
    _pull_knobs();
    _rebuild();
    _apply_light();
    _apply_surface();
    emit sheet_changed();
}
