/*
 * Turns rows from the wire into scans, tenants and scouting reports, and answers questions about
 * them. Scans go into the belt's own mines, while reports stay here, keyed by planet with the
 * newest first. Each change to the set of reported planets made by new rows or by forgetting ends
 * in a rebuild of the held planets from the newest reports. Older reports come page by page:
 * hold_page marks the request and gives the cursor, take_page stores the answer, and release_page
 * lets the next one be asked for.
 */
#include "net/knowledge.h"

#include "core/wire_read.h"
#include "net/belt_cache.h"

#include <boost/json.hpp>

bool Knowledge::take_scans(const boost::json::value* rows, BeltCache& belt)
{
    bool newly_known = false;
    WireRead::each_row(rows, [&](const boost::json::object& row) {
        const auto mine = belt.mine(WireRead::int_at(row, "id", -1));
        if (!mine)
            return;
        // A scan older than the one held would take the mine back in time.
        const double at = WireRead::real_at(row, "at", -1.0);
        if (mine->known() && at < mine->scanned_at)
            return;
        // Must be tested before scanned_at is written below, because known() reads that field.
        if (!mine->known())
            newly_known = true;
        mine->res = WireRead::int_at(row, "res", Mine::NO_RES);
        mine->capacity = WireRead::real_at(row, "capacity");
        mine->scanned_at = at;
        // The mine may keep a live reading instead of this amount; its resource, capacity and scan
        // time are updated either way.
        mine->take_frozen(WireRead::real_at(row, "remaining"), mine->scanned_at);
        belt.note_reading(mine->id);
    });
    return newly_known;
}

void Knowledge::take_tenants(const boost::json::value* rows, double at)
{
    _tenants.clear();
    WireRead::each_row(rows, [&](const boost::json::object& row) {
        if (auto tenant = Tenant::from_wire(row, at))
            _tenants.insert(tenant->planet, *tenant);
    });
}

void Knowledge::clear_reports()
{
    _reports.clear();
    _first_reported.clear();
    _looks.clear();
    _cursors.clear();
}

void Knowledge::take_reports(const boost::json::value* rows, const BeltCache& belt)
{
    PlanetReport::fold(_reports, rows);
    WireRead::each_row(rows, [&](const boost::json::object& row) {
        const int planet = WireRead::int_at(row, "planet", -1);
        if (planet < 0)
            return;
        _looks[planet] = std::max(WireRead::int_at(row, "looks", 1), 1);
        // Without a cursor, more_looks compares counts again and the next page request starts from
        // the first page.
        _cursors.remove(planet);
        // A planet reported again keeps its first place, so the held planets don't change order
        // with each report.
        if (!_first_reported.contains(planet))
            _first_reported.append(planet);
    });
    rebuild_held(belt);
}

void Knowledge::_drop(int planet)
{
    _reports.remove(planet);
    _first_reported.removeAll(planet);
    _looks.remove(planet);
    _cursors.remove(planet);
}

bool Knowledge::forget(const boost::json::value* ids, const BeltCache& belt)
{
    const boost::json::array* list = WireRead::list_of(ids);
    if (!list)
        return false;
    bool dropped = false;
    for (const boost::json::value& entry : *list) {
        if (!WireRead::is_number(&entry))
            continue;
        const int planet = WireRead::int_of(&entry);
        // An id listed twice is dropped once; the second time it is no longer found.
        if (_reports.contains(planet)) {
            _drop(planet);
            dropped = true;
        }
    }
    if (dropped)
        rebuild_held(belt);
    return dropped;
}

void Knowledge::rebuild_held(const BeltCache& belt)
{
    _held.clear();
    for (int planet : _first_reported) {
        const auto newest = report_of(planet);
        // Only the newest report decides: a planet held in an older look but not in the latest is
        // left out.
        if (!newest || !newest->held())
            continue;
        if (auto record = belt.rock(planet))
            _held.append(std::move(record));
    }
}

std::shared_ptr<PlanetReport> Knowledge::report_of(int planet) const
{
    const auto it = _reports.constFind(planet);
    return it == _reports.constEnd() || it->isEmpty() ? nullptr : it->first();
}

PlanetReport::List Knowledge::reports_of(int planet) const
{
    return _reports.value(planet);
}

PlanetReport::List Knowledge::reports() const
{
    PlanetReport::List newest;
    for (const auto& list : _reports) {
        if (!list.isEmpty())
            newest.append(list.first());
    }
    PlanetReport::sort_newest_first(newest);
    return newest;
}

bool Knowledge::more_looks(int planet) const
{
    if (_asking.contains(planet))
        return false;
    const auto cursor = _cursors.constFind(planet);
    // Before any page the counts decide: 5 looks with 2 reports here means more to fetch. After a
    // page its cursor decides, and 0 still counts as a next page.
    if (cursor == _cursors.constEnd())
        return looks_count(planet) > reports_of(planet).size();
    return *cursor >= 0.0;
}

double Knowledge::hold_page(int planet)
{
    _asking.insert(planet, true);
    return _cursors.value(planet, -1.0);
}

bool Knowledge::take_page(int planet, const boost::json::object& body)
{
    // A page can arrive after its planet was forgotten; taking it would bring back reports without
    // a place in _first_reported.
    if (reports_of(planet).isEmpty())
        return false;
    PlanetReport::add_page(_reports, planet, WireRead::at(body, "looks"));
    _cursors[planet] = WireRead::real_at(body, "next", -1.0);
    // The total never falls below the number of reports already here.
    _looks[planet] = std::max(WireRead::int_at(body, "count"), int(reports_of(planet).size()));
    return true;
}

QVector<Tenant> Knowledge::tenants() const
{
    return _tenants.values().toVector();
}

std::optional<Tenant> Knowledge::tenant_of(int planet) const
{
    const auto it = _tenants.constFind(planet);
    if (it == _tenants.constEnd())
        return std::nullopt;
    return *it;
}
