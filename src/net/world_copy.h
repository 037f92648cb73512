#pragma once

#include "net/alliance_borders.h"
#include "net/belt_cache.h"
#include "net/knowledge.h"
#include "net/layer.h"
#include "net/net_answer.h"
#include "net/world_walk.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QVariantMap>
#include <QVector>
#include <boost/json/object.hpp>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

class AllianceView;
class EmpireState;

// The client's copy of the world beyond the player's own state: the belt copy with its cache
// file, the drawn layer, what is known of other planets and the time of the mines' live
// amounts. It walks the belt, asks for the live amounts, takes the belt's pushes and pages older
// reports; the game object holds one, hands it the link's request function and forwards its
// signals.
//
// The heavy steps run on workers with inputs nobody changes meanwhile: building the copy and its
// indexes from a walk's pages or from "belt.dat", and reading and writing the file (one file
// step at a time, in order). The main thread adopts a finished build in one swap and then takes
// the walk's remaining steps in their usual order. A build or read that finishes after the copy
// was abandoned or destroyed, or after the account changed, is dropped.
class WorldCopy : public QObject {
    Q_OBJECT
public:
    using Ask = WorldWalk::Ask;
    using Clock = std::function<double()>;
    using EmpireOf = std::function<const EmpireState&()>;
    // Whether the connection a walk was started on still stands. A walk that outlives its
    // connection (it waited for a worker across a reconnect) ends without another request, so
    // the next connection never sees the rest of it.
    using Current = std::function<bool()>;

    static constexpr int PAGES_MAX = WorldWalk::PAGES_MAX;
    static constexpr int SYNC_RESTARTS = 2;
    // Builds of at most this many rows, and files of at most this size, are done at once: the
    // step takes about a millisecond, less than a trip to a worker and back.
    static constexpr int INLINE_ROWS = int(WorldWalk::INLINE_ROWS);
    static constexpr qint64 INLINE_FILE_BYTES = 512 * 1024;

    // `server_now` gives the server time; `empire` the empire whose own and targeted bodies
    // every layer holds.
    WorldCopy(Clock server_now, EmpireOf empire, QObject* parent = nullptr);
    ~WorldCopy() override;

    BeltCache& belt() { return _belt; }
    const BeltCache& belt() const { return _belt; }
    const Layer& layer() const { return *_layer; }
    std::shared_ptr<const Layer> layer_ptr() const { return _layer; }
    Knowledge& knowledge() { return *_knowledge; }
    const Knowledge& knowledge() const { return *_knowledge; }
    double belt_at() const { return _belt_at; }

    // The walk with its restarts, run twice by each opening sequence; `current`, when given, is
    // asked after every wait.
    QCoro::Task<> sync(Ask ask, Current current = {});
    // The live amounts of the mines being worked; only while the link is online.
    QCoro::Task<> ask_mining(Ask ask);
    // A `world.push` event.
    void apply_push(const boost::json::object& params);
    // Asks for the next older page of a planet's reports; emits `looks_loaded` when one was taken.
    QCoro::Task<> load_looks(Ask ask, int planet_id);
    // What the game forgets with an account: knowledge and live amounts; the rows, versions and
    // cache file stay, since the belt is the same for every player. Rebuilds the layer. A build
    // under way for the account before is dropped when it finishes.
    void forget_account();
    // Ends every wait for a worker at once, as if its work was dropped, and starts no more; the
    // game calls it while leaving, before its members go.
    void abandon();
    // Whether a write of the cache file is under way.
    bool saving() const { return _file_jobs > 0; }
    // Whether a step waits for a worker.
    bool waiting() const { return !_waiting.isEmpty(); }

    // The map's window: the column under its centre and a width in columns.
    void watch(int cx, int w);
    void rebuild_layer();

    std::shared_ptr<Planet> rock(int planet_id) const { return _belt.rock(planet_id); }
    BeltCache::Body object_at(int cx, int cy) const { return _belt.object_at(cx, cy); }
    QVector<std::shared_ptr<Planet>> belt_planets() const { return _belt.planets(); }
    BeltCache::Mines belt_mines() const { return _belt.mines(); }
    int planets_version() const { return _belt.planets_version; }
    int mines_version() const { return _belt.mines_version; }
    // The planet of that base in the current layer, or none.
    std::shared_ptr<Planet> home_planet(const EmpireState& empire, int base_index) const;

    // The alliance-held cells the map draws territory from: the player's bases, then the
    // alliance members' planets, both under the player's alliance, then the known holders under
    // theirs. One seat per cell, the first source winning; no seat of alliance 0.
    QVector<AllianceBorders::Seat> alliance_seats(const EmpireState& empire, const AllianceView& alliance) const;
    bool ally_holds(int planet_id, const EmpireState& empire, const AllianceView& alliance) const;

signals:
    void field_changed();
    void state_advanced();
    void command_applied();
    void looks_loaded(int planet_id);
    // A request failed; the game reports it through its fault path with `what`.
    void request_failed(const QString& what, const NetAnswer& answer);
    void refused(const QString& what, const QString& reason, const QVariantMap& args);

private:
    // Waits on the main thread for a worker's result; nothing when the work was dropped.
    class Wait;
    template <class T>
    struct Handoff;
    template <class T>
    class Await;
    template <class T>
    Await<T> _off_thread(QThreadPool* pool, std::function<T()> work);
    // Waits for the next turn of the event loop; false when the copy was abandoned meanwhile.
    class NextTurn;
    NextTurn _next_turn();
    // A step suspended until _end_wait resumes it, or abandon drops it.
    int _begin_wait(std::coroutine_handle<> handle, bool* dropped);
    void _end_wait(int wait);

    void _built();
    QCoro::Task<bool> _take_walk(WorldWalk& walk, const Current& current);
    QCoro::Task<> _save();
    bool _apply_renames(const boost::json::object& params);
    // Takes the stock rows of a mining answer or a push at its "now" (`fallback` when it has
    // none) and gives that moment; the ids taken go to `named` when given.
    double _take_stocks(const boost::json::object& body, double fallback, QSet<int>* named = nullptr);

    Clock _server_now;
    EmpireOf _empire;
    BeltCache _belt;
    std::shared_ptr<Layer> _layer;
    std::unique_ptr<Knowledge> _knowledge;
    double _belt_at = 0.0;

    QThreadPool _files; // one file step at a time, in order; waited for when the copy goes
    SerialWorker _pages; // a walk's pages read into records, one at a time, in order
    QHash<int, std::pair<std::coroutine_handle<>, bool*>> _waiting; // by wait: who waits, and its dropped flag
    int _last_wait = 0;
    int _account = 0; // changes with each forgotten account
    int _file_jobs = 0; // reads and writes of the file under way on the worker
    bool _abandoned = false;
};
