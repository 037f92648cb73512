#include "net/world_copy.h"

#include "core/alliance_view.h"
#include "core/empire_state.h"
#include "core/wire_read.h"

#include <QPointer>
#include <QSet>
#include <boost/json.hpp>
#include <cmath>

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

WorldCopy::WorldCopy(Clock server_now, EmpireOf empire, QObject* parent)
    : QObject(parent)
    , _server_now(std::move(server_now))
    , _empire(std::move(empire))
    , _layer(std::make_shared<Layer>())
    , _knowledge(std::make_unique<Knowledge>())
{
}

WorldCopy::~WorldCopy() = default;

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

void WorldCopy::_build_belt()
{
    _belt.build();
    _knowledge->rebuild_held(_belt);
    rebuild_layer();
}

QCoro::Task<> WorldCopy::sync(Ask ask)
{
    QPointer<WorldCopy> self(this);
    if (_belt.rocks.empty() && _belt.read())
        _build_belt();
    for (int attempt = 0; attempt <= SYNC_RESTARTS; ++attempt) {
        WorldWalk walk;
        const WorldWalk::End end = co_await walk.run(ask, _belt);
        if (!self)
            co_return;
        switch (end) {
        case WorldWalk::End::COMPLETE:
            _take_walk(walk);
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

void WorldCopy::_take_walk(WorldWalk& walk)
{
    const bool planets_came = !walk.rocks.empty();
    const bool mines_came = !walk.mines.empty();
    if (planets_came) {
        _belt.rocks = std::move(walk.rocks);
        _belt.planets_version = walk.planets_version;
    }
    if (mines_came) {
        _belt.mine_rows = std::move(walk.mines);
        _belt.mines_version = walk.mines_version;
    }
    if (planets_came || mines_came)
        _build_belt();
    _knowledge->take_scans(&walk.scans, _belt);
    _knowledge->take_tenants(&walk.tenants, _server_now());
    _knowledge->clear_reports();
    _knowledge->take_reports(&walk.seen, _belt);
    _belt.save();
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
    for (const auto& mine : _belt.mines()) {
        if (!named.contains(mine->id) && mine->drain > 0.0)
            mine->take_stock(mine->remaining_at(moment), moment, 0.0);
    }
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
        _belt.save();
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
