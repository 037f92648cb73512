/*
 * Runs the belt map, turning game state and input into a camera view with bodies, rings, routes
 * and squads. Entering happens once: it builds the drawing helpers, listens to the game, makes the
 * first rebuild and then binds the overlay. A field change swaps in the newest layer and rebuilds
 * the bodies, while a frame step moves the camera first and places what depends on it afterwards.
 * Pointer events become gestures, which call back for camera changes and taps. The overlay is
 * reached by method name, so its parts are optional.
 */
#include "ui/map/map_screen.h"

#include "core/sfx_set.h"
#include "net/layer.h"
#include "planetgen/planet_presets.h"
#include "singletons/game.h"
#include "singletons/sfx.h"
#include "ui/looks/belt_body.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/belt_shapes.h"
#include "ui/looks/belt_sky.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/shader_materials.h"
#include "net/ship_class.h"
#include "ui/map/belt_asteroid_detail.h"
#include "ui/map/belt_borders.h"
#include "ui/map/belt_detail.h"
#include "ui/map/belt_picker.h"
#include "ui/map/belt_rings.h"
#include "ui/map/belt_routes.h"
#include "ui/map/march_fleet.h"
#include "ui/map/selection_ring.h"
#include "ui/map/send_panel.h"
#include "ui/map/map_stick.h"
#include "ui/map/camera_mount.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/ui_kit.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QQmlEngine>
#include <QQuick3DObject>
#include <QQuickWindow>
#include <QStyleHints>

#include <cmath>

static_assert(BeltShapes::GENERIC != BeltFields::NO_FIELD,
    "the fallback field's key collides with \"no field wanted\" — slotting would lose planets");
// The values must agree because selected_role hands its answer straight to the ring pool as a ring
// role, with no table in between.
static_assert(int(MapScreen::OWN) == SelectionRing::OWN && int(MapScreen::FOREIGN_ROLE) == SelectionRing::FOREIGN
    && int(MapScreen::NEUTRAL) == SelectionRing::NEUTRAL, "the map tells roles in the ring look's terms");
static_assert(MapScreen::MINE_VARIANTS == BeltShapes::ASTEROID_VARIANTS, "one variant count for the map's rocks");

namespace {
constexpr double TWO_PI = 6.283185307179586;
// A trackpad sends the wheel in small parts; one step of the wheel is this much of its angle.
constexpr int WHEEL_NOTCH = 120;
// The finger of the mouse among the touch points (whose ids start at 0).
constexpr int MOUSE_FINGER = -1;

// Turns a display colour into linear light and leaves alpha as it is. Dark channels take the
// straight part of the curve and the others the power part: 0.5 becomes ((0.5 + 0.055) / 1.055) to
// the power 2.4, about 0.214.
QVector4D linear(const QColor& c)
{
    const auto channel = [](double v) { return float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4)); };
    return QVector4D(channel(c.redF()), channel(c.greenF()), channel(c.blueF()), float(c.alphaF()));
}

// Compares the bare name only, so a yes says nothing about parameters or return type. A null
// target answers no, which lets callers pass the overlay without testing it first.
bool has_method(const QObject* target, const char* name)
{
    if (!target)
        return false;
    const QMetaObject* meta = target->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).name() == name)
            return true;
    }
    return false;
}

// Calls a test of the overlay by name; an overlay without it answers no.
template <typename T>
QReturnArgument<T> returning(T& out);
// Only bool and int are defined. Asking the overlay for another type compiles but does not link,
// so a new kind of test needs its own specialisation here, with the type's name spelled as Qt
// knows it.
template <>
QReturnArgument<bool> returning(bool& out)
{
    return QReturnArgument<bool>("bool", out);
}
template <>
QReturnArgument<int> returning(int& out)
{
    return QReturnArgument<int>("int", out);
}

// Searches from the last method to the first, so a method of the most derived class is found
// before an inherited one of the same name. The value in `out` counts only when this returns true,
// as a missing method or a refused call leaves it without an answer.
template <typename T>
bool ask_hud(QObject* hud, const char* test, QPointF point, T& out)
{
    if (!hud)
        return false;
    const QMetaObject* meta = hud->metaObject();
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        if (m.name() != test || m.parameterCount() != 1 || m.methodType() == QMetaMethod::Signal)
            continue;
        return m.invoke(hud, Qt::DirectConnection, returning(out), Q_ARG(QPointF, point));
    }
    return false;
}
}

MapScreen::MapScreen(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
    setFlag(ItemIsFocusScope, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    // The hooks are how the gestures act on the map: the first ends the following of a march,
    // which would otherwise pull the camera back on the next frame step, the second carries a
    // changed camera to the scene, and the third handles a tap.
    _gestures.set_hooks({
        [this] { _followed = -1; },
        [this] { apply_camera(); },
        [this](QPointF point, bool double_tap) { tap(point, double_tap); },
    });
    const Quivern::PlanetType types[3] = {Quivern::PlanetType::M, Quivern::PlanetType::S, Quivern::PlanetType::C};
    for (int t = 0; t < 3; ++t)
        _type_colors[t] = linear(UiKit::res_color(Quivern::favoured_res(types[t])));
}

MapScreen::~MapScreen()
{
    _leave();
}

void MapScreen::set_game(Game* game)
{
    if (_game == game)
        return;
    if (_game)
        disconnect(_game, nullptr, this, nullptr);
    _game = game;
    // An entered map switches games in place, keeping its helpers and its camera. A map that is
    // complete but had no game enters now, and one that is not complete yet only keeps the
    // pointer, for componentComplete to enter with.
    if (_entered && _game) {
        connect(_game, &Game::field_changed, this, &MapScreen::_rebuild, Qt::DirectConnection);
        _rebuild();
        apply_camera();
    } else if (isComponentComplete() && _game) {
        _enter();
    }
}

void MapScreen::set_belt(LayerSource layer, WindowSink watch)
{
    _layer_source = std::move(layer);
    _window_sink = std::move(watch);
    if (_entered)
        rebuild();
}

void MapScreen::rebuild()
{
    _rebuild();
}

// A source given through set_belt wins over the game's own layer. The answer is null when there is
// neither, so callers test it before use.
std::shared_ptr<const Layer> MapScreen::_drawn_layer() const
{
    if (_layer_source)
        return _layer_source();
    return _game ? _game->layer_ptr() : nullptr;
}

void MapScreen::componentComplete()
{
    QQuickItem::componentComplete();
    _view = LayoutNodes::find(this, QStringLiteral("Scene3D/Belt"));
    _hud = LayoutNodes::find_optional(this, QStringLiteral("HUD"));
    if (_view) {
        // The 3D nodes are no items: they are reached by name among the view's objects.
        const auto node = [this](const char* name) -> QObject* {
            QObject* found = _view->findChild<QObject*>(QString::fromLatin1(name));
            if (!found)
                qWarning("map: the layout has no Scene3D/Belt/%s", name);
            return found;
        };
        // A node that is not found stays null after its warning, and the code that follows has to
        // cope with that.
        _camera_node = node("Camera");
        _planets_root = qobject_cast<QQuick3DObject*>(node("Planets"));
        _sun = node("Sun");
        _environment = node("Environment");
        // _fit_view scales the view. Scaled about its centre, the default, the view would drift
        // away from this item's top left corner.
        _view->setTransformOrigin(QQuickItem::TopLeft);
    }
    // A game set before completion is kept; the shared instance is only the fallback.
    if (!_game)
        _game = Game::instance();
    if (_game)
        _enter();
}

// The order carries meaning. The helpers must exist before the first rebuild fills them, and the
// overlay is bound last so that it meets a map that already has its layer, camera and selection.
void MapScreen::_enter()
{
    if (_entered || !_game)
        return;
    _entered = true;
    // The engine has to be known before the nodes and materials below are made. One that is
    // already set is left in place.
    if (!ShaderMaterials::engine())
        PlanetLook::set_engine(qmlEngine(this));

    // 1. The sun, the camera, the three families and the sky.
    PlanetLook::light()->apply(_sun, _environment);
    _fit_view();
    _grounds = std::make_unique<BeltFields>(_planets_root, [this](int key) { return _ground_field(key); });
    _halos = std::make_unique<BeltFields>(_planets_root, [this](int key) { return _halo_field(key); });
    _rocks = std::make_unique<BeltFields>(_planets_root, [this](int key) { return _rock_field(key); });
    _planet_shapes = BeltShapes::for_planets();
    _rock_shapes = BeltShapes::for_asteroids();
    // A map that enters while hidden only starts the sky's bake here. The rest of the dressing
    // follows from itemChange when the map is first shown.
    if (isVisible())
        _dress();
    else
        BeltSky::shared()->bake_ahead();
    // 2. The body look owns the three body materials; the ring look's edits rebuild the rings.
    BeltBody* body = BeltBody::shared();
    body->set_sun_direction(PlanetLook::light()->direction());
    // 3. The ring pool, under the 3D scene's root.
    _rings = std::make_unique<BeltRings>(_planets_root ? _planets_root->parentItem() : nullptr, SelectionRing::shared(),
        &_camera);
    connect(SelectionRing::shared(), &SelectionRing::changed, this, [this] {
        if (_rings)
            _rings->invalidate();
    });
    // The route strips under a root of their own, drawn with one route material.
    if (QQuick3DObject* scene = _planets_root ? _planets_root->parentItem() : nullptr) {
        QQuick3DObject* root = ShaderMaterials::node("Node");
        QQuick3DObject* material = ShaderMaterials::material(ROUTE_MATERIAL);
        if (root) {
            // Both parents are needed: the object parent owns the node and deletes it with the
            // scene, while the parent item is what puts it into the 3D scene. The material below
            // is attached to this root in the same two ways.
            root->setObjectName(QStringLiteral("Routes"));
            root->setParent(scene);
            root->setParentItem(scene);
        }
        if (material && root) {
            material->setParent(root);
            material->setParentItem(root);
        }
        _routes = std::make_unique<BeltRoutes>(root, material, &_camera);
    }
    // The alliances' territory, beneath the rings and routes, drawn again as seats change.
    _borders = std::make_unique<BeltBorders>(_planets_root ? _planets_root->parentItem() : nullptr);
    connect(_game, &Game::alliance_changed, this, &MapScreen::_show_borders);
    // The squads of the fleets under way.
    _fleets = std::make_unique<MarchFleet>(_planets_root ? _planets_root->parentItem() : nullptr);
    // The near-body detail: generated planets under the node "Detail", finer asteroids among
    // the instanced ones.
    _detail = std::make_unique<BeltDetail>(&_camera, _planets_root ? _planets_root->parentItem() : nullptr);
    _rock_detail = std::make_unique<BeltAsteroidDetail>(_planets_root, &_camera, body->rock_material(), MINE_VARIANTS);
    // 4, 5. The first rebuild, then every later one as the game asks. The game is heard from
    // before the first rebuild: that rebuild's settle reports a window, which may cut the layer
    // again at once, and a screen not yet listening would keep drawing the older layer.
    connect(_game, &Game::field_changed, this, &MapScreen::_rebuild, Qt::DirectConnection);
    _rebuild();
    // 6. The camera.
    apply_camera();
    // 7. The overlay.
    if (_hud) {
        if (has_method(_hud, "bind"))
            QMetaObject::invokeMethod(_hud, "bind", Qt::DirectConnection, Q_ARG(QObject*, this));
        // The signals are looked up first because a connection by text to a signal that does not
        // exist fails with a runtime warning. A place request comes back to this map's own
        // focus_cell, while the other two are passed on outwards.
        const QMetaObject* meta = _hud->metaObject();
        if (meta->indexOfSignal("closed()") >= 0)
            connect(_hud, SIGNAL(closed()), this, SIGNAL(closed()));
        if (meta->indexOfSignal("report_requested(int)") >= 0)
            connect(_hud, SIGNAL(report_requested(int)), this, SIGNAL(report_requested(int)));
        if (meta->indexOfSignal("place_requested(int,int)") >= 0)
            connect(_hud, SIGNAL(place_requested(int,int)), this, SLOT(focus_cell(int,int)));
    }
}

// The sky and the body shapes wait for the map's first showing: the cloud bake and the shape
// builds are then off the start-up, whose first screen is the base.
void MapScreen::_dress()
{
    // Both _enter and every later showing call this, so the flag keeps the sky from being applied
    // a second time.
    if (_dressed || !_entered)
        return;
    _dressed = true;
    BeltSky::shared()->apply(_view);
    _sky_follows();
    if (_built)
        _want_shapes();
}

void MapScreen::_want_shapes()
{
    _planet_shapes->want_all();
    _rock_shapes->want_all();
    // The cloud decks of the near-planet detail find their noise loaded.
    PlanetLook::warm_weather();
}

// The frame callback holds a bare pointer to this map, so it is taken off the driver before the
// map goes. The builds are finished while the helpers they belong to are still alive.
void MapScreen::_leave()
{
    if (FrameDriver* driver = FrameDriver::instance())
        driver->remove(FrameDriver::MAP, this);
    _join_builds();
}

// Each helper is tested because this also runs for a map that was destroyed without ever entering,
// when none of them has been made.
void MapScreen::_join_builds()
{
    if (_planet_shapes)
        _planet_shapes->finish();
    if (_rock_shapes)
        _rock_shapes->finish();
    if (_rock_detail)
        _rock_detail->finish();
    if (_detail)
        _detail->finish();
}

void MapScreen::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // 8. Shown (again): the sky follows the focus at once; the next frame step does the rest.
    if (change == ItemVisibleHasChanged && value.boolValue && _entered) {
        _dress();
        _sky_follows();
    }
    // Another scene can bring another scale, so the view is fitted again even though the item's
    // own size has not changed.
    if (change == ItemSceneChange && _entered) {
        _fit_view();
        // Out of every window: no build outlives the scene it was meant for.
        if (!value.window)
            _join_builds();
    }
}

void MapScreen::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry)
{
    QQuickItem::geometryChange(new_geometry, old_geometry);
    // Before entering there is nothing to fit, since _enter does it by itself.
    if (_entered)
        _fit_view();
}

// ---- life of the layer ----

void MapScreen::_rebuild()
{
    // A camera apply inside a rebuild (the first settle) can make the game rebuild the layer
    // again at once; that rebuild waits for the running one to end, then runs on the newest layer.
    if (_rebuilding) {
        _rebuild_owed = true;
        return;
    }
    _rebuilding = true;
    do {
        _rebuild_owed = false;
        _rebuild_once();
    } while (_rebuild_owed);
    _rebuilding = false;
}

// Takes one layer and keeps it for the bodies, rings and routes until the next rebuild. The part
// after the _settled test runs to its end once, on the first rebuild that finds a home planet.
// Until then each rebuild tries again, and afterwards rebuilds leave focus and selection where the
// player has put them.
void MapScreen::_rebuild_once()
{
    if (!_game)
        return;
    ++_rebuilds;
    _layer = _drawn_layer();
    _camera.set_layer(_layer);
    _build_planets();
    _build_rocks();
    _show_borders();
    if (_settled)
        return;
    const std::shared_ptr<Planet> home = _game->home_planet();
    if (!home)
        return;
    _settled = true;
    // Unwrapped, a home far outside the board would put the camera where no body is drawn.
    _camera.set_focus(QPointF(_layer ? _layer->wrap_x(home->x) : home->x, home->y));
    // The home is set directly and not through select, which would play the selection sound as the
    // map opens.
    _selected = home;
    apply_camera();
    emit planet_selected(home);
}

// Pushes the camera's state to everything that depends on it. The view is fitted first because the
// window report uses the frame size. The report comes before the pose because it can make the game
// replace the layer at once, and the pose should then be worked out on the new one.
void MapScreen::apply_camera()
{
    _fit_view();
    _report_window();
    _camera.apply();
    CameraMount::place(_camera_node, _camera.pose());
    if (_borders && _camera.layer())
        _borders->follow(_camera.focus().x(), _camera.layer()->height);
    _sky_follows();
    _halo_fade();
}

// Tells the source of the layer which sectors are in view, as a centre and a count. With sectors
// 100 wide, a focus wrapped to 740 gives centre 7, and a span of 950 gives 10 sectors, unless
// SLICE_MIN_SECTORS is larger.
void MapScreen::_report_window()
{
    const std::shared_ptr<const Layer> layer = _drawn_layer();
    if (!layer || layer->sector_size <= 0.0 || layer->width <= 0.0)
        return;
    const double across = _camera.frame_size().width() * _camera.world_per_pixel() * SLICE_SPREAD;
    const int centre = int(std::lround(layer->wrap_x(_camera.focus().x()) / layer->sector_size));
    // The count is capped before it becomes an int, because converting a double outside the range
    // of int is undefined. A count that is not finite falls back to the minimum.
    const double sectors = std::ceil(across / layer->sector_size);
    const int width = std::isfinite(sectors) ? std::max(int(std::min(sectors, 1e9)), SLICE_MIN_SECTORS) : SLICE_MIN_SECTORS;
    if (_window_sink)
        _window_sink(centre, width);
    else if (_game)
        _game->watch(centre, width);
}

void MapScreen::_fit_view()
{
    if (!_view)
        return;
    // The shell scales its screens from the base size; the view undoes that scale so that it
    // draws one texel per window pixel.
    const QPointF origin = mapToScene(QPointF(0, 0));
    // The scale is read off by mapping a step of one unit into the scene. At 1.5 an item 800 wide
    // gets a view of 1200 pixels drawn at a scale of 1/1.5, which covers 800 units again. A zero
    // or non-finite scale, possible before the item is laid out, counts as 1.
    const double scale = mapToScene(QPointF(1, 0)).x() - origin.x();
    const double s = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
    const QSizeF pixels(std::round(width() * s), std::round(height() * s));
    if (_view->size() != pixels)
        _view->setSize(pixels);
    if (!qFuzzyCompare(_view->scale(), 1.0 / s))
        _view->setScale(1.0 / s);
    // This runs on every frame, so sizes and scale are passed on only when they differ.
    if (_camera.frame_size() != pixels)
        _camera.set_frame_size(pixels);
}

// The camera and the gestures count in the view's own pixels, not in item units: with a shell
// scale of 1.5, a pointer at local x 100 is at view x 150. Points must pass through here before
// they reach either.
QPointF MapScreen::view_point(QPointF local) const
{
    return _view ? _view->mapFromItem(this, local) : local;
}

void MapScreen::_sky_follows()
{
    const double width = _camera.layer() ? _camera.layer()->width : 0.0;
    // With no layer, or one without a usable width, there is no wrap length to give, and the sky
    // stays where it was.
    if (!std::isfinite(width) || width <= 0.0)
        return;
    BeltSky::shared()->follow(QVector2D(float(_camera.focus().x()), float(_camera.focus().y())), width);
}

// The fade follows the zoom and goes to two places: the shared look and the halo materials this
// map keeps. Those are guarded pointers, so one that has been deleted reads as null and is
// skipped.
void MapScreen::_halo_fade()
{
    const float fade = BeltBody::shared()->halo_fade(float(_camera.zoom()));
    PlanetLook::push_halo_fade(fade);
    // A halo faded to nothing still costs its pixels: the family is not drawn at all then.
    if (_halos)
        _halos->set_shown(fade > 0.0f);
    for (const QPointer<QQuick3DObject>& material : _halo_materials) {
        if (material)
            material->setProperty("halo_fade", fade);
    }
}

// ---- alliance territory ----

void MapScreen::_show_borders()
{
    if (!_borders || !_game)
        return;
    // Zero stands for having no alliance, so a player who left one does not pass on its old id.
    const qint64 mine = _game->alliance().joined ? _game->alliance().id : 0;
    _borders->show(_game->alliance_seats(), mine, _layer.get());
}

// ---- frame ----

Game* MapScreen::game() const
{
    return _game;
}

void MapScreen::set_processing(bool on)
{
    // frame_step reads this flag before it asks the window for another frame, so a map that has
    // been left stops driving redraws.
    _processing = on;
    if (on) {
        // The map's keys reach it while it is shown.
        setFocus(true);
    } else {
        // Keys held when the map is left are let go.
        set_actions(0.0, 0.0, 0.0, 0.0);
    }
    FrameDriver* driver = FrameDriver::instance();
    if (driver) {
        if (on)
            driver->add(FrameDriver::MAP, this, [this](double delta) { frame_step(delta); });
        else
            driver->remove(FrameDriver::MAP, this);
    }
    // The overlay runs right after the map's step, while the map runs.
    if (has_method(_hud, "set_processing"))
        QMetaObject::invokeMethod(_hud, "set_processing", Qt::DirectConnection, Q_ARG(bool, on));
}

void MapScreen::frame_step(double delta)
{
    // The step is added to a running total, so a single NaN would spoil the clock for good, and a
    // negative one would run the animation backwards.
    if (!_entered || !std::isfinite(delta) || delta < 0.0)
        return;
    _fit_view();
    _run_seconds += delta;
    PlanetLook::push_time(float(_run_seconds));
    BeltSky::shared()->set_time(_run_seconds);

    _gestures.stick(stick_vector(), delta);
    // A glide waits while a finger drags, so that the two do not move the camera against each
    // other.
    if (!_gestures.dragging() && _camera.glide(delta))
        apply_camera();
    if (_followed >= 0 && _game) {
        std::shared_ptr<Mission> followed;
        for (const std::shared_ptr<Mission>& m : _game->empire().missions) {
            if (m && m->id == _followed)
                followed = m;
        }
        // A march that has left the list ends the following. Otherwise the camera is aimed at its
        // newest point with the zoom unchanged, and the flight step below does the moving. A point
        // that is not finite only skips the aim, so the following resumes once the march can be
        // placed again.
        if (!followed) {
            _followed = -1;
        } else {
            const QPointF point = mission_point(*followed, _game->now());
            if (std::isfinite(point.x()) && std::isfinite(point.y()))
                _camera.aim(point, _camera.zoom());
        }
    }
    if (_camera.fly(delta))
        apply_camera();
    // Read after all camera movement of this step, so that the rings, routes and squads below are
    // sized for the zoom that will be drawn. Read earlier, they would lag one frame behind during
    // a zoom.
    _wpp = _camera.world_per_pixel();
    place_planets();
    _hand_over();
    _put_rings();
    _put_routes();
    _put_squads();
    // Asking for the next frame from within this one keeps the map animating even when nothing
    // else in the window changes.
    if (_processing && window())
        window()->update();
}

// ---- rings ----

double MapScreen::ring_edge_x(QPointF belt_point, double body_radius) const
{
    return _rings ? _rings->edge_x(belt_point, body_radius) : belt_point.x();
}

// An asteroid's id leads to its index, and the index to the field that draws it. NO_FIELD means
// that no field draws it now, and a ring would then stand around empty space.
bool MapScreen::_rock_drawn(int mine_id) const
{
    const auto it = _rock_index.constFind(mine_id);
    return it != _rock_index.cend() && _rocks && _rocks->key_at(*it) != BeltFields::NO_FIELD;
}

void MapScreen::_put_rings()
{
    // The rings are put anew on each frame between open and close. Without a layer the pair still
    // runs, with nothing in between, so that the pool learns that no ring is wanted.
    if (!_rings || !_game)
        return;
    if (QQuick3DObject* material = _rings->material())
        material->setProperty("time", _run_seconds);
    _rings->open(_wpp);
    const Layer* layer = _layer.get();
    if (!layer) {
        _rings->close();
        return;
    }
    // Without a selected asteroid, the selected planet (when drawn) carries the selection ring.
    const std::shared_ptr<Planet> ringed = !_selected_mine && _selected ? layer->planet(_selected->id) : nullptr;
    const auto quiet = [this](double x, double y) { return _camera.is_visible_point(QPointF(x, y)); };
    // The three passes that follow, over own planets, scouted planets and scanned asteroids, all
    // skip the selected body, which gets its full ring at the end and so never carries two.
    for (const std::shared_ptr<Planet>& own : occupied_planets()) {
        if (!own || (ringed && ringed->id == own->id) || !quiet(own->x, own->y))
            continue;
        _rings->put({own->x, own->y}, layer->planet_radius(own->size), SelectionRing::OWN, SelectionRing::THIN);
    }
    const PlanetReport::ByPlanet& scouted = _game->scouted_rocks();
    for (auto it = scouted.cbegin(); it != scouted.cend(); ++it) {
        const std::shared_ptr<Planet> planet = layer->planet(it.key());
        if (!planet || (ringed && ringed->id == planet->id) || it.value().isEmpty())
            continue;
        const std::shared_ptr<PlanetReport> newest = _game->report_of(planet->id);
        // A planet with an own base had its ring in the first pass, even if an older report of it
        // is still at hand.
        if (!newest || base_of(planet.get()) >= 0 || !quiet(planet->x, planet->y))
            continue;
        _rings->put({planet->x, planet->y}, layer->planet_radius(planet->size),
            newest->held() ? SelectionRing::FOREIGN : SelectionRing::NEUTRAL, SelectionRing::THIN);
    }
    for (int index : _scanned) {
        if (index < 0 || index >= layer->mines.size() || !layer->mines[index] || _rocks->key_at(index) == BeltFields::NO_FIELD)
            continue;
        const Mine& mine = *layer->mines[index];
        if ((_selected_mine && _selected_mine->id == mine.id) || !quiet(mine.x, mine.y))
            continue;
        _rings->put({mine.x, mine.y}, layer->mine_radius(mine.level), SelectionRing::NEUTRAL, SelectionRing::HAIR);
    }
    if (_selected_mine) {
        if (_rock_drawn(_selected_mine->id)) {
            _rings->put({_selected_mine->x, _selected_mine->y}, layer->mine_radius(_selected_mine->level),
                SelectionRing::NEUTRAL, SelectionRing::FULL);
        }
    } else if (ringed) {
        _rings->put({ringed->x, ringed->y}, layer->planet_radius(ringed->size), selected_role(), SelectionRing::FULL);
    }
    _rings->close();
}

// ---- selection ----

void MapScreen::select(const std::shared_ptr<Planet>& planet)
{
    // Worked out before the fields are overwritten. The signal goes out in any case, so choosing
    // the same planet again still refreshes the listeners, but the sound plays only for a real
    // change, which includes coming back from an asteroid.
    const bool moved = planet && (_selected_mine || !_selected || _selected->id != planet->id);
    _selected = planet;
    _selected_mine.reset();
    _wanted_mine = -1;
    emit planet_selected(planet);
    if (moved) {
        if (Sfx* sfx = Sfx::instance())
            sfx->play(SfxSet::SELECT);
    }
}

void MapScreen::deselect()
{
    if (!_selected && !_selected_mine)
        return;
    _selected.reset();
    _selected_mine.reset();
    _wanted_mine = -1;
    emit planet_selected(nullptr);
}

void MapScreen::select_mine(const std::shared_ptr<Mine>& mine)
{
    // The selected planet is not cleared here. The asteroid takes precedence because the ring and
    // role code test _selected_mine first.
    const bool same = mine && _selected_mine && _selected_mine->id == mine->id;
    _selected_mine = mine;
    _wanted_mine = -1;
    emit mine_selected(mine);
    if (!same) {
        if (Sfx* sfx = Sfx::instance())
            sfx->play(SfxSet::SELECT);
    }
}

void MapScreen::focus_cell(int cx, int cy)
{
    if (!_game)
        return;
    const BeltCache::Body body = _game->object_at(cx, cy);
    // A cell that reports both an asteroid and a planet counts as the planet. An empty cell
    // changes neither the selection nor the camera.
    if (body.mine && !body.planet) {
        const std::shared_ptr<Mine> mine = body.mine;
        select_mine(mine);
        // This has to follow select_mine, which resets the wanted id to -1.
        _wanted_mine = mine->id;
        fly_to(mine->x, mine->y, BeltCamera::ZOOM_MIN);
    } else if (body.planet) {
        const std::shared_ptr<Planet> planet = body.planet;
        select(planet);
        fly_to(planet->x, planet->y, BeltCamera::ZOOM_MIN);
    }
}

void MapScreen::compose(int ask)
{
    if (has_method(_hud, "compose"))
        QMetaObject::invokeMethod(_hud, "compose", Qt::DirectConnection, Q_ARG(int, ask));
}

bool MapScreen::can_compose(int ask)
{
    // The overlay's send panel answers once it is there; until then the map's own rule.
    bool can = false;
    // The answer starts as no, so a call that cannot be made also reads as no.
    if (has_method(_hud, "can_compose")) {
        QMetaObject::invokeMethod(_hud, "can_compose", Qt::DirectConnection, Q_RETURN_ARG(bool, can), Q_ARG(int, ask));
        return can;
    }
    return could_send(ask);
}

// One base able to fly is enough. An unknown ask, a missing game or no free fleet answers no
// before any base is looked at.
bool MapScreen::could_send(int ask) const
{
    const SendPanel::AskRow* row = SendPanel::ask_row(ask);
    if (!_game || !row || _game->fleets_free() <= 0)
        return false;
    for (const std::shared_ptr<BaseState>& base : _game->empire().bases) {
        if (base && SendPanel::base_can_fly(*_game, *base, *row))
            return true;
    }
    return false;
}

void MapScreen::set_actions(double left, double right, double up, double down)
{
    _actions[0] = left;
    _actions[1] = right;
    _actions[2] = up;
    _actions[3] = down;
}

QPointF MapScreen::stick_vector() const
{
    return MapStick::vector(_actions[0], _actions[1], _actions[2], _actions[3]);
}

bool MapScreen::_key(QKeyEvent* event, bool down)
{
    int action = -1;
    switch (event->key()) {
    case Qt::Key_Left: case Qt::Key_A: action = 0; break;
    case Qt::Key_Right: case Qt::Key_D: action = 1; break;
    case Qt::Key_Up: case Qt::Key_W: action = 2; break;
    case Qt::Key_Down: case Qt::Key_S: action = 3; break;
    default: return false;
    }
    // Repeats of a held key leave the state alone, since some systems send them as pairs of
    // release and press, which would make the stick flicker. They still count as handled, so they
    // do not travel on to other items.
    if (!event->isAutoRepeat())
        _actions[action] = down ? 1.0 : 0.0;
    return true;
}

void MapScreen::keyPressEvent(QKeyEvent* event)
{
    // "ui_cancel" is the overlay's (it closes the wide map); what it leaves goes on.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        bool taken = false;
        if (has_method(_hud, "cancel"))
            QMetaObject::invokeMethod(_hud, "cancel", Qt::DirectConnection, Q_RETURN_ARG(bool, taken));
        if (taken) {
            event->accept();
            return;
        }
        QQuickItem::keyPressEvent(event);
        return;
    }
    if (_key(event, true))
        event->accept();
    else
        QQuickItem::keyPressEvent(event);
}

void MapScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (_key(event, false))
        event->accept();
    else
        QQuickItem::keyReleaseEvent(event);
}

// Forgets everything that is half done, including a part step of the wheel. With the finger list
// empty, later moves of a finger that is still down find no entry in _move and do nothing.
void MapScreen::stop_motion()
{
    _followed = -1;
    _first_pick.reset();
    _gestures.stop();
    _fingers.clear();
    _wheel_rest = 0;
}

// Only starts a flight, which frame_step then carries out; focus_on below jumps and applies the
// camera at once. Both end the following of a march.
void MapScreen::fly_to(double x, double y, double zoom)
{
    _followed = -1;
    _camera.fly_to(x, y, std::clamp(zoom, BeltCamera::ZOOM_MIN, BeltCamera::ZOOM_MAX));
}

void MapScreen::focus_on(double x, double y)
{
    _followed = -1;
    _camera.focus_on(x, y);
    apply_camera();
}

int MapScreen::role_of(Owner owner)
{
    return owner == MINE ? OWN : owner == FOREIGN ? FOREIGN_ROLE : NEUTRAL;
}

int MapScreen::selected_role() const
{
    if (_selected_mine || !_selected)
        return NEUTRAL;
    return role_of(planet_owner(_selected.get()));
}

// The result is an index into the empire's bases, the number that select_base takes, and not a
// planet id. -1 means that the planet carries no own base.
int MapScreen::base_of(const Planet* planet) const
{
    if (!planet || !_game)
        return -1;
    const auto& bases = _game->empire().bases;
    for (int i = 0; i < bases.size(); ++i) {
        if (bases[i] && bases[i]->planet_id == planet->id)
            return i;
    }
    return -1;
}

MapScreen::Owner MapScreen::planet_owner(const Planet* planet) const
{
    if (!planet || !_game)
        return NONE;
    // An own base is tested before the report, so an old report that names another holder cannot
    // turn the player's planet foreign.
    if (base_of(planet) >= 0)
        return MINE;
    const std::shared_ptr<PlanetReport> report = _game->report_of(planet->id);
    return report && report->held() ? FOREIGN : NONE;
}

const QVector<std::shared_ptr<Planet>>& MapScreen::named_planets() const
{
    return _detail && !_named_fixed ? _detail->labelled() : _named;
}

// The entries line up with the empire's bases: entry 2 belongs to base 2 and is null when that
// base is null or its planet is not in the layer. The list is a member that the next call refills,
// so callers must not keep the reference.
const QVector<std::shared_ptr<Planet>>& MapScreen::occupied_planets()
{
    _occupied.clear();
    const std::shared_ptr<const Layer> layer = _drawn_layer();
    if (_game && layer) {
        for (const std::shared_ptr<BaseState>& base : _game->empire().bases)
            _occupied.append(base ? layer->planet(base->planet_id) : nullptr);
    }
    return _occupied;
}

const QVector<std::shared_ptr<Planet>>& MapScreen::held_planets()
{
    _held.clear();
    if (_game) {
        for (const std::shared_ptr<Planet>& planet : _game->held_planets()) {
            if (planet && planet_owner(planet.get()) == FOREIGN)
                _held.append(planet);
        }
    }
    return _held;
}

std::optional<std::pair<QPointF, QPointF>> MapScreen::route_of(const Mission& mission) const
{
    return _route_in(_drawn_layer(), mission);
}

// Finds the two ends of a mission's route and remembers them per mission, because routes, squads
// and the camera ask for them on every frame. The memories are valid for one layer only and are
// dropped when another is drawn.
std::optional<std::pair<QPointF, QPointF>> MapScreen::_route_in(const std::shared_ptr<const Layer>& drawn, const Mission& mission) const
{
    if (!_game || !drawn)
        return std::nullopt;
    const Layer& layer = *drawn;
    const std::shared_ptr<BaseState> base = _game->base(mission.base_index);
    if (!base)
        return std::nullopt;
    // Held, so that another layer made where this one was is never taken for it.
    if (_route_layer != drawn) {
        _route_layer = drawn;
        _route_memos.clear();
    }
    const bool to_planet = mission.bound_for_planet();
    const int target_id = to_planet ? mission.planet_id : mission.mine_id;
    auto memo = _route_memos.find(mission.id);
    // The whole key has to match. A mission that went from planet 3 to planet 12 and is now bound
    // for asteroid 12 has the same two ids, but `to_planet` differs, so the route is worked out
    // afresh.
    if (memo != _route_memos.end() && memo->home_id == base->planet_id && memo->to_planet == to_planet && memo->target_id == target_id)
        return memo->route;
    // The memory is written without a route before the bodies are looked up. The early returns
    // below thus leave "no route" remembered, and a missing body is not searched for again until
    // the key or the layer changes.
    if (memo == _route_memos.end())
        memo = _route_memos.insert(mission.id, {});
    *memo = RouteMemo {base->planet_id, to_planet, target_id, std::nullopt};
    const std::shared_ptr<Planet> home = layer.planet(base->planet_id);
    if (!home)
        return std::nullopt;
    QPointF target;
    double target_radius = 0.0;
    if (to_planet) {
        const std::shared_ptr<Planet> planet = layer.planet(mission.planet_id);
        if (!planet)
            return std::nullopt;
        target = QPointF(planet->x, planet->y);
        target_radius = layer.planet_radius(planet->size);
    } else {
        const std::shared_ptr<Mine> mine = layer.mine(mission.mine_id);
        if (!mine)
            return std::nullopt;
        target = QPointF(mine->x, mine->y);
        target_radius = layer.mine_radius(mine->level);
    }
    memo->route = BeltRoutes::surfaces(QPointF(home->x, home->y), target, layer.planet_radius(home->size), target_radius, layer);
    return memo->route;
}

// Answers NaN on both axes when the mission has no route, so callers test for finite values before
// using the point.
QPointF MapScreen::mission_point(const Mission& mission, double time) const
{
    const std::shared_ptr<const Layer> drawn = _drawn_layer();
    // The squads of this frame stand where the same question was answered already.
    if (time == _squad_time && drawn && drawn == _squad_layer) {
        // The id alone is not enough: a mission object that was replaced under the same id is
        // worked out anew. The stored entry keeps its mission alive, so its address cannot pass to
        // another one meanwhile.
        const auto placed = _squad_at.constFind(mission.id);
        if (placed != _squad_at.cend() && placed->mission.get() == &mission)
            return placed->at;
    }
    const std::optional<std::pair<QPointF, QPointF>> route = _route_in(drawn, mission);
    if (!route || !drawn)
        return QPointF(qQNaN(), qQNaN());
    const QVector2D at = mission.point_at(time, QVector2D(float(route->first.x()), float(route->first.y())),
        QVector2D(float(route->second.x()), float(route->second.y())), *drawn);
    return QPointF(at.x(), at.y());
}

double MapScreen::fleet_squad_pixels(const Mission& mission) const
{
    // The badge stands above the squad as the camera, pitched 55° down, sees its height.
    if (!_fleets || !(_wpp > 0.0))
        return 0.0;
    return _fleets->rise_of(mission.id) * std::sin(55.0 * M_PI / 180.0) / _wpp;
}

void MapScreen::_put_squads()
{
    if (!_fleets || !_game)
        return;
    _fleets->begin();
    const double time = _game->now();
    const Layer* layer = _layer.get();
    // Emptied before the new time and layer are noted, so that mission_point finds no entry for
    // the squads below and computes them. Whoever asks later for the same time and layer gets the
    // point stored here.
    _squad_at.clear();
    _squad_layer = _drawn_layer();
    _squad_time = time;
    for (const std::shared_ptr<Mission>& m : _game->empire().missions) {
        const std::optional<std::pair<QPointF, QPointF>> route = m && layer ? route_of(*m) : std::nullopt;
        if (!route)
            continue;
        const QPointF at = mission_point(*m, time);
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()))
            continue;
        _squad_at.insert(m->id, {m, at});
        // The heading comes from the ends of the route, so it does not waver as the squad moves.
        // Belt y lies along the scene's z, which is why the angle is negated: dx 0 and dy 5 give
        // minus a quarter turn, and the way home adds half a turn.
        const double dx = layer->delta_x(route->first.x(), route->second.x());
        const double dy = route->second.y() - route->first.y();
        // The squad's front points along its travel: towards home while it flies home.
        double heading = -std::atan2(dy, dx);
        if (m->facing_home(time))
            heading += M_PI;
        const QVector3D point(float(_camera.near_x(at.x())), 0.0f, float(at.y()));
        _fleets->add(*m, point, heading, UiKit::march_color(int(m->march_kind(time))), time);
    }
    _fleets->finish();
}

// Slot i belongs to mission i. A mission without a route hides its slot instead of being left out,
// which would shift the strips after it onto the wrong missions.
void MapScreen::_put_routes()
{
    if (!_routes || !_game)
        return;
    const QVector<std::shared_ptr<Mission>>& missions = _game->empire().missions;
    _routes->open(int(missions.size()), _wpp);
    const double time = _game->now();
    const Layer* layer = _layer.get();
    for (int i = 0; i < missions.size(); ++i) {
        const std::optional<std::pair<QPointF, QPointF>> route =
            missions[i] && layer ? route_of(*missions[i]) : std::nullopt;
        if (!route) {
            _routes->hide(i);
            continue;
        }
        const double dx = layer->delta_x(route->first.x(), route->second.x());
        const double dy = route->second.y() - route->first.y();
        _routes->put(i, route->first, dx, dy, UiKit::march_color(int(missions[i]->march_kind(time))));
    }
}

void MapScreen::go_to_march(int mission_id)
{
    if (!_game)
        return;
    std::shared_ptr<Mission> mission;
    for (const std::shared_ptr<Mission>& m : _game->empire().missions) {
        if (m && m->id == mission_id)
            mission = m;
    }
    if (!mission)
        return;
    // When the march can be placed, marking it as followed is enough, as the next frame step aims
    // the camera at it. Otherwise the camera jumps to the body at the mission's place, and a
    // negative x means there is no such place.
    const QPointF point = mission_point(*mission, _game->now());
    if (std::isfinite(point.x()) && std::isfinite(point.y())) {
        _followed = mission_id;
        return;
    }
    if (mission->place.x() < 0)
        return;
    const BeltCache::Body body = _game->object_at(mission->place.x(), mission->place.y());
    if (body.planet)
        focus_on(body.planet->x, body.planet->y);
    else if (body.mine)
        focus_on(body.mine->x, body.mine->y);
    else
        return;
    // Set after focus_on, which clears it. The camera then picks the march up as soon as its point
    // is known.
    _followed = mission_id;
}

// ---- taps ----

bool MapScreen::_hud_bool(const char* test, QPointF point) const
{
    bool out = false;
    return ask_hud(_hud, test, point, out) && out;
}

// Folds a missing overlay, a missing test and a failed call into -1, which callers read as nothing
// hit, since real answers start at 0.
int MapScreen::_hud_int(const char* test, QPointF point) const
{
    int out = -1;
    return ask_hud(_hud, test, point, out) ? out : -1;
}

// Offers the tap to the overlay first, in a fixed order: the info card, a single march, the area
// of the marches, a base plate. The first that claims it ends the tap, and only an unclaimed one
// reaches the belt.
void MapScreen::tap(QPointF view_point, bool double_tap)
{
    // The overlay's tests take points of the screen's own coordinates.
    const QPointF local = _view ? _view->mapToItem(this, view_point) : view_point;
    if (has_method(_hud, "close_wide"))
        QMetaObject::invokeMethod(_hud, "close_wide", Qt::DirectConnection);
    _followed = -1;
    if (_hud_bool("info_at", local))
        return;
    const int march = _hud_int("march_at", local);
    if (march >= 0) {
        go_to_march(march);
        return;
    }
    if (_hud_bool("marches_at", local))
        return;
    const int plate = _hud_int("base_plate_at", local);
    if (plate >= 0 && _game) {
        _game->select_base(plate);
        emit base_requested();
        return;
    }
    // The first tap already set the camera flying, so the same screen point may lie over another
    // body by the second. A double tap therefore reuses the first tap's pick. Taking it out here
    // also clears it, so it serves once.
    const std::optional<BeltPick> first = std::exchange(_first_pick, std::nullopt);
    const std::optional<QPointF> point = _camera.belt_point_at(view_point);
    const std::shared_ptr<const Layer> layer = _drawn_layer();
    // A tap that meets no point of the belt ends here, unless it is a double tap with a remembered
    // pick, which needs no point of its own.
    if (!_game || !layer || (!point && !(double_tap && first)))
        return;
    // The reach is given in pixels and turned into belt units, so bodies are as easy to hit at
    // every zoom: 20 pixels at 0.5 units each would reach 10 units.
    const BeltPick pick = double_tap && first ? *first : BeltPicker::at(*layer, *point, PICK_PIXELS * _camera.world_per_pixel());
    if (!double_tap)
        _first_pick = pick;
    if (pick.mine) {
        select_mine(pick.mine);
        fly_to(pick.mine->x, pick.mine->y, _camera.zoom());
        return;
    }
    if (pick.planet) {
        select(pick.planet);
        fly_to(pick.planet->x, pick.planet->y, _camera.zoom());
        const int base = base_of(pick.planet.get());
        // The first tap only selects and flies there; the second one on an own planet also opens
        // its base.
        if (double_tap && base >= 0) {
            _game->select_base(base);
            emit base_requested();
        }
        return;
    }
    deselect();
}

// ---- pointer input ----

void MapScreen::_press(int finger, QPointF local, qint64 msec, bool double_tap)
{
    const QPointF at = view_point(local);
    // An entry left from an earlier press of the same finger goes first, so that each id stands in
    // the list once.
    _fingers.removeIf([finger](const Finger& f) { return f.id == finger; });
    _fingers.append({finger, at, msec, {}});
    _gestures.press(finger, at, double_tap);
}

void MapScreen::_move(int finger, QPointF local, qint64 msec)
{
    // A finger without a press on record is ignored, which covers moves that arrive after
    // stop_motion.
    for (Finger& f : _fingers) {
        if (f.id != finger)
            continue;
        const QPointF at = view_point(local);
        const QPointF relative = at - f.at;
        // Speed is in view pixels per second: 30 pixels in 10 ms make 3000. Two events with the
        // same time stamp keep the last speed and avoid a division by zero.
        const double seconds = double(msec - f.msec) / 1000.0;
        if (seconds > 0.0)
            f.velocity = relative / seconds;
        f.at = at;
        f.msec = msec;
        _gestures.drag(finger, at, relative, f.velocity);
        return;
    }
}

void MapScreen::_release(int finger, QPointF local, qint64 msec)
{
    // A gesture that ends as a fling is no first tap for a double tap to lean on.
    if (_gestures.touch_count() == 1 && _gestures.dragged())
        _first_pick.reset();
    // Counts how long the finger lay still before lifting: last moved at 1000 ms and released at
    // 1150 ms gives 0.15 s. The gestures get it along with the release, as the last speed alone
    // would not show the pause.
    double rested = 0.0;
    for (const Finger& f : _fingers) {
        if (f.id == finger && msec > f.msec)
            rested = double(msec - f.msec) / 1000.0;
    }
    _fingers.removeIf([finger](const Finger& f) { return f.id == finger; });
    _gestures.release(finger, view_point(local), rested);
}

void MapScreen::mousePressEvent(QMouseEvent* event)
{
    // A press of another button while the left one is down is not a second finger.
    if (event->source() != Qt::MouseEventNotSynthesized || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _press(MOUSE_FINGER, event->position(), qint64(event->timestamp()), false);
    event->accept();
}

void MapScreen::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->source() != Qt::MouseEventNotSynthesized || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // If the press of the second click has already been taken, only the mark is added to the
    // running gesture. Otherwise this event has to serve as the press itself.
    if (_gestures.touch_count() > 0)
        _gestures.mark_double();
    else
        _press(MOUSE_FINGER, event->position(), qint64(event->timestamp()), true);
    event->accept();
}

void MapScreen::mouseMoveEvent(QMouseEvent* event)
{
    _move(MOUSE_FINGER, event->position(), qint64(event->timestamp()));
    event->accept();
}

void MapScreen::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _release(MOUSE_FINGER, event->position(), qint64(event->timestamp()));
    event->accept();
}

void MapScreen::mouseUngrabEvent()
{
    // A control above took the pointer over: the gesture ends as no tap.
    if (_gestures.touch_count() > 0)
        stop_motion();
}

void MapScreen::wheelEvent(QWheelEvent* event)
{
    // Small parts add up until they make a whole step: three of 50 give 150, which is one step
    // with 30 left over. The rest keeps its sign, and one large turn can give several steps.
    _wheel_rest += event->angleDelta().y();
    while (_wheel_rest >= WHEEL_NOTCH) {
        _wheel_rest -= WHEEL_NOTCH;
        _gestures.wheel(true);
    }
    while (_wheel_rest <= -WHEEL_NOTCH) {
        _wheel_rest += WHEEL_NOTCH;
        _gestures.wheel(false);
    }
    event->accept();
}

void MapScreen::touchEvent(QTouchEvent* event)
{
    const qint64 msec = qint64(event->timestamp());
    for (const QEventPoint& point : event->points()) {
        switch (point.state()) {
        case QEventPoint::Pressed: {
            // The platform gives no double-tap flag for touches: a first finger down soon after
            // a tap, near where it was, is one.
            const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
            const QPointF at = view_point(point.position());
            // Only a lone first finger can make a double tap, so a second finger put down quickly
            // starts no false one. A negative time means that there has been no tap yet.
            const bool double_tap = _gestures.touch_count() == 0 && _last_tap_msec >= 0
                && msec - _last_tap_msec <= interval && QLineF(at, _last_tap_at).length() <= 2.0 * TAP_SLOP;
            _press(point.id(), point.position(), msec, double_tap);
            break;
        }
        case QEventPoint::Updated:
            _move(point.id(), point.position(), msec);
            break;
        case QEventPoint::Released: {
            // Both facts are read before _release, which ends this finger's part in the gesture.
            const bool last = _gestures.touch_count() == 1;
            const bool tapped = last && !_gestures.dragged();
            _release(point.id(), point.position(), msec);
            if (tapped) {
                _last_tap_msec = msec;
                _last_tap_at = view_point(point.position());
            }
            break;
        }
        default:
            break;
        }
    }
    event->accept();
}

void MapScreen::touchUngrabEvent()
{
    stop_motion();
}

bool MapScreen::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The event carries a relative change, so 0.05 becomes a factor of 1.05 and -0.05 one
            // of 0.95. Other native gestures go on to the base class.
            _gestures.magnify(1.0 + gesture->value());
            event->accept();
            return true;
        }
    }
    return QQuickItem::event(event);
}
