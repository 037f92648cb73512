// The planet lab's preview: the body, its deck and glow shell, the light and surface looks, the
// spin, the size classes, the sector diagram and "Save sizes".
#include "dev/planet_lab.h"

#include "dev/lab_files.h"
#include "dev/layer_patch.h"
#include "dev/line_geometry.h"
#include "dev/project_root.h"
#include "dev/scene_parts.h"

#include "planetgen/planet_builder.h"
#include "planetgen/planet_profile.h"
#include "planetgen/profile_read.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/planet_surface.h"

#include <boost/json/parse.hpp>

#include <QDebug>
#include <QFile>
#include <QQuick3DObject>

#include <cmath>
#include <numbers>

namespace bj = boost::json;

namespace {
// One full turn in radians: the spin angles wrap at it and the diagram's circles are cut from it.
constexpr double TAU = 2.0 * std::numbers::pi;
const char* const SIZE_NAMES[] = {"small", "medium", "large"};

QString layer_path() { return ProjectRoot::file(QString::fromLatin1(PlanetLab::LAYER_TABLE)); }

QByteArray layer_text() { return LabFiles::read_text(layer_path()); }

// Hands a colour over as three floats from 0 to 1 and leaves its alpha behind: red 255, 0, 0
// arrives as (1, 0, 0).
void set_vector(QObject* material, const char* name, const QColor& c)
{
    material->setProperty(name, QVector3D(float(c.redF()), float(c.greenF()), float(c.blueF())));
}
}

// Reads and parses the table from disk on every call and keeps no copy, so a value saved a moment
// ago is seen by the next caller. An empty text counts as unreadable and gives an empty object,
// which _pull_sector takes as a reason to change nothing.
bj::object PlanetLab::_layer_table() const
{
    const QByteArray text = layer_text();
    if (text.isEmpty()) {
        qCritical().noquote() << QStringLiteral("planet_lab: cannot read %1").arg(layer_path());
        return {};
    }
    bj::object table;
    LabFiles::parse_object(text, table);
    return table;
}

double PlanetLab::_table_radius(int index) const
{
    const bj::object table = _layer_table();
    const bj::array& sizes = ProfileRead::list(table, "planet_sizes");
    // The sign is tested before the cast, because a negative index turned into size_t would become
    // a huge one. With no usable entry the lab's current radius stands in.
    if (index < 0 || std::size_t(index) >= sizes.size() || !sizes[std::size_t(index)].is_object())
        return planet_radius;
    return ProfileRead::real(sizes[std::size_t(index)].get_object(), "radius", planet_radius);
}

// How much larger the chosen class is than class 0, by the table and not by the radius knob: radii
// 2 and 3 give 1.5. _rebuild sizes the profile with it, so an unsaved planet_radius does not
// change the ratio while the table lists both classes.
double PlanetLab::_size_ratio() const
{
    const double smallest = _table_radius(0);
    // A smallest radius of zero or less cannot be divided by, so the planet then keeps ratio 1.
    return smallest <= 0.0 ? 1.0 : _table_radius(size_class) / smallest;
}

// The radius of a mine at its highest level, the largest one the diagram has to leave room for. A
// base of 1, a step of 0.5 and a top level of 4 give 3; a key that is absent adds nothing.
double PlanetLab::_table_mine_radius() const
{
    const bj::object table = _layer_table();
    return ProfileRead::real(table, "mine_radius_base", 0.0)
        + ProfileRead::real(table, "mine_radius_per_level", 0.0) * ProfileRead::real(table, "mine_level_max", 0.0);
}

void PlanetLab::_pull_sector()
{
    const bj::object table = _layer_table();
    if (table.empty())
        return;
    // Each field is its own fallback, so a key absent from the table leaves the lab's present
    // value alone.
    sector_size = ProfileRead::real(table, "sector_size", sector_size);
    object_gap = ProfileRead::real(table, "object_gap", object_gap);
    planet_radius = _table_radius(size_class);
}

// The light in the slot wins when it really is a BeltLight; an empty slot or another type makes
// the cast null, and the shared light of PlanetLook is used. Every sun direction in the preview
// comes through here, so body, sea, glow and deck agree on it.
BeltLight* PlanetLab::_light() const
{
    auto* slot = qobject_cast<BeltLight*>(light);
    return slot ? slot : PlanetLook::light();
}

QVector3D PlanetLab::_sun_direction() const { return _light()->direction(); }

void PlanetLab::_listen_to_light(bool on)
{
    // The old link is cut first, whatever the argument. Calling this twice therefore does not
    // connect twice, and a light that has left the slot no longer relights the scene.
    if (_listened)
        disconnect(_listened, nullptr, this, nullptr);
    _listened = nullptr;
    auto* look = qobject_cast<BeltLight*>(light);
    if (on && look) {
        connect(look, &BeltLight::changed, this, &PlanetLab::_apply_light);
        _listened = look;
    }
}

// Runs on each change of the listened light. The sea, the glow and the deck take the sun's
// direction as an argument when their materials are fetched, so they have to be applied again
// after the light itself.
void PlanetLab::_apply_light()
{
    if (!scene_ready())
        return;
    // A light without a file path is not the one on disk. The flag keeps the warning to a single
    // line, since this method runs again with every change of the light.
    if (light && LabFiles::path_of(light).isEmpty() && !_warned_light) {
        _warned_light = true;
        qWarning().noquote() << QStringLiteral("planet_lab: the light slot holds a copy, not %1 — edits will not reach the belt")
                                    .arg(QString::fromLatin1(PlanetLook::LIGHT));
    }
    _light()->apply(node("Sun"), node("Environment"));
    _apply_water();
    _apply_atmosphere();
    _apply_clouds();
}

void PlanetLab::_apply_surface()
{
    auto* look = qobject_cast<PlanetSurface*>(surface);
    if (!scene_ready() || !look)
        return;
    if (LabFiles::path_of(look).isEmpty() && !_warned_surface) {
        _warned_surface = true;
        qWarning().noquote() << QStringLiteral("planet_lab: the surface slot holds a copy, not %1 — it will fight the file for the shared material")
                                    .arg(QString::fromLatin1(PlanetSurface::PATH));
    }
    // The look writes its settings into the material PlanetLook gives for the current sun
    // direction, so the light's state matters here too.
    look->apply(PlanetLook::surface_of(_sun_direction()));
}

void PlanetLab::_save_light() { LabFiles::save(light, QStringLiteral("planet_lab: light")); }

void PlanetLab::_save_surface() { LabFiles::save(surface, QStringLiteral("planet_lab: surface")); }

// Lays the cloud knobs over the material of the current weather without building the deck again.
// Nothing happens while _pulling is set or when there is no deck, as under a clear sky.
void PlanetLab::_apply_clouds()
{
    if (_pulling || !scene_ready() || !_clouds)
        return;
    QQuick3DObject* material = PlanetLook::clouds_of(_weather(), _sun_direction());
    if (!material)
        return;
    PlanetLook::set_deck_spin(_clouds, float(_cloud_turn));
    // Knobs counted in percent become fractions, so a coverage of 45 is passed as 0.45;
    // noise_scale and limb are passed unchanged. _save_weather uses the same conversions, which
    // keeps the saved preset equal to what is on screen.
    material->setProperty("coverage", cloud_coverage / 100.0);
    material->setProperty("softness", cloud_softness / 100.0);
    material->setProperty("opacity", cloud_opacity / 100.0);
    material->setProperty("noise_scale", cloud_scale_noise);
    material->setProperty("limb", cloud_limb);
    material->setProperty("overhang", cloud_overhang / 100.0);
    SceneParts::set_material(_clouds, material);
}

void PlanetLab::_apply_water()
{
    if (!scene_ready() || !_planet)
        return;
    // The sea is found by its object name among the body's parts. A body without one is a dry
    // planet and there is nothing to dress.
    auto* ocean = _planet->findChild<QQuick3DObject*>(QStringLiteral("Ocean"));
    if (!ocean)
        return;
    if (!show_water_shader) {
        // The sea in its own vertex colours, without the water shader.
        SceneParts::set_material(ocean, node("PlainSea"));
        return;
    }
    const bj::object sea = _water();
    QQuick3DObject* material = PlanetLook::water_of(sea, _sun_direction(), _environment_path());
    if (!material)
        return;
    // The knobs go on after the material is fetched, so unsaved values show over those of the
    // preset. Only reflection_base and wave_strength are percentages, as in _save_sea.
    material->setProperty("reflection_strength", reflection_strength);
    material->setProperty("reflection_base", reflection_base / 100.0);
    material->setProperty("glint_strength", glint_strength);
    material->setProperty("glint_sharpness", glint_sharpness);
    material->setProperty("sheen_strength", sheen_strength);
    material->setProperty("wave_strength", wave_strength / 100.0);
    SceneParts::set_material(ocean, material);
}

void PlanetLab::_apply_atmosphere()
{
    if (_pulling || !scene_ready() || !_atmosphere)
        return;
    const bj::object glow = _glow();
    QQuick3DObject* material = PlanetLook::atmosphere_of(glow, float(PlanetPresets::halo_scale(glow, atmosphere_scale)), _sun_direction());
    if (!material)
        return;
    set_vector(material, "glow_inner", glow_inner);
    set_vector(material, "glow_outer", glow_outer);
    material->setProperty("gradient_power", glow_gradient);
    material->setProperty("strength", glow_strength);
    material->setProperty("sun_boost", glow_sun_boost);
    SceneParts::set_material(_atmosphere, material);
}

// Builds the body, the cloud deck and the glow from the current presets and knobs, then prints the
// triangle counts and redraws the sector diagram. Turns are kept in _turn and _cloud_turn, so a
// rebuild does not jump back to the start of the spin.
void PlanetLab::_rebuild()
{
    if (_pulling || !scene_ready())
        return;
    QQuick3DObject* pivot = node("Pivot");
    if (pivot)
        pivot->setProperty("scale", QVector3D(1.0f, 1.0f, 1.0f));
    SceneParts::drop(_planet);
    SceneParts::drop(_atmosphere);
    SceneParts::drop(_clouds);
    // Cleared at once, because the way out for a missing ground preset comes before anything new
    // is built, and frame and the apply methods take a null pointer to mean there is no such part.
    _planet = nullptr;
    _atmosphere = nullptr;
    _clouds = nullptr;
    const bj::object g = _ground();
    if (g.empty()) {
        qWarning().noquote() << QStringLiteral("planet_lab: no ground preset at index %1").arg(ground);
        _build_sector();
        return;
    }
    const QVector3D sun = _sun_direction();
    // The size class enters through the profile, before the carving, rather than as a scale on the
    // finished model. A ground without a seed uses 1.
    const PlanetBuilder built = PlanetBuilder::build(PlanetProfile::at_size(_painted(), _size_ratio()), ProfileRead::integer(g, "seed", 1));
    _planet = PlanetLook::body_of(built, sun, _water());
    if (_planet) {
        // Pulls the layers apart along x for inspection: with explode at 2 the land stays at 0,
        // the sea moves to 2 and every other part to 4. At 0 they all sit together.
        for (QQuick3DObject* part : _planet->childItems()) {
            if (part->objectName() == QLatin1String("Ocean"))
                part->setProperty("position", QVector3D(float(explode), 0.0f, 0.0f));
            else if (part->objectName() != QLatin1String("Surface"))
                part->setProperty("position", QVector3D(float(2.0 * explode), 0.0f, 0.0f));
        }
        SceneParts::put(_planet, pivot ? pivot : scene_root());
        // Puts the new body at the angle the old one had reached. _turn is in radians and the
        // property in degrees, so pi becomes 180.
        _planet->setProperty("eulerRotation", QVector3D(0.0f, float(_turn * 180.0 / std::numbers::pi), 0.0f));
    }
    // Has to follow the building of the body, since it looks for the sea under _planet.
    _apply_water();
    // Triangles of the deck and the glow together; they are not part of the built planet, so the
    // report gets them separately.
    int shells = 0;
    _clouds = PlanetLook::deck_of(_weather(), _roll_seed(), sun, float(_cloud_turn), float(_cloud_radius(cloud_scale)));
    if (_clouds) {
        SceneParts::put(_clouds, scene_root());
        shells += SceneParts::triangles(_clouds);
        _apply_clouds();
    }
    if (show_atmosphere) {
        _atmosphere = PlanetLook::halo_of(_glow(), sun, float(atmosphere_scale));
        if (_atmosphere) {
            SceneParts::put(_atmosphere, scene_root());
            shells += SceneParts::triangles(_atmosphere);
        }
    }
    for (const QString& line : _report_lines(built, shells))
        qInfo().noquote() << line;
    _build_sector();
}

QStringList PlanetLab::_report_lines(const PlanetBuilder& built, int shells) const
{
    const int land = built.surface ? int(built.surface->triangle_count()) : 0;
    const int sea = built.ocean ? int(built.ocean->triangle_count()) : 0;
    int props = 0, instances = 0;
    // One buffer is one shape drawn at many places. A shape of 20 triangles with 30 transforms
    // adds 600 triangles and 30 instances, but counts as a single upload.
    for (const PropBuffer& buffer : built.props) {
        const int n = int(buffer.transforms.size());
        props += (buffer.shape ? int(buffer.shape->triangle_count()) : 0) * n;
        instances += n;
    }
    const int rounds = std::clamp(ProfileRead::integer(ProfileRead::section(built.profile, "shape"), "refine_levels", 0), 0, 3);
    const int faces = built.face_count();
    const QString name = QString::fromStdString(ProfileRead::text(built.profile, "name", "?"));
    // The last figure is the sphere's area shared out over the faces: radius 2 and 1280 faces give
    // 50.27 / 1280, about 0.039. The lower bound of 1 prevents a division by zero, and the clamp
    // on size_class keeps the index inside SIZE_NAMES.
    return {
        QStringLiteral("planet_lab: %1 — %2 tris: land %3, sea %4, props %5 (%6 in %7 uploads), shells %8")
            .arg(name).arg(land + sea + props + shells).arg(land).arg(sea).arg(props).arg(instances).arg(built.props.size()).arg(shells),
        QStringLiteral("             carved from %1 faces — detail %2 plus %3 %4 of boundary refinement")
            .arg(faces)
            .arg(ProfileRead::integer(ProfileRead::section(built.profile, "shape"), "subdivisions", 0))
            .arg(rounds)
            .arg(rounds == 1 ? QStringLiteral("round") : QStringLiteral("rounds")),
        QStringLiteral("             class %1, radius %2 — one face covers %3 square units of belt")
            .arg(QString::fromLatin1(SIZE_NAMES[std::clamp(size_class, 0, 2)]))
            .arg(planet_radius, 0, 'f', 1)
            .arg(4.0 * std::numbers::pi * planet_radius * planet_radius / std::max(faces, 1), 0, 'f', 3),
    };
}

// How far from its sector's centre a body of this radius may sit. Each side of a border gives up
// half the gap, so two neighbours pushed against it still stay object_gap apart. Sector 20, radius
// 2 and gap 2 give 10 - 2 - 1 = 7; a body too big for its sector gets 0 and stays centred.
double PlanetLab::_max_offset(double radius) const { return std::max(0.0, sector_size / 2.0 - radius - object_gap / 2.0); }

// Distances run from edge to edge. With sector 20, planet radius 4, mine radius 2 and gap 2, the
// next planet is 12 away and the nearest mine 20 - 7 - 4 - 2 = 7. The share is that of the
// diameter, here 40%, not of the area.
QStringList PlanetLab::_sector_text(double mine_radius) const
{
    const double s = sector_size, r = planet_radius;
    return {
        QString::asprintf("sector %.1f · planet r=%.1f", s, r),
        QString::asprintf("to the next planet %.1f", s - 2.0 * r),
        QString::asprintf("to a mine %.1f (clearance %.1f)", s - _max_offset(mine_radius) - r - mine_radius, object_gap),
        QString::asprintf("the planet takes %.0f%% of the sector", 2.0 * r / std::max(s, 0.001) * 100.0),
    };
}

void PlanetLab::_build_sector()
{
    SceneParts::drop(_sector);
    _sector = nullptr;
    _lines.clear();
    if (QQuick3DObject* pivot = node("Pivot"))
        pivot->setProperty("scale", QVector3D(1.0f, 1.0f, 1.0f));
    QQuick3DObject* camera = node("Camera");
    // The camera's own pose is noted once, before the diagram first moves it. Noting it on later
    // calls would store the stepped back pose, and hiding the diagram could not bring the old view
    // back.
    if (camera && !_camera_home.isValid())
        _camera_home = QVariantList {camera->property("position"), camera->property("eulerRotation")};
    if (!show_sector || !scene_ready()) {
        if (camera && _camera_home.isValid()) {
            camera->setProperty("position", _camera_home.toList().value(0));
            camera->setProperty("eulerRotation", _camera_home.toList().value(1));
        }
        return;
    }
    // The diagram is drawn in planet radii, so the planet's circle always has radius 1: with
    // radius 4 a sector of 20 becomes a square with side 5. The lower bound keeps a zero radius
    // from dividing.
    const double k = 1.0 / std::max(planet_radius, 0.001);
    const double side = sector_size * k;
    // The camera steps back and looks down so that all nine sectors are in view.
    if (camera) {
        const double span = 3.0 * side;
        // Height and distance use the same 0.8 and 1.15 as the tilt, about 35 degrees down, so the
        // view stays on the centre at any sector size. A side of 5 puts the camera at height 12
        // and distance 17.25.
        camera->setProperty("position", QVector3D(0.0f, float(span * 0.8), float(span * 1.15)));
        camera->setProperty("eulerRotation", QVector3D(float(-std::atan2(0.8, 1.15) * 180.0 / std::numbers::pi), 0.0f, 0.0f));
    }
    const double mine = _table_mine_radius();
    // Lines are stored as pairs of points on the plane y = 0, so the points must be added two at a
    // time.
    const auto segment = [this](double ax, double az, double bx, double bz) {
        _lines.emplace_back(float(ax), 0.0f, float(az));
        _lines.emplace_back(float(bx), 0.0f, float(bz));
    };
    for (int gx = -1; gx <= 1; ++gx) {
        for (int gy = -1; gy <= 1; ++gy) {
            // Every square draws all four of its sides, so a border between two sectors is simply
            // drawn twice in the same place.
            const double cx = gx * side, cz = gy * side, h = side / 2.0;
            segment(cx - h, cz - h, cx + h, cz - h);
            segment(cx + h, cz - h, cx + h, cz + h);
            segment(cx + h, cz + h, cx - h, cz + h);
            segment(cx - h, cz + h, cx - h, cz - h);
        }
    }
    // A circle is 48 chords of 7.5 degrees each; the last one ends where the first began.
    const auto circle = [&](double cx, double cz, double radius) {
        for (int i = 0; i < 48; ++i) {
            const double a = TAU * i / 48.0, b = TAU * (i + 1) / 48.0;
            segment(cx + radius * std::cos(a), cz + radius * std::sin(a), cx + radius * std::cos(b), cz + radius * std::sin(b));
        }
    };
    circle(0.0, 0.0, planet_radius * k);
    circle(side, 0.0, planet_radius * k);
    // The closest case: a mine in the left neighbour, pushed towards the middle planet as far as
    // _max_offset allows. With the numbers above it stands at (-20 + 7) / 4 = -3.25 with radius
    // 0.5, leaving 1.75 to the planet, which is the 7 of the label divided by 4.
    circle((-sector_size + _max_offset(mine)) * k, 0.0, mine * k);

    _sector = SceneParts::make(scene_root(), QByteArrayLiteral("Node { objectName: \"Sector\" }"));
    if (!_sector)
        return;
    QQuick3DObject* lines = SceneParts::make(scene_root(),
        QByteArrayLiteral("Model { objectName: \"SectorLines\"; castsShadows: false\n"
                          "  materials: DefaultMaterial { lighting: DefaultMaterial.NoLighting; diffuseColor: Qt.rgba(0.45, 0.75, 0.95, 1) } }"));
    if (lines) {
        auto* geometry = new LineGeometry(lines);
        geometry->set_lines(_lines);
        // The variant must carry the base type that the model's geometry property is declared
        // with, hence the cast.
        lines->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(geometry)));
        SceneParts::put(lines, _sector);
    }
    QQuick3DObject* label = SceneParts::make(scene_root(),
        QByteArrayLiteral("Node { objectName: \"SectorLabel\"; property alias text: words.text\n"
                          "  Text { id: words; color: Qt.rgba(0.45, 0.75, 0.95, 1); font.pixelSize: 40; textFormat: Text.PlainText\n"
                          "    x: -width / 2; y: -height / 2; horizontalAlignment: Text.AlignHCenter } }"));
    if (label) {
        // The label grows with the diagram and so keeps its apparent size. At side 5 one pixel is
        // 0.004 units and the 40 pixel font 0.16; the text stands at z = 3.6, beyond the middle
        // sector's edge at 2.5.
        const float pixel = float(0.0008 * side);
        label->setProperty("text", _sector_text(mine).join(QLatin1Char('\n')));
        label->setProperty("scale", QVector3D(pixel, pixel, pixel));
        label->setProperty("position", QVector3D(0.0f, 0.0f, float(0.72 * side)));
        // Facing the camera: the label takes the camera's turn.
        if (camera)
            label->setProperty("eulerRotation", camera->property("eulerRotation"));
        SceneParts::put(label, _sector);
    }
    SceneParts::put(_sector, scene_root());
}

// Advances the spin by the time passed. With spin off both angles are held, not reset.
void PlanetLab::frame(double seconds)
{
    if (!spin || !_planet)
        return;
    // A step of one second at spin_seconds 60 turns the body by 6 degrees. Periods under a second
    // count as one second, and fmod keeps the angle within one turn, so it loses no precision in a
    // long session.
    _turn = std::fmod(_turn + TAU / std::max(spin_seconds, 1.0) * seconds, TAU);
    _planet->setProperty("eulerRotation", QVector3D(0.0f, float(_turn * 180.0 / std::numbers::pi), 0.0f));
    const double period = PlanetLook::cloud_seconds_of(_weather(), spin_seconds);
    // The deck has its own period, taken from the weather and the planet's spin. Its angle moves
    // on even without a deck, and the next one built starts from it.
    _cloud_turn = std::fmod(_cloud_turn + TAU / std::max(period, 1.0) * seconds, TAU);
    if (_clouds)
        PlanetLook::set_deck_spin(_clouds, float(_cloud_turn));
}

void PlanetLab::_save_sector()
{
    const QString path = layer_path();
    const QByteArray text = layer_text();
    if (text.isEmpty()) {
        qCritical().noquote() << QStringLiteral("planet_lab: cannot read %1").arg(path);
        return;
    }
    // Works on the file's text, each step on the result of the one before. A step that fails
    // leaves the optional empty and the rest are skipped, so the file is written with all three
    // values or not at all.
    std::optional<std::string> patched = LayerPatch::patch_number(text.toStdString(), "sector_size", sector_size);
    if (patched)
        patched = LayerPatch::patch_number(*patched, "object_gap", object_gap);
    if (patched)
        patched = LayerPatch::patch_radius(*patched, size_class, planet_radius);
    if (!patched) {
        qCritical().noquote() << QStringLiteral("planet_lab: %1 is not shaped as expected, nothing was written").arg(path);
        return;
    }
    QString error;
    if (!LabFiles::write_text(path, QByteArray::fromStdString(*patched), &error)) {
        qCritical().noquote() << QStringLiteral("planet_lab: cannot write %1 (%2)").arg(path, error);
        return;
    }
    qInfo().noquote() << QString::asprintf("planet_lab: sector %.1f, radius %.2f (class %d), gap %.1f → ", sector_size,
                                           planet_radius, size_class, object_gap)
            + path;
    qInfo().noquote() << QStringLiteral("planet_lab: restart the server (tables are read once, at startup) and regenerate "
                                        "the test vectors — the table fingerprint moved");
}
