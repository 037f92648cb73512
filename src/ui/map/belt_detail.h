#pragma once

#include "ui/looks/packed_mesh.h"
#include "ui/map/vec3d.h"

#include <boost/json/object.hpp>

#include <QHash>
#include <QMultiHash>
#include <QPointer>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class BeltCamera;
class Layer;
class Planet;
class QQuick3DObject;
class WorkerTask;

// The planets nearest the camera drawn properly: each gets a body generated from its own seed,
// at low refinement (MID) or high (NEAR), built on the worker pool and assembled under the map's
// 3D node "Detail". Nearness is one ruler for every planet: the on-screen radius a planet of
// middle size would have at that distance, so the tiers follow distance alone.
//
// A worker gets a copy of the profile and the seed and hands back packed vertex bytes only;
// every Qt object is made here, on the main thread, when its result is collected. Each order
// carries a ticket: a planet dropped while its build runs has its ticket raised, and the build
// that lands under the old ticket is thrown away.
class BeltDetail {
public:
    enum Tier { FAR = 0, MID = 1, NEAR = 2 };

    static constexpr double NEAR_PIXELS = 150.0;
    static constexpr double KEEP_FACTOR = 0.75;
    static constexpr int MID_MAX = 60;
    static constexpr int NEAR_MAX = 5;
    static constexpr int BUILDS_IN_FLIGHT = 4;
    static constexpr double OFFSCREEN_MARGIN = 0.35;
    static constexpr const char* NODE_NAME = "Detail";

    // What a worker hands back: the packed land and sea of one body.
    struct Meshes {
        std::optional<PackedMesh> surface;
        std::optional<PackedMesh> ocean;
    };
    // Runs on a worker with its own copy of the profile; the generator by default.
    using Builder = std::function<Meshes(const boost::json::object& profile, int seed)>;

    struct Order {
        int id = 0;
        Tier tier = FAR;
        int seed = 0;
        int ground = 0;
        boost::json::object water;
        boost::json::object weather;
        double spin_seconds = 0.0;
        double deck_seconds = 0.0;
        double phase = 0.0;
        std::uint64_t ticket = 0;
    };
    struct Built {
        Order order;
        QPointer<QQuick3DObject> root; // placed and scaled on the map
        QPointer<QQuick3DObject> body; // turned by the planet's spin
        QPointer<QQuick3DObject> deck; // the cloud shell, or none
    };
    struct Candidate {
        std::shared_ptr<Planet> planet;
        int index = 0;
        double gate_px = 0.0;
    };

    // The node "Detail" is made under `scene` (none in headless use: nothing is assembled then).
    BeltDetail(const BeltCamera* camera, QQuick3DObject* scene);
    ~BeltDetail();
    BeltDetail(const BeltDetail&) = delete;
    BeltDetail& operator=(const BeltDetail&) = delete;

    void set_builder(Builder builder) { _builder = std::move(builder); }
    static Meshes build(const boost::json::object& profile, int seed);

    // One frame: ranks the layer's planets at their placed x (NaN: not placed), assigns tiers,
    // collects landed builds, places the bodies and orders missing builds, nearest first.
    // Returns the planets whose generated body appeared or went in this call.
    QVector<int> refresh(const Layer* layer, const QVector<double>& drawn_x, double now);
    bool draws(int planet_id) const { return _built.contains(planet_id); }
    // The planets of the last ranking holding MID or NEAR, nearest first.
    const QVector<std::shared_ptr<Planet>>& labelled() const { return _labelled; }
    Tier tier_of(int planet_id) const { return _promoted.value(planet_id, FAR); }
    const Built* built(int planet_id) const;
    int in_flight() const { return int(_flight.size()); }
    const QVector<Candidate>& candidates() const { return _candidates; }
    QQuick3DObject* node() const { return _node; }
    // Waits for every build started, then drops what landed (leaving the scene, or a belt that
    // goes). Builds not yet started are called off.
    void finish();

    // The projected point lies inside the view widened by OFFSCREEN_MARGIN of its size on every
    // side, plus the body's own on-screen radius; a point not placed (NaN) never does.
    static bool on_screen(const BeltCamera& camera, const Vec3d& at, double own_pixels);
    // The ruler size of a middle planet at the farthest ground point the widest zoom shows.
    static double mid_gate(double ruler, double half_fov_tan, double aspect);
    // One nearness ruler for a kind of body: the on-screen radius, times distance, of a body of
    // middle size (the mean of the table's smallest and largest radius), and the pixels of
    // on-screen radius per unit of radius over distance. None for an empty view or table.
    struct Ruler {
        double ruler = 0.0;
        double per_distance = 0.0;
        double half_fov_tan = 0.0;
    };
    static std::optional<Ruler> ruler_of(const BeltCamera& camera, const QVector<double>& radii);

private:
    struct Landed {
        int id = 0;
        std::uint64_t ticket = 0;
        Meshes meshes;
    };
    // What the builds share with the main thread: only this, and only under its lock.
    struct Inbox {
        std::mutex lock;
        std::vector<Landed> landed;
    };

    void _rank(const Layer& layer, const QVector<double>& drawn_x);
    void _assign();
    void _drop(int planet_id);
    void _free(int planet_id);
    void _collect(double now);
    void _place(const Layer& layer, const QVector<double>& drawn_x, double now);
    void _order(const Planet& planet, Tier tier);
    void _assemble(Order order, Meshes meshes, double now);
    // A cloud shell of that weather given back by a planet before, dressed for this one.
    QQuick3DObject* _spare_deck(const boost::json::object& weather, int planet_id, float spin);
    QQuick3DObject* _spare_body(const QString& key, const PackedMesh& surface, const PackedMesh* ocean);

    const BeltCamera* _camera = nullptr;
    QPointer<QQuick3DObject> _node;
    Builder _builder;
    QHash<int, Built> _built;
    QPointer<QQuick3DObject> _spare; // the hidden holder of the cloud shells given back
    QMultiHash<QString, QPointer<QQuick3DObject>> _spare_decks; // by weather
    QMultiHash<QString, QPointer<QQuick3DObject>> _spare_bodies; // by sea, without their meshes
    QHash<int, Order> _flight;
    std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
    std::vector<std::shared_ptr<WorkerTask>> _tasks;
    QHash<int, Tier> _promoted;
    // The ticket below which a planet's builds no longer count (raised when it is dropped).
    QHash<int, std::uint64_t> _raised;
    std::uint64_t _tickets = 0;
    QVector<int> _changed;
    QVector<Candidate> _candidates;
    QVector<std::shared_ptr<Planet>> _labelled;
    double _mid_gate = 0.0;
};
