/*
 * Turns one set of look values into what the map's rings are drawn with: sizes in world units,
 * flat meshes, per-ring instance data and shader materials. A ring starts from outer_radius and
 * world_thickness, whose results feed both mesh and instance_of. Those two widen the band by the
 * same arithmetic, so a change to one has to be made in the other, or the feather share no longer
 * fits the drawn vertices. The setters go through take, which decides whether anything changed,
 * and the four shader values are also copied into the living materials by _push_shader.
 */
#include "ui/map/selection_ring.h"

#include "core/data_paths.h"
#include "ui/looks/look_file.h"
#include "ui/looks/shader_materials.h"
#include "ui/map/ring_mesh.h"
#include "ui/shell/ui_kit.h"

#include <QQuick3DObject>

#include <algorithm>
#include <cmath>

namespace {
constexpr double TWO_PI = 6.283185307179586;

// Returns true only when the field was really replaced, so a setter emits nothing for an equal
// value. NaN and infinity are refused and leave the old value standing.
bool take(float& field, float value)
{
    if (!std::isfinite(value) || field == value)
        return false;
    field = value;
    return true;
}

bool take(QColor& field, const QColor& value)
{
    if (!value.isValid() || field == value)
        return false;
    field = value;
    return true;
}
}

SelectionRing::SelectionRing(QObject* parent)
    : QObject(parent)
    , _color_own(UiKit::OK)
    , _color_foreign(UiKit::DANGER)
    , _color_neutral(UiKit::TEXT_SECONDARY)
{
}

// The lambda runs on the first call only, so the file is read once per run. The object has no
// parent and is not deleted here, so the pointer stays good for callers that keep it.
SelectionRing* SelectionRing::shared()
{
    static SelectionRing* kept = [] {
        auto* look = new SelectionRing;
        LookFile::read_kept(look, DataPaths::data_file(QString::fromLatin1(FILE)), "selection_ring",
            "selection_ring: %s cannot be read, the ring runs on the script's defaults");
        return look;
    }();
    return kept;
}

void SelectionRing::set_color_own(const QColor& value) { if (take(_color_own, value)) emit changed(); }
void SelectionRing::set_color_foreign(const QColor& value) { if (take(_color_foreign, value)) emit changed(); }
void SelectionRing::set_color_neutral(const QColor& value) { if (take(_color_neutral, value)) emit changed(); }
void SelectionRing::set_quiet_alpha(float value) { if (take(_quiet_alpha, value)) emit changed(); }
void SelectionRing::set_radius_ratio(float value) { if (take(_radius_ratio, value)) emit changed(); }
void SelectionRing::set_screen_thickness(float value) { if (take(_screen_thickness, value)) emit changed(); }
void SelectionRing::set_thin_thickness(float value) { if (take(_thin_thickness, value)) emit changed(); }
void SelectionRing::set_hair_thickness(float value) { if (take(_hair_thickness, value)) emit changed(); }
void SelectionRing::set_min_screen_radius(float value) { if (take(_min_screen_radius, value)) emit changed(); }

// The shader's values reach the material before anyone hears of the change.
void SelectionRing::set_soft_edge(float value) { if (take(_soft_edge, value)) { _push_shader(); emit changed(); } }
void SelectionRing::set_glow_power(float value) { if (take(_glow_power, value)) { _push_shader(); emit changed(); } }
void SelectionRing::set_pulse_speed(float value) { if (take(_pulse_speed, value)) { _push_shader(); emit changed(); } }
void SelectionRing::set_pulse_amount(float value) { if (take(_pulse_amount, value)) { _push_shader(); emit changed(); } }

void SelectionRing::set_segments(int value)
{
    // Fewer than three spokes enclose no area, so such a value is ignored and the old count stays.
    if (value < 3 || _segments == value)
        return;
    _segments = value;
    emit changed();
}

QQuick3DObject* SelectionRing::material()
{
    // The QPointer turns null if the material is deleted elsewhere, and the next call then makes a
    // new one and fills in the shader values again.
    if (!_material) {
        _material = ShaderMaterials::material(MATERIAL);
        _push_shader();
    }
    return _material;
}

QQuick3DObject* SelectionRing::material_for(QQuick3DObject* owner)
{
    QQuick3DObject* made = ShaderMaterials::material(MATERIAL);
    if (!made)
        return nullptr;
    if (owner) {
        // The QObject parent decides when the material is deleted; the parent item places it in
        // the owner's 3D scene. One does not imply the other here, so both are set.
        made->setParent(owner);
        made->setParentItem(owner);
    }
    // Materials deleted with their scenes have left null pointers behind; they are cleared here so
    // that the list does not grow with each scene opened.
    _scene_materials.removeAll(nullptr);
    _scene_materials.append(made);
    _push_shader();
    return made;
}

void SelectionRing::_push_shader()
{
    // The shared material may not exist yet, in which case this entry is null and the loop skips
    // it.
    QList<QQuick3DObject*> materials {_material.data()};
    for (const QPointer<QQuick3DObject>& m : std::as_const(_scene_materials))
        materials.append(m.data());
    for (QQuick3DObject* m : std::as_const(materials)) {
        if (!m)
            continue;
        m->setProperty("soft_edge", _soft_edge);
        m->setProperty("glow_power", _glow_power);
        m->setProperty("pulse_speed", _pulse_speed);
        m->setProperty("pulse_amount", _pulse_amount);
    }
}

QColor SelectionRing::color_of(int role) const
{
    return role == FOREIGN ? _color_foreign : role == NEUTRAL ? _color_neutral : _color_own;
}

double SelectionRing::screen_thickness_of(int weight) const
{
    return weight == HAIR ? _hair_thickness : weight == THIN ? _thin_thickness : _screen_thickness;
}

double SelectionRing::outer_radius(double object_radius, double world_per_pixel) const
{
    // With the default ratio 1.6 and minimum 16 px, a body of radius 5 at 0.1 units per pixel gets
    // max(8, 1.6) = 8; zoomed out to 1 unit per pixel it gets max(8, 16) = 16.
    return std::max(object_radius * double(_radius_ratio), double(_min_screen_radius) * world_per_pixel);
}

double SelectionRing::world_thickness(double world_per_pixel, int weight) const
{
    return screen_thickness_of(weight) * world_per_pixel;
}

QColor SelectionRing::ring_color(int role, int weight) const
{
    QColor c = color_of(role);
    // The setter does not limit quiet_alpha, so it is clamped here. An opaque colour at the
    // default 0.45 comes out with alpha 0.45.
    if (weight != FULL)
        c.setAlphaF(c.alphaF() * std::clamp(double(_quiet_alpha), 0.0, 1.0));
    return c;
}

BodyInstances::Instance SelectionRing::instance_of(int role, int weight, double outer, double band, double world_per_pixel) const
{
    const double feather = SCREEN_FEATHER * world_per_pixel;
    // A band wider than the ring would push the inner radius to zero or below; 2% of the outer
    // radius is kept as a hole.
    const double inner = std::max(outer - band, 0.02 * outer);
    const double ro = outer + feather;
    const double ri = std::max(inner - feather, 0.01 * ro);
    // For outer 10, band 3 and 1 unit per pixel, the feather is 1, the drawn band runs from 6 to
    // 11 and the share is 1 / 5 = 0.2. The 0.5 avoids a division by zero when the drawn band has
    // no width.
    const float share = ro > ri ? float(feather / (ro - ri)) : 0.5f;
    const QColor c = ring_color(role, weight);
    BodyInstances::Instance one;
    one.color = QVector4D(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
    one.custom = QVector4D(ring_pulse(weight), share, 0.0f, 0.0f);
    return one;
}

RingMesh SelectionRing::mesh(double outer, double thickness, double world_per_pixel) const
{
    RingMesh ring;
    const double inner = std::max(outer - thickness, 0.02 * outer);
    const double feather = SCREEN_FEATHER * world_per_pixel;
    const double ro = outer + feather;
    const double ri = std::max(inner - feather, 0.01 * ro);
    ring.inner = float(ri);
    ring.outer = float(ro);
    const int n = std::max(_segments, 3);
    ring.positions.reserve(size_t(2 * (n + 1)));
    ring.uvs.reserve(size_t(2 * (n + 1)));
    // The loop runs to n inclusive: the last spoke lies on the first but carries u = 1, so the
    // texture does not run backwards across the closing segment. With 64 segments that makes 130
    // vertices.
    for (int i = 0; i <= n; ++i) {
        const double s = double(i) / n;
        const double a = s * TWO_PI;
        const QVector3D d(float(std::sin(a)), 0.0f, float(std::cos(a)));
        ring.positions.push_back(d * float(ri));
        ring.uvs.emplace_back(float(s), 0.0f);
        ring.positions.push_back(d * float(ro));
        ring.uvs.emplace_back(float(s), 1.0f);
    }
    ring.indices.reserve(size_t(6 * n));
    for (int i = 0; i < n; ++i) {
        const std::uint32_t a = std::uint32_t(2 * i);
        // Even indices are inner vertices and odd ones outer. Segment 0 gives triangles 0, 1, 2
        // and 2, 1, 3, which share an edge and both wind counter-clockwise seen from above.
        for (std::uint32_t k : {a, a + 1, a + 2, a + 2, a + 1, a + 3})
            ring.indices.push_back(k);
    }
    return ring;
}
