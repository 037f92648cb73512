#include "net/world_copy.h"

#include "core/alliance_view.h"
#include "core/empire_state.h"
#include "core/wire_read.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <boost/json.hpp>
#include <cmath>
#include <mutex>
#include <utility>

namespace json = boost::json;

namespace {
// Whole cursors go back as integers, as the server sent them.
json::value cursor_value(double cursor)
{
    if (std::trunc(cursor) == cursor && std::abs(cursor) < 9.0e15)
        return json::value(qint64(cursor));
    return json::value(cursor);
}

// A mine's amount is moved on from these; an overflowing wire number (1e400) reads as an
// infinity, which would leave the amount NaN, or the mine deaf to every later row, for good.
bool finite_stock(const json::object& row)
{
    for (const char* key : {"remaining", "at", "drain"}) {
        if (!std::isfinite(WireRead::real_at(row, key)))
            return false;
    }
    return true;
}
}

// The work and its result pass between the threads under a standard mutex, so the hand-over is
// plain to a race checker as well: the worker takes the lock only once the main thread has
// queued it, and the main thread reads the result under the same lock.
template <class T>
struct WorldCopy::Handoff {
    std::mutex lock;
    std::optional<T> result;
};

// What every wait of a step shares: on a copy already abandoned it ends at once, dropped.
class WorldCopy::Wait {
public:
    explicit Wait(WorldCopy* copy)
        : _copy(copy)
    {
    }
    bool await_ready()
    {
        _dropped = _copy->_abandoned;
        return _dropped;
    }

protected:
    WorldCopy* _copy;
    bool _dropped = false;
};

template <class T>
class WorldCopy::Await : public Wait {
public:
    Await(WorldCopy* copy, QThreadPool* pool, std::function<T()> work)
        : Wait(copy)
        , _handoff(std::make_shared<Handoff<T>>())
    {
        std::lock_guard<std::mutex> queued(_handoff->lock);
        _future = QtConcurrent::run(pool, [handoff = _handoff, work = std::move(work)]() mutable {
            std::lock_guard<std::mutex> working(handoff->lock);
            handoff->result = work();
            // The inputs (a walk's pages) are freed here, before the main thread hears of the
            // result, so that giving their memory back never competes with its adoption.
            work = nullptr;
        });
    }
    void await_suspend(std::coroutine_handle<> handle)
    {
        WorldCopy* copy = _copy;
        const int wait = copy->_begin_wait(handle, &_dropped);
        // The watcher lives on the main thread, so the wait ends there; once the copy is gone
        // it never fires.
        auto* watcher = new QFutureWatcher<void>(copy);
        QObject::connect(watcher, &QFutureWatcherBase::finished, copy, [copy, watcher, wait] {
            watcher->deleteLater();
            copy->_end_wait(wait);
        });
        watcher->setFuture(_future);
    }
    std::optional<T> await_resume()
    {
        if (_dropped)
            return std::nullopt;
        std::lock_guard<std::mutex> finished(_handoff->lock);
        return std::move(_handoff->result);
    }

private:
    std::shared_ptr<Handoff<T>> _handoff;
    QFuture<void> _future;
};

template <class T>
WorldCopy::Await<T> WorldCopy::_off_thread(QThreadPool* pool, std::function<T()> work)
{
    return Await<T>(this, pool, std::move(work));
}

class WorldCopy::NextTurn : public Wait {
public:
    using Wait::Wait;
    void await_suspend(std::coroutine_handle<> handle)
    {
        WorldCopy* copy = _copy;
        const int wait = copy->_begin_wait(handle, &_dropped);
        // Bound to the copy, so that a copy gone meanwhile is never touched.
        QTimer::singleShot(0, copy, [copy, wait] { copy->_end_wait(wait); });
    }
    bool await_resume() const { return !_dropped; }
};

WorldCopy::NextTurn WorldCopy::_next_turn()
{
    return NextTurn(this);
}

int WorldCopy::_begin_wait(std::coroutine_handle<> handle, bool* dropped)
{
    const int wait = ++_last_wait;
    _waiting.insert(wait, { handle, dropped });
    return wait;
}

void WorldCopy::_end_wait(int wait)
{
    const auto waiting = _waiting.take(wait);
    if (waiting.first)
        waiting.first.resume();
}

WorldCopy::WorldCopy(Clock server_now, EmpireOf empire, QObject* parent)
    : QObject(parent)
    , _server_now(std::move(server_now))
    , _empire(std::move(empire))
    , _layer(std::make_shared<Layer>())
    , _knowledge(std::make_unique<Knowledge>())
{
    _files.setMaxThreadCount(1);
}

WorldCopy::~WorldCopy()
{
    abandon();
}

void WorldCopy::abandon()
{
    _abandoned = true;
    const auto waiting = std::exchange(_waiting, {});
    for (auto wait = waiting.begin(); wait != waiting.end(); ++wait) {
        *wait->second = true;
        wait->first.resume();
    }
}

void WorldCopy::rebuild_layer()
{
    _layer = _belt.layer_of(_empire());
    emit field_changed();
    emit state_advanced();
}

void WorldCopy::watch(int cx, int w)
{
    if (_belt.watch(cx, w))
        rebuild_layer();
}

void WorldCopy::_built()
{
    _knowledge->rebuild_held(_belt);
    rebuild_layer();
}

QCoro::Task<> WorldCopy::sync(Ask ask, Current current)
{
    if (_abandoned)
        co_return;
    if (!current)
        current = [] { return true; };
    QPointer<WorldCopy> self(this);
    const int account = _account;
    if (_belt.planet_count() == 0) {
        const QString file = BeltCache::path();
        const QFileInfo info(file);
        std::optional<BeltFile::Read> read;
        if (!info.exists()) {
            // Nothing to read: the walk starts at once, as it always did.
        } else if (info.size() <= INLINE_FILE_BYTES && _file_jobs == 0) {
            read = BeltFile::read(file);
        } else {
            ++_file_jobs;
            // Temporaries stay out of the awaited expression: the compiler is not to be trusted
            // with their lifetime across a suspension.
            auto reading = _off_thread<BeltFile::Read>(&_files, [file] { return BeltFile::read(file); });
            read = co_await reading;
            if (!read)
                co_return;
            --_file_jobs;
            if (_account != account || !current())
                co_return;
        }
        if (read && read->copy) {
            _belt.take_file(std::move(*read->copy));
            _built();
        } else if (read && !read->missing) {
            BeltCache::log_ignored(read->why);
        }
    }
    for (int attempt = 0; attempt <= SYNC_RESTARTS; ++attempt) {
        WorldWalk walk;
        walk.workers = &_pages;
        const WorldWalk::End end = co_await walk.run(ask, _belt);
        if (!self || _abandoned || !current())
            co_return;
        switch (end) {
        case WorldWalk::End::COMPLETE:
            co_await _take_walk(walk, current);
            co_return;
        case WorldWalk::End::FAILED:
            emit request_failed(QStringLiteral("world"), walk.failure);
            co_return;
        case WorldWalk::End::GIVEN_UP:
            co_return;
        case WorldWalk::End::MOVED:
            break;
        }
    }
    qWarning().noquote() << QStringLiteral("belt: the belt kept moving under %1 walks; the map may be stale").arg(SYNC_RESTARTS + 1);
    emit refused(QStringLiteral("world"), QStringLiteral("conflict"), QVariantMap());
}

QCoro::Task<bool> WorldCopy::_take_walk(WorldWalk& walk, const Current& current)
{
    const int account = _account;
    const std::size_t planet_rows = walk.planet_rows;
    const std::size_t mine_rows = walk.mine_rows;
    if (planet_rows > 0 || mine_rows > 0) {
        // The records are finished on a worker once the pages still read on the page worker are
        // done, from the tables of the held build that they keep, whose rows nobody changes.
        std::function<std::shared_ptr<BeltRecords>()> build = walk.finish(_belt.records(), BeltRecords::Grid::of(_belt.board()));
        std::optional<std::shared_ptr<BeltRecords>> built;
        if (!walk.on_workers() && planet_rows + mine_rows <= std::size_t(INLINE_ROWS)) {
            built = build();
        } else {
            auto building = _off_thread<std::shared_ptr<BeltRecords>>(QThreadPool::globalInstance(), std::move(build));
            built = co_await building;
        }
        // A walk whose connection went meanwhile is dropped with its build: the next opening
        // walks again on its own connection, and two adoptions must not race.
        if (!built || _account != account || !current())
            co_return false;
        // A large belt's live amounts are carried a slice per turn of the event loop before the
        // swap; pushes taken meanwhile land in the held copy and are carried again at adoption.
        if (_belt.begin_carry(*built)) {
            while (!_belt.carry_some(BeltCache::CARRY_SLICE_ROWS)) {
                const bool went_on = co_await _next_turn();
                if (!went_on)
                    co_return false;
                if (_account != account || !current()) {
                    _belt.drop_carry();
                    co_return false;
                }
            }
        }
        if (planet_rows > 0)
            _belt.planets_version = walk.planets_version;
        if (mine_rows > 0)
            _belt.mines_version = walk.mines_version;
        _belt.adopt(std::move(*built));
        _built();
    }
    _knowledge->take_scans(&walk.scans, _belt);
    _knowledge->take_tenants(&walk.tenants, _server_now());
    _knowledge->clear_reports();
    _knowledge->take_reports(&walk.seen, _belt);
    _save();
    co_return true;
}

QCoro::Task<> WorldCopy::_save()
{
    if (_abandoned)
        co_return;
    const QString file = BeltCache::path();
    BeltFile::Copy copy = _belt.snapshot();
    const qsizetype rows = qsizetype(copy.records->planets->size()) + copy.records->mines->size();
    // A small copy is written at once; a large one, or one behind a file step under way, on the
    // file worker, in order.
    if (rows <= INLINE_ROWS && _file_jobs == 0) {
        if (const std::optional<int> failed = BeltFile::write(file, BeltFile::bytes_of(copy)))
            BeltCache::log_unwritten(*failed);
        co_return;
    }
    ++_file_jobs;
    auto writing = _off_thread<std::optional<int>>(&_files, [copy = std::move(copy), file] {
        return BeltFile::write(file, BeltFile::bytes_of(copy));
    });
    std::optional<std::optional<int>> failed = co_await writing;
    if (!failed)
        co_return;
    --_file_jobs;
    if (*failed)
        BeltCache::log_unwritten(**failed);
}

QCoro::Task<> WorldCopy::ask_mining(Ask ask)
{
    QPointer<WorldCopy> self(this);
    const double noted = _server_now();
    NetAnswer answer = co_await ask(QStringLiteral("world.mining"), json::object());
    if (!self)
        co_return;
    if (!answer.ok()) {
        emit request_failed(QStringLiteral("mining"), answer);
        co_return;
    }
    static const json::object no_body;
    const json::object* body = answer.result.if_object();
    QSet<int> named;
    const double moment = _take_stocks(body ? *body : no_body, noted, &named);
    // A mine nobody works any more stops where it stood.
    _belt.each_mine([&](Mine& mine) {
        if (mine.drain > 0.0 && !named.contains(mine.id)) {
            mine.take_stock(mine.remaining_at(moment), moment, 0.0);
            _belt.note_reading(mine.id);
        }
    });
    _belt_at = moment;
    emit field_changed();
    emit state_advanced();
}

void WorldCopy::apply_push(const json::object& params)
{
    const double moment = _take_stocks(params, _server_now());
    const bool newly_known = _knowledge->take_scans(WireRead::at(params, "scans"), _belt);
    if (WireRead::list_of(WireRead::at(params, "seen")))
        _knowledge->take_reports(WireRead::at(params, "seen"), _belt);
    const bool withdrawn = _knowledge->forget(WireRead::at(params, "forgot"), _belt);
    bool gone = false;
    if (const json::array* ids = WireRead::list_of(WireRead::at(params, "gone"))) {
        for (const json::value& id : *ids) {
            if (WireRead::is_number(&id) && _belt.forget_mine(WireRead::int_of(&id)))
                gone = true;
        }
    }
    _belt_at = moment;
    const bool renamed = _apply_renames(params);
    if (gone)
        _belt.mines_version = 0;
    if (renamed)
        _save();
    if (gone || newly_known) {
        rebuild_layer();
    } else {
        emit field_changed();
        emit state_advanced();
    }
    if (withdrawn)
        emit command_applied();
}

double WorldCopy::_take_stocks(const json::object& body, double fallback, QSet<int>* named)
{
    bool dropped = false;
    double moment = WireRead::real_at(body, "now", fallback);
    if (!std::isfinite(moment)) {
        moment = fallback;
        dropped = true;
    }
    WireRead::each_row(WireRead::at(body, "mines"), [&](const json::object& row) {
        if (!finite_stock(row)) {
            dropped = true;
            return;
        }
        _belt.take_stock(row, moment);
        if (named)
            named->insert(WireRead::int_at(row, "id"));
    });
    if (dropped)
        qWarning("belt: live amounts with a time or amount that is not a finite number were not taken");
    return moment;
}

bool WorldCopy::_apply_renames(const json::object& params)
{
    const json::array* rows = WireRead::list_of(WireRead::at(params, "renamed"));
    if (!rows || rows->empty())
        return false;
    bool any = false;
    bool every = true;
    for (const json::value& row : *rows) {
        const json::object* fields = row.if_object();
        if (fields && _belt.rename(WireRead::int_at(*fields, "id", -1), WireRead::text_at(*fields, "name")))
            any = true;
        else
            every = false;
    }
    const int version = WireRead::int_at(params, "planets_v");
    if (every && version != 0)
        _belt.planets_version = version;
    return any;
}

QCoro::Task<> WorldCopy::load_looks(Ask ask, int planet_id)
{
    if (planet_id < 0 || !_knowledge->more_looks(planet_id))
        co_return;
    QPointer<WorldCopy> self(this);
    const double cursor = _knowledge->hold_page(planet_id);
    json::object params { { "planet", planet_id }, { "before", cursor_value(cursor) } };
    NetAnswer answer = co_await ask(QStringLiteral("world.looks"), std::move(params));
    if (!self)
        co_return;
    _knowledge->release_page(planet_id);
    const json::object* body = answer.result.if_object();
    if (!answer.ok() || !body || WireRead::int_at(*body, "planet", -1) != planet_id)
        co_return;
    if (_knowledge->take_page(planet_id, *body))
        emit looks_loaded(planet_id);
}

void WorldCopy::forget_account()
{
    ++_account;
    _knowledge = std::make_unique<Knowledge>();
    _belt_at = 0.0;
    _belt.build_public();
    rebuild_layer();
}

std::shared_ptr<Planet> WorldCopy::home_planet(const EmpireState& empire, int base_index) const
{
    if (base_index < 0 || base_index >= empire.bases.size() || !empire.bases[base_index])
        return nullptr;
    return _layer->planet(empire.bases[base_index]->planet_id);
}

QVector<AllianceBorders::Seat> WorldCopy::alliance_seats(const EmpireState& empire, const AllianceView& alliance) const
{
    QVector<AllianceBorders::Seat> seats;
    QSet<quint64> taken;
    auto seat = [&](int planet_id, int side) {
        if (side == 0)
            return;
        const auto planet = _belt.rock(planet_id);
        if (!planet)
            return;
        const quint64 cell = BeltCache::cell_key(planet->cx, planet->cy);
        if (taken.contains(cell))
            return;
        taken.insert(cell);
        seats.append(AllianceBorders::Seat(QPoint(planet->cx, planet->cy), side));
    };
    const int own_side = alliance.joined ? alliance.id : 0;
    for (const auto& base : empire.bases) {
        if (base)
            seat(base->planet_id, own_side);
    }
    for (const auto& member : alliance.members)
        seat(member.planet_id, own_side);
    for (const Tenant& tenant : _knowledge->tenants())
        seat(tenant.planet, tenant.alliance);
    return seats;
}

bool WorldCopy::ally_holds(int planet_id, const EmpireState& empire, const AllianceView& alliance) const
{
    if (!alliance.joined)
        return false;
    for (const auto& base : empire.bases) {
        if (base && base->planet_id == planet_id)
            return false;
    }
    const auto tenant = _knowledge->tenant_of(planet_id);
    return tenant && alliance.has_member(tenant->user);
}
