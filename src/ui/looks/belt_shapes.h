#pragma once

#include "ui/looks/packed_mesh.h"
#include "ui/looks/worker_task.h"

#include <boost/json/object.hpp>

#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

// The low-poly meshes of one preset family, one per look (or a few shape variants per look),
// built on the worker pool and shared by every body of that look. Workers pack their mesh into
// its GPU layout and drop it into an inbox under the cache's own lock; the owner empties the
// inbox once a frame with pump() and makes its drawables from the meshes it finds ready.
//
// Calling order: construct, set the public fields, want()/want_all() as looks become needed,
// pump() every frame, finish() before letting the cache go. A cache dropped early calls off the
// builds not started yet and waits for the running ones, so no worker writes into it after.
// Main thread only.
class BeltShapes {
public:
    static constexpr int SUBDIVISIONS = 2;
    static constexpr int VARIANT_STRIDE = 7919;
    static constexpr int GENERIC = -1;

    using Mesh = std::shared_ptr<const PackedMesh>;

    // Set right after construction, before the first request: keys and levels of meshes already
    // built would no longer match them.
    int subdivisions = SUBDIVISIONS;
    int stand_in = GENERIC;
    int variants = 1;

    // Shape variants per asteroid look, on the map and in its near detail.
    static constexpr int ASTEROID_VARIANTS = 4;
    static constexpr int NEAR_SUBDIVISIONS = 5;

    explicit BeltShapes(const QString& family = QStringLiteral("ground"));
    // The belt map's caches: planet looks, one shape each; asteroid looks, four shapes each, the
    // unscanned look first as every asteroid's stand-in. And the near-asteroid detail's finer one.
    static std::unique_ptr<BeltShapes> for_planets();
    static std::unique_ptr<BeltShapes> for_asteroids();
    static std::unique_ptr<BeltShapes> for_near_asteroids();
    ~BeltShapes();
    BeltShapes(const BeltShapes&) = delete;
    BeltShapes& operator=(const BeltShapes&) = delete;

    const QString& family() const { return _family; }

    int key_of(int id, int seed) const;
    int stand_in_key() const { return key_of(stand_in, 0); }
    void want(int id);
    void want_all();
    bool pump();
    void finish();
    bool ready_for(int key) const;
    Mesh mesh_for(int key) const;
    // Tasks started and not yet waited for by finish().
    int started() const { return int(_tasks.size()); }
    // Keys asked for whose result (a mesh or none) has not landed through pump() yet.
    int pending() const { return int(_pending.size()); }

    // The seed variant `variant` of a preset is built with.
    static qint64 variant_seed(const boost::json::object& preset, int variant);
    // A deep copy of the preset at icosphere level `grain` with its props off.
    static boost::json::object belt_profile(const boost::json::object& preset, int grain = SUBDIVISIONS);
    // What one worker does for one key: the packed land (and ocean) of the body, or none when
    // it has no land.
    static Mesh build(const boost::json::object& profile, qint64 seed);
    // How many builds workers have begun in this run, across every cache (tests and benches).
    static std::atomic<int>& builds_begun();

private:
    int _variant_count() const;

    QString _family;
    std::map<int, Mesh> _meshes;
    std::set<int> _requested;
    std::set<int> _pending;
    std::mutex _inbox_lock;
    std::map<int, Mesh> _inbox;
    std::vector<std::shared_ptr<WorkerTask>> _tasks;
};
