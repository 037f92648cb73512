#pragma once

#include "ui/map/belt_camera.h"
#include "ui/map/belt_fields.h"
#include "ui/map/belt_pick.h"
#include "ui/map/map_gestures.h"
#include "planetgen/body_mesh.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QVector>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <limits>
#include <memory>

class BeltAsteroidDetail;
class BeltBorders;
class BeltDetail;
class BeltRings;
class BeltRoutes;
class BeltShapes;
class MarchFleet;
class Game;
class Layer;
class Mine;
class Mission;
class Planet;
class QQuick3DObject;

// The belt map: the drawn stretch of the belt (`Game::layer`) in 3D through its view
// "Scene3D/Belt", with the overlay "HUD" on top. It keeps the camera model, reports the window
// of sectors it looks at, selects planets and asteroids, knows who holds a planet, and draws
// every planet, halo and asteroid as an instance of a few shared meshes.
//
// The 3D view renders at the window's own pixels: the shell scales its screens from a base
// size, and the view is sized up by that scale and shown scaled back down, so taps, the camera
// model's projection and the overlay share one set of pixel coordinates (the view's).
//
// Main thread only. A camera apply may rebuild the layer inside it (`Game::watch` emits
// `field_changed` at once); a rebuild asked for while one runs is run again at its end.
class MapScreen : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MapScreenItem)
public:
    enum Owner { NONE = 0, MINE = 1, FOREIGN = 2 };
    Q_ENUM(Owner)
    // The colour roles of the selection ring (SelectionRing.Role).
    enum Role { OWN = 0, FOREIGN_ROLE = 1, NEUTRAL = 2 };

    // What a fleet is sent to do (SendPanel.Ask).
    enum Ask { ASK_NONE = 0, ASK_MINE = 1, ASK_SCOUT = 2, ASK_SETTLE = 3, ASK_SPY = 4, ASK_RAID = 5 };
    Q_ENUM(Ask)

    static constexpr double SLICE_SPREAD = 2.0;
    static constexpr int SLICE_MIN_SECTORS = 60;
    static constexpr const char* ROUTE_SHADER = "assets/shaders/route_line";
    static constexpr const char* ROUTE_MATERIAL = "RouteLineMaterial";
    static constexpr double PICK_PIXELS = 44.0;
    static constexpr double TAP_SLOP = MapGestures::TAP_SLOP;
    static constexpr int MINE_VARIANTS = 4;
    static constexpr int PLANET_SIDES = 16;
    static constexpr int PLANET_RINGS = 8;
    static constexpr double INF = std::numeric_limits<double>::infinity();
    static constexpr const char* FALLBACK_COLLIDES =
        "the fallback field's key collides with \"no field wanted\" — slotting would lose planets";

    explicit MapScreen(QQuickItem* parent = nullptr);
    ~MapScreen() override;

    // The game the screen reads; the one made last when none is given before entry.
    void set_game(Game* game);
    Game* game() const;
    // Where the drawn layer comes from and where the window goes: the game's by default. The
    // belt benches hand the map a belt of their own; the screen rebuilds from it at once.
    using LayerSource = std::function<std::shared_ptr<const Layer>()>;
    using WindowSink = std::function<void(int centre_column, int width)>;
    void set_belt(LayerSource layer, WindowSink watch);
    // The rebuild that `Game::field_changed` runs.
    void rebuild();

    // ---- operations of the shell, the overlay and the labs ----
    Q_INVOKABLE void focus_cell(int cx, int cy);
    Q_INVOKABLE void compose(int ask);
    Q_INVOKABLE bool can_compose(int ask);
    Q_INVOKABLE void stop_motion();
    Q_INVOKABLE void set_processing(bool on);
    void fly_to(double x, double y, double zoom);
    void focus_on(double x, double y);
    Q_INVOKABLE void deselect();
    void select(const std::shared_ptr<Planet>& planet);
    void select_mine(const std::shared_ptr<Mine>& mine);
    std::shared_ptr<Planet> selected() const { return _selected; }
    std::shared_ptr<Mine> selected_mine() const { return _selected_mine; }
    int wanted_mine() const { return _wanted_mine; }
    int selected_role() const;
    int base_of(const Planet* planet) const;
    Owner planet_owner(const Planet* planet) const;
    static int role_of(Owner owner);
    const QVector<std::shared_ptr<Planet>>& occupied_planets();
    const QVector<std::shared_ptr<Planet>>& held_planets();
    // The planets the near-planet detail labels, nearest first; empty while there is no such detail.
    const QVector<std::shared_ptr<Planet>>& named_planets() const;
    // Benches and suites stand in for the detail with a list of their own.
    void set_named_planets(QVector<std::shared_ptr<Planet>> planets)
    {
        _named = std::move(planets);
        _named_fixed = true;
    }
    // How far a mission's squad reaches up the screen from its point, in pixels; 0 while no
    // squads are drawn or the frame has no scale.
    double fleet_squad_pixels(const Mission& mission) const;
    QRectF view_rect() const { return _camera.view_rect(); }
    QPointF to_screen(QPointF belt_point) const { return _camera.to_screen(belt_point); }
    bool is_visible_point(QPointF belt_point) const { return _camera.is_visible_point(belt_point); }
    // to_screen of a visible point, none for a point behind the camera: both tests in one.
    std::optional<QPointF> screen_point_if_visible(QPointF belt_point) const { return _camera.screen_point_if_visible(belt_point); }
    // Changes whenever the camera's projection does.
    quint64 camera_revision() const { return _camera.revision(); }
    double screen_radius(double belt_radius) const { return _camera.screen_radius(belt_radius); }
    // Screen x of the right edge of the ring that body would get.
    double ring_edge_x(QPointF belt_point, double body_radius) const;
    // (NaN, NaN) when the mission has no drawable route.
    QPointF mission_point(const Mission& mission, double time) const;
    // The two rim points of a mission's route: its home planet's and its target's; none when
    // either is not in the drawn layer.
    std::optional<std::pair<QPointF, QPointF>> route_of(const Mission& mission) const;
    int followed_mission() const { return _followed; }
    void follow(int mission_id) { _followed = mission_id; }
    void go_to_march(int mission_id);

    // ---- frame and camera ----
    // One frame step of `delta` seconds (the frame driver's call while the screen is shown).
    void frame_step(double delta);
    void apply_camera();
    // A tap at a point of the 3D view (pixels), as the gestures resolve it.
    void tap(QPointF view_point, bool double_tap);
    BeltCamera& camera() { return _camera; }
    const BeltCamera& camera() const { return _camera; }
    MapGestures& gestures() { return _gestures; }
    double frame_world_per_pixel() const { return _wpp; }
    bool settled() const { return _settled; }
    bool processing() const { return _processing; }
    bool entered() const { return _entered; }
    // The sky is laid and the body shapes are being built: from the first showing on, so that a
    // map never opened costs the start-up nothing of either.
    bool dressed() const { return _dressed; }
    int rebuilds() const { return _rebuilds; }
    // The run-relative seconds the shaders turn rocks by.
    double run_seconds() const { return _run_seconds; }
    // The stick the frame step reads: the four map actions, from the keys while the map has the
    // focus (arrows and W A S D), or as an input layer sets them (strengths 0 to 1).
    void set_actions(double left, double right, double up, double down);
    QPointF stick_vector() const;
    // Some base could send a fleet for that ask now: a ship at home whose class fits it and a
    // free fleet slot.
    bool could_send(int ask) const;
    // Screen pixels (of the 3D view) of a point of the screen's own coordinates.
    QPointF view_point(QPointF local) const;
    QQuickItem* view() const { return _view; }

    // ---- bodies ----
    BeltFields* grounds() const { return _grounds.get(); }
    BeltFields* halos() const { return _halos.get(); }
    BeltFields* rocks() const { return _rocks.get(); }
    BeltRings* rings() const { return _rings.get(); }
    BeltRoutes* routes() const { return _routes.get(); }
    BeltBorders* borders() const { return _borders.get(); }
    MarchFleet* fleets() const { return _fleets.get(); }
    BeltDetail* detail() const { return _detail.get(); }
    BeltAsteroidDetail* rock_detail() const { return _rock_detail.get(); }
    BeltShapes* planet_shapes() const { return _planet_shapes.get(); }
    BeltShapes* rock_shapes() const { return _rock_shapes.get(); }
    const QVector<double>& planet_placed_x() const { return _planet_x; }
    const QVector<double>& rock_placed_x() const { return _rock_x; }
    double planet_pass_x() const { return _planet_pass; }
    double rock_pass_x() const { return _rock_pass; }
    const QVector<int>& scanned_rocks() const { return _scanned; }
    bool built() const { return _built; }
    // The layer the bodies were slotted from (kept alive while they show it).
    std::shared_ptr<const Layer> slotted_layer() const { return _layer; }
    // The groups hand over only the bodies that can reach the frame (on by default); off, every
    // staged body is handed over, as the renderer would draw it without the test.
    void set_culling(bool on);
    bool culling() const { return _culling; }
    // Placement passes (also run by the builds and the frame step).
    void place_planets();
    void place_rocks();
    // The glow material's component and the vertex stage of its instanced copies.
    static constexpr const char* HALO_MATERIAL = "PlanetAtmosphereMaterial";
    static constexpr const char* HALO_INSTANCED_SHADER = "planet_atmosphere_instanced.vert";
    // A new material with the same values as `material`, drawing instanced halos.
    static QQuick3DObject* instanced_copy(QQuick3DObject* material);
    // A sphere of radius 1 with PLANET_SIDES segments and PLANET_RINGS rings, made anew.
    static QQuick3DObject* planet_mesh();
    // Its vertices, in the generator's winding.
    static BodyMesh planet_sphere();

signals:
    void base_requested();
    void closed();
    void report_requested(int planet_id);
    void planet_selected(const std::shared_ptr<Planet>& planet);
    void mine_selected(const std::shared_ptr<Mine>& mine);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    bool event(QEvent* event) override;

private:
    void _enter();
    std::shared_ptr<const Layer> _drawn_layer() const;
    void _rebuild();
    void _rebuild_once();
    void _report_window();
    void _fit_view();
    void _sky_follows();
    void _halo_fade();
    void _leave();
    void _dress();
    void _want_shapes();

    void _build_planets();
    void _reslot_planets();
    void _reslot_halos();
    void _build_rocks();
    void _reslot_rocks();
    void _stage_planet(int index, double x);
    void _stage_rock(int index, double x);
    void _hand_over();
    void _refresh_detail();
    void _join_builds();
    void _put_rings();
    void _put_routes();
    void _show_borders();
    void _put_squads();
    bool _rock_drawn(int mine_id) const;
    QQuick3DObject* _ground_field(int key);
    QQuick3DObject* _halo_field(int key);
    QQuick3DObject* _rock_field(int key);
    QVector4D _spin_of(const Mine& mine) const;

    bool _hud_bool(const char* test, QPointF point) const;
    int _hud_int(const char* test, QPointF point) const;
    void _press(int finger, QPointF local, qint64 msec, bool double_tap);
    void _move(int finger, QPointF local, qint64 msec);
    void _release(int finger, QPointF local, qint64 msec);
    bool _key(QKeyEvent* event, bool down);

    QPointer<Game> _game;
    LayerSource _layer_source;
    WindowSink _window_sink;
    BeltCamera _camera;
    MapGestures _gestures {_camera};
    std::shared_ptr<Planet> _selected;
    std::shared_ptr<Mine> _selected_mine;
    int _wanted_mine = -1;
    int _followed = -1;
    bool _settled = false;
    double _wpp = 1.0;
    double _actions[4] {}; // left, right, up, down
    int _wheel_rest = 0;
    QVector<std::shared_ptr<Planet>> _occupied;
    QVector<std::shared_ptr<Planet>> _held;
    QVector<std::shared_ptr<Planet>> _named;
    bool _named_fixed = false;
    // A route depends only on the drawn layer, the home planet and the target; the squads, the
    // route strips and the badges each ask for it every frame, so it is worked out once.
    struct RouteMemo {
        int home_id = -1;
        bool to_planet = false;
        int target_id = -1;
        std::optional<std::pair<QPointF, QPointF>> route;
    };
    mutable std::shared_ptr<const Layer> _route_layer;
    std::optional<std::pair<QPointF, QPointF>> _route_in(const std::shared_ptr<const Layer>& drawn, const Mission& mission) const;
    // Where this frame's squads stand (missions are never changed once made, and each is held
    // here, so none can be taken for another), for the badges that stand above them.
    struct SquadAt {
        std::shared_ptr<const Mission> mission;
        QPointF at;
    };
    std::shared_ptr<const Layer> _squad_layer;
    double _squad_time = std::numeric_limits<double>::quiet_NaN();
    QHash<int, SquadAt> _squad_at;
    mutable QHash<int, RouteMemo> _route_memos;

    QPointer<QQuickItem> _view;
    QPointer<QObject> _camera_node;
    QPointer<QQuick3DObject> _planets_root;
    QPointer<QObject> _sun;
    QPointer<QObject> _environment;
    QPointer<QQuickItem> _hud;

    std::unique_ptr<BeltFields> _grounds;
    std::unique_ptr<BeltFields> _halos;
    std::unique_ptr<BeltFields> _rocks;
    std::unique_ptr<BeltShapes> _planet_shapes;
    std::unique_ptr<BeltShapes> _rock_shapes;
    QHash<int, float> _halo_scale;
    QVector<QPointer<QQuick3DObject>> _halo_materials; // the instanced copies, faded with the rest
    std::shared_ptr<const Layer> _layer;
    bool _built = false;
    QVector<double> _planet_x;
    QHash<int, int> _planet_index;
    QVector<double> _rock_x;
    double _planet_pass = INF;
    double _rock_pass = INF;
    QVector<int> _scanned;
    QHash<int, int> _rock_index; // asteroid id → index in the slotted layer
    bool _culling = true;
    // The camera the groups were last culled for: focus, zoom and frame size.
    std::array<double, 5> _culled_for {};
    std::unique_ptr<BeltRings> _rings;
    std::unique_ptr<BeltRoutes> _routes;
    std::unique_ptr<BeltBorders> _borders;
    std::unique_ptr<MarchFleet> _fleets;
    std::unique_ptr<BeltDetail> _detail;
    std::unique_ptr<BeltAsteroidDetail> _rock_detail;
    QVector4D _type_colors[3];

    bool _entered = false;
    bool _dressed = false;
    bool _processing = false;
    bool _rebuilding = false;
    bool _rebuild_owed = false;
    int _rebuilds = 0;
    double _run_seconds = 0.0;

    // Pointer input: which pointer is the mouse's finger, and each finger's last place and time.
    struct Finger {
        int id = 0;
        QPointF at;
        qint64 msec = 0;
        QPointF velocity;
    };
    QVector<Finger> _fingers;
    qint64 _last_tap_msec = -1;
    QPointF _last_tap_at;
    // What the last single tap picked on the belt. Its flight moves the view before the second
    // tap of a double tap lands, so that one is resolved against this, not the moved view.
    std::optional<BeltPick> _first_pick;
};
