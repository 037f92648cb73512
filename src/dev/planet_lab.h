/*
 * Declares a bench whose simple knobs are public members, exposed as Qt properties and described
 * to the inspector by class info strings. Properties marked STORED false mirror values held
 * elsewhere, while the rest choose what is in view or how it is shown. Knobs without a member are
 * served by name: generated_knobs lists them, and read_generated and write_generated reach them in
 * _shape and _colors. Properties, class infos and the lists in knob_changed are tied together by
 * name strings, so renaming a member means changing all of them.
 */
#pragma once

#include "dev/bench.h"
#include "dev/planet_knobs.h"

#include "planetgen/planet_presets.h"

#include <boost/json/object.hpp>

#include <QColor>
#include <QPointer>
#include <QQuick3DObject>
#include <QVariantMap>
#include <QVector3D>

#include <map>
#include <string>
#include <vector>

// BeltLight and PlanetBuilder appear below only as a pointer and a reference, so a declaration is
// enough here.
class BeltLight;
class PlanetBuilder;
class PlanetSurface;

// The planet lab: one planet as the game draws it, from the ground, glow, weather and sea presets
// in view, with knobs over every number of those presets, the size classes and sector sizes of
// the server's layer table, and buttons that write the presets and the table back.
//
// Unsaved edits of the ground preset live in the bench's loaded copy of it (the catalogue hands
// out read-only documents): the preview builds from it until the next write through the
// catalogue, which reloads every preset from disk and drops the edits.
class PlanetLab : public Bench {
    Q_OBJECT
    Q_PROPERTY(int ground MEMBER ground)
    Q_PROPERTY(int weather MEMBER weather)
    Q_PROPERTY(int halo MEMBER halo)
    Q_PROPERTY(int terrain_seed MEMBER terrain_seed STORED false)
    Q_PROPERTY(int mesher MEMBER mesher STORED false)
    Q_PROPERTY(int colours MEMBER colours)
    Q_PROPERTY(int size_class MEMBER size_class)
    Q_PROPERTY(double atmosphere_scale MEMBER atmosphere_scale STORED false)
    Q_PROPERTY(QColor glow_inner MEMBER glow_inner STORED false)
    Q_PROPERTY(QColor glow_outer MEMBER glow_outer STORED false)
    Q_PROPERTY(double glow_gradient MEMBER glow_gradient STORED false)
    Q_PROPERTY(double glow_strength MEMBER glow_strength STORED false)
    Q_PROPERTY(double glow_sun_boost MEMBER glow_sun_boost STORED false)
    Q_PROPERTY(bool possible_clouds MEMBER possible_clouds STORED false)
    Q_PROPERTY(bool show_clouds MEMBER show_clouds)
    Q_PROPERTY(double cloud_scale MEMBER cloud_scale STORED false)
    Q_PROPERTY(double cloud_coverage MEMBER cloud_coverage STORED false)
    Q_PROPERTY(double cloud_softness MEMBER cloud_softness STORED false)
    Q_PROPERTY(double cloud_opacity MEMBER cloud_opacity STORED false)
    Q_PROPERTY(double cloud_scale_noise MEMBER cloud_scale_noise STORED false)
    Q_PROPERTY(double cloud_limb MEMBER cloud_limb STORED false)
    Q_PROPERTY(double cloud_overhang MEMBER cloud_overhang STORED false)
    Q_PROPERTY(int sea_preset MEMBER sea_preset)
    Q_PROPERTY(QString environment_map MEMBER environment_map STORED false)
    Q_PROPERTY(double reflection_strength MEMBER reflection_strength STORED false)
    Q_PROPERTY(double reflection_base MEMBER reflection_base STORED false)
    Q_PROPERTY(double glint_strength MEMBER glint_strength STORED false)
    Q_PROPERTY(double glint_sharpness MEMBER glint_sharpness STORED false)
    Q_PROPERTY(double sheen_strength MEMBER sheen_strength STORED false)
    Q_PROPERTY(double wave_strength MEMBER wave_strength STORED false)
    Q_PROPERTY(double explode MEMBER explode)
    Q_PROPERTY(bool show_atmosphere MEMBER show_atmosphere)
    Q_PROPERTY(bool show_water_shader MEMBER show_water_shader)
    Q_PROPERTY(bool spin MEMBER spin)
    Q_PROPERTY(double spin_seconds MEMBER spin_seconds)
    Q_PROPERTY(QObject* light MEMBER light)
    Q_PROPERTY(QObject* surface MEMBER surface)
    Q_PROPERTY(bool show_sector MEMBER show_sector)
    Q_PROPERTY(double sector_size MEMBER sector_size STORED false)
    Q_PROPERTY(double planet_radius MEMBER planet_radius STORED false)
    Q_PROPERTY(double object_gap MEMBER object_gap STORED false)
    Q_CLASSINFO("button _save_presets", "Save all; icon save")
    Q_CLASSINFO("ground", "choice")
    Q_CLASSINFO("weather", "choice")
    Q_CLASSINFO("halo", "choice")
    Q_CLASSINFO("button _save_ground", "Save terrain; icon save; group Preset/Terrain")
    Q_CLASSINFO("button _add_ground", "Add terrain; icon add; group Preset/Terrain")
    Q_CLASSINFO("button _reset_ground", "Reset terrain; icon reload; group Preset/Terrain")
    Q_CLASSINFO("button _new_seed", "New seed; icon reload; group Preset/Terrain")
    Q_CLASSINFO("terrain_seed", "group Preset/Terrain; range 1 99999 1")
    Q_CLASSINFO("mesher", "group Preset/Mesh; choice")
    Q_CLASSINFO("colours", "group Preset/Colours; choice")
    Q_CLASSINFO("button _save_colours", "Save colours; icon save; group Preset/Colours")
    Q_CLASSINFO("button _add_colours", "Add colours; icon add; group Preset/Colours")
    Q_CLASSINFO("button _reset_colours", "Reset colours; icon reload; group Preset/Colours")
    Q_CLASSINFO("size_class", "group Preset/Colours; choice")
    Q_CLASSINFO("button _save_glow", "Save glow; icon save; group Preset/Glow")
    Q_CLASSINFO("button _add_glow", "Add glow; icon add; group Preset/Glow")
    Q_CLASSINFO("button _reset_glow", "Reset glow; icon reload; group Preset/Glow")
    Q_CLASSINFO("atmosphere_scale", "group Preset/Glow; range 1 3 0.01")
    Q_CLASSINFO("glow_inner", "group Preset/Glow; colour")
    Q_CLASSINFO("glow_outer", "group Preset/Glow; colour")
    Q_CLASSINFO("glow_gradient", "group Preset/Glow; range 0.5 8 0.1")
    Q_CLASSINFO("glow_strength", "group Preset/Glow; range 0 4 0.01")
    Q_CLASSINFO("glow_sun_boost", "group Preset/Glow; range 0 2 0.01")
    Q_CLASSINFO("button _save_weather", "Save weather; icon save; group Preset/Clouds")
    Q_CLASSINFO("button _add_weather", "Add weather; icon add; group Preset/Clouds")
    Q_CLASSINFO("button _reset_weather", "Reset weather; icon reload; group Preset/Clouds")
    Q_CLASSINFO("possible_clouds", "group Preset/Clouds")
    Q_CLASSINFO("show_clouds", "group Preset/Clouds")
    Q_CLASSINFO("cloud_scale", "group Preset/Clouds; range 0 100 0.5; suffix %")
    Q_CLASSINFO("cloud_coverage", "group Preset/Clouds; range 0 100 1; suffix %")
    Q_CLASSINFO("cloud_softness", "group Preset/Clouds; range 1 60 1; suffix %")
    Q_CLASSINFO("cloud_opacity", "group Preset/Clouds; range 0 100 1; suffix %")
    Q_CLASSINFO("cloud_scale_noise", "group Preset/Clouds; range 0.5 8 0.1")
    Q_CLASSINFO("cloud_limb", "group Preset/Clouds; range 0 3 0.05")
    Q_CLASSINFO("cloud_overhang", "group Preset/Clouds; range 0 30 0.5; suffix %")
    Q_CLASSINFO("button _save_sea", "Save sea; icon save; group Preset/Water reflection")
    Q_CLASSINFO("button _add_sea", "Add sea; icon add; group Preset/Water reflection")
    Q_CLASSINFO("button _reset_sea", "Reset sea; icon reload; group Preset/Water reflection")
    Q_CLASSINFO("sea_preset", "group Preset/Water reflection; choice")
    Q_CLASSINFO("environment_map", "group Preset/Water reflection")
    Q_CLASSINFO("reflection_strength", "group Preset/Water reflection; range 0 4 0.01")
    Q_CLASSINFO("reflection_base", "group Preset/Water reflection; range 0 100 1; suffix %")
    Q_CLASSINFO("glint_strength", "group Preset/Water reflection; range 0 8 0.05")
    Q_CLASSINFO("glint_sharpness", "group Preset/Water reflection; range 4 512 1")
    Q_CLASSINFO("sheen_strength", "group Preset/Water reflection; range 0 2 0.01")
    Q_CLASSINFO("wave_strength", "group Preset/Water reflection; range 0 100 1; suffix %")
    Q_CLASSINFO("explode", "group View; range 0 6 0.1")
    Q_CLASSINFO("show_atmosphere", "group View")
    Q_CLASSINFO("show_water_shader", "group View")
    Q_CLASSINFO("spin", "group View")
    Q_CLASSINFO("spin_seconds", "group View; range 10 600 1")
    Q_CLASSINFO("button _save_light", "Save light; icon save; group Global/Light")
    Q_CLASSINFO("light", "group Global/Light")
    Q_CLASSINFO("button _save_surface", "Save surface; icon save; group Global/Surface")
    Q_CLASSINFO("surface", "group Global/Surface")
    Q_CLASSINFO("button _save_sector", "Save sizes; icon save; group Global/Sector")
    Q_CLASSINFO("show_sector", "group Global/Sector")
    Q_CLASSINFO("sector_size", "group Global/Sector; range 10 200 0.5")
    Q_CLASSINFO("planet_radius", "group Global/Sector; range 1 60 0.25")
    Q_CLASSINFO("object_gap", "group Global/Sector; range 0 20 0.1")
public:
    static constexpr const char* LAYER_TABLE = "server/tables/layer.json";
    // Relative to the project root; _appearance_ranges resolves it through ProjectRoot::file
    // before reading.
    static constexpr const char* APPEARANCE_TABLE = "server/tables/appearance.json";
    // Radius of the cloud shell at 0 on the cloud_scale knob.
    static constexpr double CLOUD_SHELL_LOW = 1.01;
    // Radius at 100 on the cloud_scale knob. It must differ from CLOUD_SHELL_LOW, because
    // _cloud_percent divides by the distance between them.
    static constexpr double CLOUD_SHELL_HIGH = PlanetPresets::CLOUD_SHELL_CLEARS_PEAKS;
    // Stands in wherever a band or palette entry gives no usable colour.
    static constexpr const char* OWN_PAINT = "#808080";

    explicit PlanetLab(QObject* parent = nullptr);
    ~PlanetLab() override;

    QString name() const override { return QStringLiteral("planet"); }
    QString scene() const override { return QStringLiteral("planet_lab.qml"); }
    void frame(double seconds) override;
    // _planet is a QPointer and turns null when the body is deleted, so the bench stops counting
    // as moving then, even with spin on.
    bool moving() const override { return spin && _planet; }
    QStringList group_order() const override;

    // Knobs, public like the inspector's fields they are.
    int ground = 4;
    // 0 rolls the clouds from the ground, and n takes the n-th cloud preset.
    int weather = 0;
    // 0 rolls the glow from the ground, and n takes the n-th atmosphere preset.
    int halo = 0;
    // Mirrors the ground's "seed". Changing it writes that key into the unsaved copy.
    int terrain_seed = 1;
    // Index into PlanetProfile::MESHERS. The preset stores the name, so reordering that list does
    // not change what a saved preset means.
    int mesher = 0;
    // A palette id of the ground in view, or 0 for the bands' own colours. Every pull puts it back
    // to 0, since ids belong to one ground.
    int colours = 0;
    // Clamped to 0..2 on change, after which planet_radius is taken from the table for that class.
    int size_class = 0;
    // The glow preset's "shell_radius", unscaled.
    double atmosphere_scale = 1.45;
    // The two glow colours are stored in presets as text. A pull that finds no such key passes the
    // present colour through "#RRGGBB", which keeps eight bits a channel.
    QColor glow_inner = QColor::fromRgbF(0.55f, 0.82f, 1.0f);
    QColor glow_outer = QColor::fromRgbF(0.12f, 0.28f, 0.6f);
    double glow_gradient = 3.2;
    double glow_strength = 0.55;
    double glow_sun_boost = 0.35;
    bool possible_clouds = true;
    // A view switch, unlike possible_clouds, which is a key of the ground preset and is written
    // into its unsaved copy.
    bool show_clouds = true;
    // Percent of the way from CLOUD_SHELL_LOW to CLOUD_SHELL_HIGH, not a radius. Convert with
    // _cloud_radius and _cloud_percent.
    double cloud_scale = 100.0;
    // Coverage, softness and opacity are percentages here and fractions in the preset: 30 stands
    // for 0.3.
    double cloud_coverage = 30.0;
    double cloud_softness = 16.0;
    double cloud_opacity = 90.0;
    // Noise scale and limb carry the preset's numbers as they are, without the factor of 100.
    double cloud_scale_noise = 2.2;
    double cloud_limb = 1.1;
    // A percentage too, but a preset without the key sets it to PlanetLook::CLOUD_OVERHANG times
    // 100 and does not keep the present value.
    double cloud_overhang = 5.5;
    // A plain position in the sea list, with no rolled entry: 0 is the first preset.
    int sea_preset = 0;
    // Empty means that the sea preset's map applies, or the look's default when the preset names
    // none.
    QString environment_map;
    double reflection_strength = 1.4;
    // Percent; the sea preset stores a hundredth of it, so 28 stands for 0.28. wave_strength works
    // the same way, and the other reflection knobs are unscaled.
    double reflection_base = 28.0;
    double glint_strength = 2.4;
    double glint_sharpness = 64.0;
    double sheen_strength = 0.35;
    double wave_strength = 22.0;
    double explode = 0.0;
    bool show_atmosphere = true;
    bool show_water_shader = true;
    bool spin = true;
    double spin_seconds = 60.0;
    // While this slot is null, ready fills it with the shared light, and likewise surface. The
    // lab's destructor does not delete what these two plain pointers refer to.
    QObject* light = nullptr;
    QObject* surface = nullptr;
    bool show_sector = false;
    double sector_size = 20.0;
    // Overwritten from the layer table whenever size_class changes.
    double planet_radius = 7.5;
    double object_gap = 1.5;

    // Presets in view.
    boost::json::object _ground() const;
    boost::json::object _glow() const;
    boost::json::object _weather_preset() const;
    boost::json::object _weather() const;
    boost::json::object _water() const;
    int _roll_seed() const;
    // Takes a position and clamps it, so a choice left over from a longer list still finds a
    // preset. The result is empty only if the family has no ids or the preset itself is empty.
    boost::json::object _family_at(std::string_view family, int at) const;
    // Pass a first label only for a family whose knob counts presets from 1, as weather and halo
    // do.
    QStringList _family_labels(std::string_view family, const QString& first = QString()) const;
    static QString _preset_label(const boost::json::object& preset);
    boost::json::array _bands() const;
    boost::json::object _painted() const;
    QString _environment_path() const;
    // A reference to the live list, indexed like the bands and possibly shorter. A pull or a
    // colour edit changes it, so copy it to keep it.
    const std::vector<std::string>& _working_colours() const { return _colors; }

    // Overwrites the mirrored knobs with the presets' values and drops working colours that were
    // not written into the ground. It does not rebuild, so callers do that next.
    void _pull_knobs();
    void _pull_shape();
    void _pull_colors();
    void _pull_sector();
    // For keys at the top level of the ground, such as "seed". The value is written as given, with
    // no unit conversion.
    void _top_changed(std::string_view key, const boost::json::value& value);
    // For keys inside a section. It takes no value: the new one must already be in _shape under
    // the row's knob name.
    void _section_changed(std::string_view section, std::string_view key);
    static double _cloud_radius(double percent);
    static double _cloud_percent(double radius);
    boost::json::object _appearance_ranges() const;
    // Static because the ranges are shared by all labs; the next knob that needs them reads the
    // table again.
    static void forget_appearance_ranges();

    // Preview.
    void _rebuild();
    void _apply_clouds();
    void _apply_water();
    void _apply_atmosphere();
    void _apply_light();
    void _apply_surface();
    QVector3D _sun_direction() const;
    BeltLight* _light() const;
    QStringList _report_lines(const PlanetBuilder& built, int shells) const;
    QStringList _sector_text(double mine_radius) const;
    double _max_offset(double radius) const;
    double _table_mine_radius() const;
    boost::json::object _layer_table() const;
    double _table_radius(int index) const;
    double _size_ratio() const;
    // Null before a body exists and again once it has been deleted.
    QQuick3DObject* _body() const { return _planet; }
    // The diagram's segments as pairs of points, as last drawn.
    const std::vector<QVector3D>& _sector_lines() const { return _lines; }

    // Buttons.
    Q_INVOKABLE void _save_presets();
    Q_INVOKABLE void _save_ground();
    Q_INVOKABLE void _save_colours();
    Q_INVOKABLE void _add_colours();
    Q_INVOKABLE void _reset_colours();
    Q_INVOKABLE void _save_glow();
    Q_INVOKABLE void _save_weather();
    Q_INVOKABLE void _save_sea();
    // The family names "ground", "glow", "weather" and "sea" are the same ones the label lists
    // use; note that the glow family's knob is called halo.
    Q_INVOKABLE void _add_ground() { _add_preset("ground"); }
    Q_INVOKABLE void _add_glow() { _add_preset("glow"); }
    Q_INVOKABLE void _add_weather() { _add_preset("weather"); }
    Q_INVOKABLE void _add_sea() { _add_preset("sea"); }
    Q_INVOKABLE void _reset_ground() { _reset_preset("ground"); }
    Q_INVOKABLE void _reset_glow() { _reset_preset("glow"); }
    Q_INVOKABLE void _reset_weather() { _reset_preset("weather"); }
    Q_INVOKABLE void _reset_sea() { _reset_preset("sea"); }
    Q_INVOKABLE void _new_seed();
    Q_INVOKABLE void _save_light();
    Q_INVOKABLE void _save_surface();
    Q_INVOKABLE void _save_sector();
    void _add_preset(std::string_view family);
    void _reset_preset(std::string_view family);
    boost::json::object _family_current(std::string_view family) const;
    void _settled();

protected:
    // Lists the rows first and then one "colour_" knob per band. The two methods below accept
    // exactly these names, so the prefix and its length must agree in all three.
    QList<BenchKnob> generated_knobs() const override;
    QVariant read_generated(const QString& name) const override;
    // Returns false for an unknown name or an unfit value, leaving everything as it was. On
    // success it has already rebuilt the preview, provided the scene is ready for ground edits.
    bool write_generated(const QString& name, const QVariant& value) override;
    // Gives choice knobs their labels, row knobs their ranges from the appearance table, and marks
    // knobs whose values live in presets or tables as not stored.
    void adjust(BenchKnob& knob) const override;
    // Expects the member to hold the new value already, and may correct it, as it does by clamping
    // mesher and size_class.
    void knob_changed(const QString& name) override;
    void ready() override;

private:
    void _save_shape();
    bool _wire_into_ground(std::string_view family, int id);
    bool _save_variant(const QString& name, const std::vector<std::string>& colors);
    // The ground's "name" when it is a usable file name inside the ground folder; empty, with
    // an error line, when it is not.
    QString _ground_file_name() const;
    void _listen_to_light(bool on);
    void _build_sector();
    // Forgets the edits of every ground, not just the one in view. Knobs keep the dropped values
    // until the next pull.
    void _drop_edits() { _edits.clear(); }

    // Working paint, one "#RRGGBB" text per band in band order. Edits of it do not go into _edits.
    std::vector<std::string> _colors;
    // True while _pull_knobs runs; it also stops a pull from starting inside another.
    bool _pulling = false;
    // Unsaved edits of ground presets by id, laid over the catalogue's copies.
    std::map<int, boost::json::object> _edits;
    // Values of the row knobs by knob name, in the units shown: percent rows hold 35, not 0.35.
    // The constructor fills in every row.
    QVariantMap _shape;
    // Scene objects may be deleted from outside this class. QPointer then reads as null where a
    // plain pointer would dangle.
    QPointer<QQuick3DObject> _planet;
    QPointer<QQuick3DObject> _clouds;
    QPointer<QQuick3DObject> _atmosphere;
    QPointer<QQuick3DObject> _sector;
    // Held weakly as well, so the lab does not keep the object it listens to alive.
    QPointer<QObject> _listened;
    std::vector<QVector3D> _lines;
    // Where the camera stands while no diagram is shown.
    QVariant _camera_home;
    double _turn = 0.0;
    double _cloud_turn = 0.0;
    bool _warned_light = false;
    bool _warned_surface = false;
};
