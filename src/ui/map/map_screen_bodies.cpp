// The map screen's instanced planets, halos and asteroids: their groups, keys, colours and spin,
// the placement passes at the copy of x nearest the focus, and the hand-over of built shapes.

#include "ui/map/map_screen.h"

#include "net/layer.h"
#include "planetgen/planet_presets.h"
#include "singletons/game.h"
#include "ui/looks/belt_body.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/belt_shapes.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/packed_mesh.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/shader_materials.h"
#include "ui/map/belt_asteroid_detail.h"
#include "ui/map/belt_detail.h"

#include <QMetaProperty>
#include <QQuick3DObject>
#include <QUrl>

#include <cmath>

// Unplaced bodies are NaN and the first pass runs against infinity: both must compare as IEEE
// says, which -ffast-math (or -ffinite-math-only) would let the compiler assume away.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "the map's placement passes need IEEE NaN and infinity: build without -ffast-math"
#endif

namespace {
constexpr double TWO_PI = 6.283185307179586;
const QVector4D WHITE(1.0f, 1.0f, 1.0f, 1.0f);

// The asteroid look a resource shows, or no field when none is tied to it.
int rock_look(int res)
{
    // A look of zero or below counts as untied, so callers have one sentinel to test for.
    const int look = PlanetPresets::asteroid_look_for_res(res);
    return look > 0 ? look : BeltFields::NO_FIELD;
}

}

// Builds a unit sphere about the origin as separate triangles, six vertices for each ring and side
// with none shared. Radius 1 matters: _stage_planet passes a planet's radius straight in as the
// instance scale.
BodyMesh MapScreen::planet_sphere()
{
    // A UV sphere, clockwise seen from outside like every generator mesh (the upload turns it
    // into Qt's counter-clockwise front faces).
    BodyMesh sphere;
    const auto point = [](int ring, int side) {
        // Ring 0 lies at latitude -90 degrees and ring PLANET_RINGS at +90, so the loop below may
        // ask for ring + 1 and side + 1 without wrapping: side PLANET_SIDES lands on side 0 again,
        // up to rounding.
        const double lat = M_PI * double(ring) / PLANET_RINGS - M_PI / 2.0;
        const double lon = TWO_PI * double(side) / PLANET_SIDES;
        return Vec3{float(std::cos(lat) * std::cos(lon)), float(std::sin(lat)), float(std::cos(lat) * std::sin(lon))};
    };
    for (int ring = 0; ring < PLANET_RINGS; ++ring) {
        for (int side = 0; side < PLANET_SIDES; ++side) {
            const Vec3 a = point(ring, side), b = point(ring, side + 1), c = point(ring + 1, side + 1), d = point(ring + 1, side);
            // Each quad is split along a to c. In the first and last ring one of the two triangles
            // shrinks to practically nothing, because two of its corners meet at the pole.
            for (const Vec3& v : {a, b, c, a, c, d})
                sphere.positions.push_back(v);
        }
    }
    // On a unit sphere about the origin a point is also its own outward normal.
    sphere.normals = sphere.positions;
    return sphere;
}

// The geometry is returned without a parent, so the caller has to give it an owner, as
// _ground_field does.
QQuick3DObject* MapScreen::planet_mesh()
{
    auto* geometry = new BodyGeometry;
    geometry->set_mesh(PackedMesh::of(planet_sphere()));
    return geometry;
}

QQuick3DObject* MapScreen::_ground_field(int key)
{
    // The generic key has no built shape behind it: it draws the plain sphere, with a material of
    // its own rather than the vertex material of the shaped planets.
    if (key == BeltShapes::GENERIC) {
        auto* mesh = static_cast<BodyGeometry*>(planet_mesh());
        QQuick3DObject* node = _grounds->new_field(mesh, BeltBody::shared()->material());
        // Ties the geometry's lifetime to the field that draws it.
        if (node)
            mesh->setParent(node);
        return node;
    }
    return _grounds->new_shape_field(*_planet_shapes, key, BeltBody::shared()->vertex_material());
}

QQuick3DObject* MapScreen::_halo_field(int key)
{
    const PresetDoc glow = PlanetPresets::atmosphere(key);
    // A missing or empty glow gets no field. _reslot_halos leaves empty glows out of its keys as
    // well.
    if (!glow || glow->empty())
        return nullptr;
    const float scale = float(PlanetPresets::halo_scale(*glow));
    QQuick3DObject* shared = PlanetLook::atmosphere_of(*glow, scale, PlanetLook::light()->direction());
    // The glow's own material serves halos drawn once; instances take their place and size from
    // their transforms, so the map's groups draw a copy of it on the instanced vertex stage.
    QQuick3DObject* material = instanced_copy(shared);
    if (material)
        _halo_materials.append(material);
    return _halos->new_field(PlanetLook::halo_quad(), material);
}

// Copies a material by walking the source's meta-object and writing each writable property to a
// fresh HALO_MATERIAL. The values are read once, so a later change to the source does not reach
// the copy through here.
QQuick3DObject* MapScreen::instanced_copy(QQuick3DObject* material)
{
    if (!material)
        return nullptr;
    QQuick3DObject* copy = ShaderMaterials::material(HALO_MATERIAL);
    if (!copy)
        return nullptr;
    const QMetaObject* meta = material->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable() && qstrcmp(property.name(), "objectName") != 0)
            copy->setProperty(property.name(), property.read(material));
    }
    // Has to follow the loop, which would otherwise put the source's own vertexShader back over
    // this one.
    copy->setProperty("vertexShader", QUrl(QString::fromLatin1(HALO_INSTANCED_SHADER)));
    return copy;
}

QQuick3DObject* MapScreen::_rock_field(int key)
{
    return _rocks->new_shape_field(*_rock_shapes, key, BeltBody::shared()->rock_material());
}

// Resets the planet tables for the current layer. The x table and the id index are renewed before
// the reslot calls because those read them; with every x at NaN, _reslot_planets stages nothing
// here and the placing is left to place_planets.
void MapScreen::_build_planets()
{
    _built = true;
    _sky_follows();
    const int count = _layer ? int(_layer->planets.size()) : 0;
    _planet_x.fill(qQNaN(), count);
    _planet_index.clear();
    for (int i = 0; i < count; ++i) {
        // An empty slot in the layer gets no id but keeps its row, so row numbers stay equal to
        // positions in _layer->planets.
        if (_layer->planets[i])
            _planet_index.insert(_layer->planets[i]->id, i);
    }
    const int unscanned = rock_look(PlanetPresets::NO_RES);
    _rock_shapes->stand_in = unscanned == BeltFields::NO_FIELD ? BeltShapes::GENERIC : unscanned;
    _rock_shapes->variants = MINE_VARIANTS;
    if (_dressed)
        _want_shapes();
    _reslot_halos();
    _reslot_planets();
}

// Gives each planet the group of its ground's shape, or the generic sphere while that shape is not
// ready. _hand_over calls it again when pump() reports news, which is how a planet changes from
// sphere to shape.
void MapScreen::_reslot_planets()
{
    const int count = _layer ? int(_layer->planets.size()) : 0;
    QVector<int> keys(count, BeltShapes::GENERIC);
    for (int i = 0; i < count; ++i) {
        const Planet* planet = _layer->planets[i].get();
        const int key = planet ? _planet_shapes->key_of(planet->ground, 0) : BeltShapes::GENERIC;
        keys[i] = planet && planet->ground > 0 && _planet_shapes->ready_for(key) ? key : BeltShapes::GENERIC;
    }
    _grounds->slot_by(keys, [this] {
        if (!_built)
            return;
        const int n = std::min(_grounds->size(), _layer ? int(_layer->planets.size()) : 0);
        for (int i = 0; i < n; ++i) {
            const Planet* planet = _layer->planets[i].get();
            // The preset and type tints below are for generic spheres; a planet with a shape of
            // its own, or an empty slot, gets plain white.
            if (!planet || _grounds->key_at(i) != BeltShapes::GENERIC) {
                _grounds->set_color(i, WHITE);
                continue;
            }
            // Alpha 0 means the preset has no map colour, and the planet type decides instead. The
            // type is clamped to the table, so a type of 5 would read entry 2.
            const Rgba far = PlanetPresets::map_color(planet->ground);
            _grounds->set_color(i, far.a > 0.0f ? QVector4D(far.r, far.g, far.b, 1.0f)
                                                : _type_colors[std::clamp(int(planet->type), 0, 2)]);
        }
    });
    // Placed planets are staged again at the x they already have, since place_planets would skip
    // them while the focus stands still. Rows still at NaN wait for their first placement.
    for (int i = 0; i < _planet_x.size(); ++i) {
        if (!std::isnan(_planet_x[i]))
            _stage_planet(i, _planet_x[i]);
    }
}

void MapScreen::_reslot_halos()
{
    const int count = _layer ? int(_layer->planets.size()) : 0;
    QVector<int> keys(count, BeltFields::NO_FIELD);
    // Remembers for each halo id whether its glow has content, so planets sharing a halo cost one
    // lookup.
    QHash<int, bool> known;
    for (int i = 0; i < count; ++i) {
        const Planet* planet = _layer->planets[i].get();
        if (!planet || planet->halo == BeltFields::NO_FIELD)
            continue;
        auto it = known.find(planet->halo);
        if (it == known.end())
            it = known.insert(planet->halo, !PlanetPresets::atmosphere(planet->halo)->empty());
        if (*it)
            keys[i] = planet->halo;
    }
    _halos->slot_by(keys);
    // _stage_planet multiplies the planet's radius by this scale, so it is stored for each key
    // before any halo is staged with it.
    for (int key : _halos->keys()) {
        const PresetDoc glow = PlanetPresets::atmosphere(key);
        _halo_scale[key] = float(PlanetPresets::halo_scale(glow ? *glow : boost::json::object()));
    }
    _halo_fade();
}

// The rocks are placed inside _reslot_rocks. Planets need both resets: the infinite pass value
// gets place_planets past its focus check, and the NaN rows make it stage every planet it visits.
void MapScreen::_build_rocks()
{
    _reslot_rocks();
    _planet_x.fill(qQNaN());
    _planet_pass = INF;
    place_planets();
}

QVector4D MapScreen::_spin_of(const Mine& mine) const
{
    // The shader turns a rock by its speed times the run's seconds plus this phase; the phase is
    // set so that the turn agrees with the server clock, as every player sees the rock.
    QVector4D spin = PlanetLook::spin_data(mine.spin_seconds, mine.spin_lean, mine.spin_yaw, mine.id);
    if (mine.spin_seconds > 0.0 && _game) {
        const double speed = TWO_PI / mine.spin_seconds;
        const double turn = PlanetLook::turn_at(_game->now(), mine.spin_seconds, PlanetLook::phase_of(mine.id));
        // Solves turn = speed * run + phase for the phase. With a 10 second spin, 25 seconds run
        // and a wanted turn of 1.0, speed * run is 15.708; fmod(-14.708, TWO_PI) is -2.142, and
        // adding a full turn gives 4.141. fmod keeps the sign of its first argument, hence the
        // correction below.
        double phase = std::fmod(turn - speed * _run_seconds, TWO_PI);
        if (phase < 0.0)
            phase += TWO_PI;
        spin.setW(float(phase));
    }
    return spin;
}

// Rebuilds everything indexed by rock row: groups, placed x, the id index, the scanned list and
// the selection. It runs on a rebuild and again whenever pump() reports rock shapes.
void MapScreen::_reslot_rocks()
{
    // The detail is asked about rocks by row number, so it drops what it holds before the rows are
    // assigned anew.
    if (_rock_detail)
        _rock_detail->forget();
    const int count = _layer ? int(_layer->mines.size()) : 0;
    _rock_x.fill(qQNaN(), count);
    const int fallback = _rock_shapes->ready_for(_rock_shapes->stand_in_key()) ? _rock_shapes->stand_in_key() : BeltFields::NO_FIELD;
    QVector<int> keys(count, BeltFields::NO_FIELD);
    QHash<int, int> look_of_res;
    _scanned.clear();
    _rock_index.clear();
    bool wish_met = false;
    // The layer may hold a new object for the same mine, so the selection is looked up again by
    // id. A pending wish is tried when nothing is selected, and is cleared once met.
    if (_selected_mine && _layer) {
        const std::shared_ptr<Mine> same = _layer->mine(_selected_mine->id);
        // Not in this layer: the selection ends without a word, the wish stays.
        _selected_mine = same;
        if (same)
            _wanted_mine = -1;
    } else if (_wanted_mine >= 0 && _layer) {
        if (const std::shared_ptr<Mine> wanted = _layer->mine(_wanted_mine)) {
            _selected_mine = wanted;
            _wanted_mine = -1;
            wish_met = true;
        }
    }
    for (int i = 0; i < count; ++i) {
        const Mine* mine = _layer->mines[i].get();
        if (!mine)
            continue;
        _rock_index.insert(mine->id, i);
        const int res = mine->shown_res();
        auto it = look_of_res.find(res);
        if (it == look_of_res.end())
            it = look_of_res.insert(res, rock_look(res));
        const int look = *it;
        const int key = look == BeltFields::NO_FIELD ? BeltFields::NO_FIELD : _rock_shapes->key_of(look, mine->shape);
        keys[i] = key != BeltFields::NO_FIELD && _rock_shapes->ready_for(key) ? key : fallback;
        if (mine->known())
            _scanned.append(i);
    }
    _rocks->slot_by(keys, [this] {
        const int n = std::min(_rocks->size(), _layer ? int(_layer->mines.size()) : 0);
        for (int i = 0; i < n; ++i) {
            if (_rocks->key_at(i) == BeltFields::NO_FIELD || !_layer->mines[i])
                continue;
            _rocks->set_color(i, WHITE);
            _rocks->set_custom(i, _spin_of(*_layer->mines[i]));
        }
    });
    // Infinity differs from any finite focus, so the call below places the rocks even if the
    // camera has not moved.
    _rock_pass = INF;
    place_rocks();
    // Emitted last, so that listeners find the rows, groups and positions already rebuilt.
    if (wish_met)
        emit mine_selected(_selected_mine);
}

// Moves planets to the copy of x nearest the focus. If the map repeated every 1000 units, a planet
// at 10 with the focus at 990 would be staged at 1010. An unchanged focus x ends the pass at once,
// so a change in y or zoom alone costs nothing.
void MapScreen::place_planets()
{
    const double focus = _camera.focus().x();
    if (!_built || focus == _planet_pass)
        return;
    _planet_pass = focus;
    const int n = std::min(_grounds->size(), _layer ? int(_layer->planets.size()) : 0);
    for (int i = 0; i < n && i < _planet_x.size(); ++i) {
        const Planet* planet = _layer->planets[i].get();
        if (!planet)
            continue;
        const double wanted = _camera.near_x(planet->x);
        // A NaN placed x differs from every x: the body is staged on this pass.
        if (wanted != _planet_x[i]) {
            _planet_x[i] = wanted;
            _stage_planet(i, wanted);
        }
    }
    // Rocks keep a pass value of their own, so this returns at once if they were already placed
    // for this focus.
    place_rocks();
}

void MapScreen::place_rocks()
{
    const double focus = _camera.focus().x();
    if (focus == _rock_pass)
        return;
    _rock_pass = focus;
    // The smallest of the three lengths bounds the loop, so a row exists in the table, the layer
    // and the x list alike.
    const int n = std::min({_rocks->size(), _layer ? int(_layer->mines.size()) : 0, int(_rock_x.size())});
    for (int i = 0; i < n; ++i) {
        const Mine* mine = _layer->mines[i].get();
        // A rock without a field keeps its NaN x, which _refresh_detail later reads as not placed.
        if (!mine || _rocks->key_at(i) == BeltFields::NO_FIELD)
            continue;
        const double wanted = _camera.near_x(mine->x);
        if (wanted != _rock_x[i]) {
            _rock_x[i] = wanted;
            _stage_rock(i, wanted);
        }
    }
}

// Needs a layer and an index within its planets; callers check both. The map's y becomes the
// scene's z, with all bodies on the plane y = 0.
void MapScreen::_stage_planet(int index, double x)
{
    const Planet* planet = _layer->planets[index].get();
    if (!planet)
        return;
    const float radius = float(_layer->planet_radius(planet->size));
    const QVector3D at(float(x), 0.0f, float(planet->y));
    // A planet the detail draws keeps its halo; its far copy shrinks away.
    _grounds->set_transform(index, at, _detail && _detail->draws(planet->id) ? 0.0f : radius);
    const int halo = _halos->key_at(index);
    if (halo != BeltFields::NO_FIELD)
        _halos->set_transform(index, at, radius * _halo_scale.value(halo, 1.0f));
}

// A rock drawn by the detail is scaled to zero rather than removed, so the row numbering holds.
void MapScreen::_stage_rock(int index, double x)
{
    const Mine* mine = _layer->mines[index].get();
    if (!mine)
        return;
    const bool near = _rock_detail && _rock_detail->draws(index);
    _rocks->set_transform(index, QVector3D(float(x), 0.0f, float(mine->y)), near ? 0.0f : float(_layer->mine_radius(mine->level)));
}

// Order matters: finished shapes are regrouped first, then the detail changes which far copies are
// shrunk, and the tables are handed over last with both changes in them.
void MapScreen::_hand_over()
{
    if (_planet_shapes && _planet_shapes->pump())
        _reslot_planets();
    if (_rock_shapes && _rock_shapes->pump())
        _reslot_rocks();
    if (!_grounds)
        return;
    _refresh_detail();
    // What the renderer is handed follows the camera: a group draws every instance of its table,
    // in view or not, and at far zoom most of the window lies off the screen.
    const ViewBounds view = _culling ? ViewBounds::of(_camera) : ViewBounds();
    const std::array<double, 5> seen {_camera.focus().x(), _camera.focus().y(), _camera.zoom(),
        _camera.frame_size().width(), _camera.frame_size().height()};
    // An array holding NaN is unequal to any other, which is how set_culling forces moved to true.
    const bool moved = seen != _culled_for;
    _culled_for = seen;
    _grounds->hand_over(view, moved);
    _halos->hand_over(view, moved);
    _rocks->hand_over(view, moved);
}

// Both refresh calls return the bodies to stage again, which switches their far copies between
// full size and zero. Planets come back as ids and go through _planet_index; rocks come back as
// row numbers and are range-checked before use.
void MapScreen::_refresh_detail()
{
    if (!_built || !_detail || !_game)
        return;
    for (const int id : _detail->refresh(_layer.get(), _planet_x, _game->now())) {
        const auto it = _planet_index.constFind(id);
        if (it != _planet_index.cend() && *it < _planet_x.size() && !std::isnan(_planet_x[*it]))
            _stage_planet(*it, _planet_x[*it]);
    }
    if (!_rock_detail)
        return;
    const int mines = _layer ? int(_layer->mines.size()) : 0;
    for (const int k : _rock_detail->refresh(_layer.get(), _rock_x)) {
        if (k >= 0 && k < mines && k < _rocks->size() && k < _rock_x.size() && _rocks->key_at(k) != BeltFields::NO_FIELD
            && !std::isnan(_rock_x[k]))
            _stage_rock(k, _rock_x[k]);
    }
}

void MapScreen::set_culling(bool on)
{
    if (_culling == on)
        return;
    _culling = on;
    // Everything is handed over afresh at the next frame.
    _culled_for.fill(qQNaN());
    // The three families are also handed over right here with moved set, without waiting for the
    // frame.
    if (_grounds) {
        for (BeltFields* family : {_grounds.get(), _halos.get(), _rocks.get()})
            family->hand_over(_culling ? ViewBounds::of(_camera) : ViewBounds(), true);
    }
}
