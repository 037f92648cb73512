/*
 * Serves a made-up belt from rows held in memory. Construction lays the rows on a plain grid, and
 * scatter() overwrites them with seeded positions and looks while keeping their counts. Requests
 * from a FakeServer or through ask() meet in reply(), which cuts pages by the versions and offsets
 * the caller sends. rename() and vanish() edit the rows, raise the matching version and return
 * params that push() can send, so a later sync with the old version gets rows again. The function
 * from ask() holds a pointer to the belt, which must outlive it.
 */
#include "fake_belt.h"

#include "fake_server.h"

#include "planetgen/seeded_random.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace json = boost::json;

namespace {
// Takes a number stored as a double too, cut towards zero, so 12.9 reads as 12. A missing key or
// another kind of value gives the fallback.
qint64 int_in(const json::object& object, const char* key, qint64 fallback)
{
    const json::value* value = object.if_contains(key);
    if (!value)
        return fallback;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_double())
        return qint64(value->get_double());
    return fallback;
}

// A missing key or a value that is no object gives a shared empty object, so callers can look up
// keys without a check. Otherwise the reference points into the given object and lives no longer
// than it.
const json::object& object_in(const json::object& object, const char* key)
{
    static const json::object none;
    const json::value* value = object.if_contains(key);
    return value && value->is_object() ? value->get_object() : none;
}
}

FakeBelt::FakeBelt(int planets, int mine_count, int page_rows)
    : board(board_of(SECTORS_X, SECTOR_SIZE))
    , _page_rows(page_rows)
{
    for (int i = 0; i < planets; ++i)
        rocks.push_back(planet_row(i));
    for (int i = 0; i < mine_count; ++i)
        mines.push_back(mine_row(i));
}

// Only the number of columns and the sector size vary; the rows of sectors stay at SECTORS_Y. 100
// columns of 10.0 make a board 1000 wide and 80 high.
json::object FakeBelt::board_of(int sectors_x, double sector_size)
{
    return json::object {
        { "width", sectors_x * sector_size },
        { "height", SECTORS_Y * sector_size },
        { "sectors_x", sectors_x },
        { "sectors_y", SECTORS_Y },
        { "sector_size", sector_size },
        { "planet_radii", json::array { 2.0, 3.0, 4.0 } },
        { "mine_radii", json::array { 0.5, 1.0 } },
    };
}

json::object FakeBelt::planet_row(int index)
{
    // Planets fill the grid row by row, each at the middle of its sector: index 250 lands in
    // column 50, row 2, at (505, 25). The grid has 800 sectors, so index 800 falls on the point of
    // index 0 again.
    const int cx = index % SECTORS_X;
    const int cy = (index / SECTORS_X) % SECTORS_Y;
    return json::object {
        { "id", index + 1 },
        { "name", "P-" + std::to_string(index + 1) },
        { "cx", cx },
        { "cy", cy },
        { "x", (cx + 0.5) * SECTOR_SIZE },
        { "y", (cy + 0.5) * SECTOR_SIZE },
        { "type", index % 3 },
        { "size", index % 3 },
        { "ground", 1 + index % 5 },
        { "halo", 1 },
        { "clouds", 2 },
        { "water", 3 },
        { "seed", 7919 * (index + 1) },
        { "spin", 600.0 + index },
    };
}

json::object FakeBelt::mine_row(int index)
{
    // 7 and 100 share no factor, so each full hundred of mines visits each column once. Index 15
    // goes to column 5, at (52.5, 7.5); the quarter offsets keep mines off the planets' points at
    // the sector middles.
    const int cx = (index * 7) % SECTORS_X;
    const int cy = (index / SECTORS_X) % SECTORS_Y;
    return json::object {
        { "id", FIRST_MINE_ID + index },
        { "slot_id", index },
        { "x", (cx + 0.25) * SECTOR_SIZE },
        { "y", (cy + 0.75) * SECTOR_SIZE },
        { "cx", cx },
        { "cy", cy },
        { "level", index % 2 },
        { "spin", 30.0 },
        { "lean", 12.5 },
        { "yaw", 45.0 },
        { "shape", index % 4 },
    };
}

namespace {
// The scattered belt's radii by size class and by level, and how often each size comes up:
// small planets are the common ones.
constexpr double SCATTERED_PLANET_RADII[] {1.4, 2.0, 2.7, 3.5};
// Indexed by size class like the radii above; the shares add up to 1.
constexpr double SIZE_SHARES[] {0.36, 0.3, 0.22, 0.12};
constexpr double SCATTERED_MINE_RADII[] {0.4, 0.7};
// Grounds 1 to 9 of data/planets; the ember waste has lava for its sea, the rest water.
constexpr int GROUNDS = 9;
constexpr int EMBER_WASTE = 7;
constexpr int LAVA_SEA = 3;
constexpr int GLOWS = 4;
constexpr int WEATHERS = 4;
// Share of the asteroids strewn over the whole band rather than in a clump.
constexpr double FIELD_SHARE = 0.15;
// Most spots tried for one planet; an asteroid gets a twentieth of it, 20.
constexpr int TRIES = 400;

// A body's point, radius and its size class (a planet) or level (an asteroid).
struct Spot {
    double x = 0.0;
    double y = 0.0;
    double r = 0.0;
    int kind = 0;
};

double apart(const Spot& a, const Spot& b, double width)
{
    // The belt closes on itself in x, so the shorter way round counts: at width 1000, x 5 and x
    // 995 are 10 apart, not 990. Both x must lie within the width. y does not wrap.
    const double dx = std::fabs(a.x - b.x);
    return std::hypot(std::min(dx, width - dx), a.y - b.y);
}

// Two planets keep a gap of half their radii's sum and a unit more between them, room for
// their halos.
double planet_clearance(const Spot& a, const Spot& b)
{
    // Two planets of the largest radius, 3.5, need 1.5 * 7 + 1 = 11.5 between their centres.
    return 1.5 * (a.r + b.r) + 1.0;
}

int size_class(SeededRandom& random)
{
    // Walks down the shares, taking each off the draw: 0.7 less 0.36 is 0.34, less 0.3 is 0.04,
    // which is below 0.22, so the class is 2. What is left after three shares falls to class 3.
    double u = random.uniform(0.0, 1.0);
    for (int size = 0; size < 3; ++size) {
        if (u < SIZE_SHARES[size])
            return size;
        u -= SIZE_SHARES[size];
    }
    return 3;
}

double wrapped(double x, double width)
{
    // fmod keeps the sign of x, so a point left of the start needs one width added: -3 at width
    // 1000 becomes 997.
    const double w = std::fmod(x, width);
    return w < 0.0 ? w + width : w;
}

// Planets at spots drawn all over the band, each kept only where it clears every planet
// placed before; when the belt is too full for that, the roomiest spot tried.
std::vector<Spot> strew_planets(SeededRandom& random, std::size_t count, double width, double height)
{
    std::vector<Spot> placed;
    for (std::size_t i = 0; i < count; ++i) {
        Spot best;
        // Starting below any real room makes the first try count, so best is set even when no spot
        // clears. The loop stops at the first room that isn't negative.
        double best_room = -std::numeric_limits<double>::infinity();
        for (int attempt = 0; attempt < TRIES && best_room < 0.0; ++attempt) {
            const int size = size_class(random);
            const double r = SCATTERED_PLANET_RADII[size];
            // The mean of two draws: the band thins towards its edges instead of ending in a line.
            const double y = (random.uniform(r + 1.0, height - r - 1.0) + random.uniform(r + 1.0, height - r - 1.0)) / 2.0;
            const Spot spot {random.uniform(0.0, width), y, r, size};
            // With no planet placed yet the room stays infinite, and the first spot is taken at
            // once.
            double room = std::numeric_limits<double>::infinity();
            for (const Spot& other : placed)
                room = std::min(room, apart(spot, other, width) - planet_clearance(spot, other));
            // A negative room tells how far a spot falls short of its clearance, so the largest
            // one is the least crowded.
            if (room > best_room) {
                best_room = room;
                best = spot;
            }
        }
        placed.push_back(best);
    }
    return placed;
}

// A centre, the spread of the points around it on each axis, and a weight: the clump's chance of
// an asteroid in proportion to the sum of all weights.
struct Clump {
    double x, y, spread_x, spread_y, weight;
};

// Clumps along the belt, mostly a short way apart and now and then across an empty stretch.
std::vector<Clump> clumps_along(SeededRandom& random, double width, double height)
{
    std::vector<Clump> clumps;
    // The first clump starts within 30 units, so a belt wider than that gets at least one, which
    // strew_mines() relies on when it takes the last clump.
    for (double x = random.uniform(0.0, 30.0); x < width;) {
        // At height 80 the centres gather around 40 and are held between 16 and 64, away from the
        // edges.
        const double y = std::clamp(random.normal(height / 2.0, height / 6.0), 0.2 * height, 0.8 * height);
        clumps.push_back({x, y, random.uniform(3.0, 14.0), random.uniform(2.5, 9.0), random.uniform(0.3, 1.6)});
        // About one step in six is a long one, which leaves the empty stretches.
        x += random.below(6) == 0 ? random.uniform(70.0, 130.0) : random.uniform(10.0, 45.0);
    }
    return clumps;
}

// Asteroids in the clumps and, a few, over the whole band; none overlaps a planet's halo or
// another asteroid while there is room.
std::vector<Spot> strew_mines(SeededRandom& random, std::size_t count, double width, double height,
    const std::vector<Spot>& planets)
{
    const std::vector<Clump> clumps = clumps_along(random, width, height);
    double total = 0.0;
    for (const Clump& clump : clumps)
        total += clump.weight;
    std::vector<Spot> placed;
    for (std::size_t i = 0; i < count; ++i) {
        const int level = int(random.below(2));
        const double r = SCATTERED_MINE_RADII[level];
        const bool field = random.uniform(0.0, 1.0) < FIELD_SHARE;
        // Picks a clump by weight: with weights 0.5, 1.0 and 0.7, a pick of 1.2 passes the first,
        // leaving 0.7, and stops at the second. The pick is also drawn for a field asteroid, which
        // does not use it; skipping it there would shift the later draws and change the belt of a
        // seed.
        double pick = random.uniform(0.0, total);
        // The last clump stands in when rounding leaves the pick past all the weights.
        const Clump* clump = &clumps.back();
        for (const Clump& c : clumps) {
            if (pick < c.weight) {
                clump = &c;
                break;
            }
            pick -= c.weight;
        }
        Spot spot;
        // When no try is clear, the last spot tried stays, overlap and all, so the count is still
        // met. Planets differ: they fall back to the roomiest spot.
        for (int attempt = 0; attempt < TRIES / 20; ++attempt) {
            spot = field ? Spot {random.uniform(0.0, width), random.normal(height / 2.0, height / 4.0), r, level}
                         : Spot {wrapped(random.normal(clump->x, clump->spread_x), width),
                               random.normal(clump->y, clump->spread_y), r, level};
            // A normal draw has no bounds, so y is pulled back until the whole asteroid lies
            // within the band.
            spot.y = std::clamp(spot.y, r, height - r);
            bool clear = true;
            // The halo is allowed for as 1.3 planet radii with half a unit to spare: a planet of
            // 3.5 and an asteroid of 0.7 need more than 4.55 + 0.7 + 0.5 = 5.75 between centres.
            for (const Spot& planet : planets)
                clear = clear && apart(spot, planet, width) > 1.3 * planet.r + r + 0.5;
            for (const Spot& other : placed)
                clear = clear && apart(spot, other, width) > spot.r + other.r;
            if (clear)
                break;
        }
        placed.push_back(spot);
    }
    return placed;
}

// The order of the spots by x.
std::vector<std::size_t> by_x(const std::vector<Spot>& spots)
{
    // Sorts indices and leaves the spots in place: x values 30, 10, 20 give the order 1, 2, 0.
    // Spots with equal x keep the order in which they were drawn.
    std::vector<std::size_t> order(spots.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&spots](std::size_t a, std::size_t b) { return spots[a].x < spots[b].x; });
    return order;
}

void place(json::object& row, const Spot& spot)
{
    row["x"] = spot.x;
    row["y"] = spot.y;
    // The sector must agree with the point, so both are written together. A point exactly on the
    // far edge, x 1000, would give column 100 and is held at 99.
    row["cx"] = std::clamp(int(std::floor(spot.x / FakeBelt::SECTOR_SIZE)), 0, FakeBelt::SECTORS_X - 1);
    row["cy"] = std::clamp(int(std::floor(spot.y / FakeBelt::SECTOR_SIZE)), 0, FakeBelt::SECTORS_Y - 1);
}
}

// Everything is drawn from one generator, so the order of the draws is part of the result: adding,
// removing or moving one changes what the same seed gives from there on. The versions stay as they
// are, so call this before a client syncs.
void FakeBelt::scatter(std::int64_t seed)
{
    const double width = SECTORS_X * SECTOR_SIZE;
    const double height = SECTORS_Y * SECTOR_SIZE;
    board = board_of(SECTORS_X, SECTOR_SIZE);
    board["planet_radii"] = json::array(std::begin(SCATTERED_PLANET_RADII), std::end(SCATTERED_PLANET_RADII));
    board["mine_radii"] = json::array(std::begin(SCATTERED_MINE_RADII), std::end(SCATTERED_MINE_RADII));
    SeededRandom random(seed);

    const std::vector<Spot> planets = strew_planets(random, rocks.size(), width, height);
    const std::vector<std::size_t> planet_order = by_x(planets);
    for (std::size_t i = 0; i < planet_order.size(); ++i) {
        const std::size_t at = planet_order[i];
        // Of the grid row only the id, name and seed survive; position and look are overwritten
        // below. Position i in order of x gets id i + 1, and a name set by rename() goes back to
        // its default.
        json::object row = planet_row(int(i));
        place(row, planets[at]);
        const int ground = 1 + int(random.below(GROUNDS));
        row["size"] = planets[at].kind;
        row["type"] = int(random.below(3));
        row["ground"] = ground;
        row["halo"] = 1 + int(random.below(GLOWS));
        // Clouds may be 0, unlike the ground and halo, which start from 1; hence the extra one in
        // the bound.
        row["clouds"] = int(random.below(WEATHERS + 1));
        // An ember waste makes no draw here, so the ground also decides where the later draws fall
        // in the sequence.
        row["water"] = ground == EMBER_WASTE ? LAVA_SEA : 1 + int(random.below(2));
        row["spin"] = random.uniform(300.0, 1500.0);
        rocks[i] = std::move(row);
    }

    const std::vector<Spot> rocks_at = strew_mines(random, mines.size(), width, height, planets);
    const std::vector<std::size_t> mine_order = by_x(rocks_at);
    for (std::size_t i = 0; i < mine_order.size(); ++i) {
        const std::size_t at = mine_order[i];
        // The grid row supplies the id and slot_id; the rest is overwritten. The level must come
        // from the spot, because its radius was used to keep the asteroid clear of others.
        json::object row = mine_row(int(i));
        place(row, rocks_at[at]);
        row["level"] = rocks_at[at].kind;
        row["shape"] = int(random.below(4));
        row["spin"] = random.uniform(10.0, 60.0);
        row["lean"] = random.uniform(0.0, 40.0);
        row["yaw"] = random.uniform(0.0, 360.0);
        mines[i] = std::move(row);
    }
}

json::object FakeBelt::_section(const char* rows_key, const json::array& rows, int version, int held_version,
    qint64 from) const
{
    // Versions are compared for equality only, and a differing one brings the full rows by offset,
    // not the changes since. A caller that reports the current version midway through its walk
    // gets no further rows.
    json::object section { { "v", version } };
    // Rows the client holds at this version, or a section it finished, bring nothing.
    if (held_version == version || from < 0) {
        section["next"] = -1;
        return section;
    }
    json::array page;
    // With 250 rows in pages of 100, offset 0 answers next 100, and offset 200 ends at 250 and
    // answers -1. An offset past the end gives an empty page and -1.
    const qint64 end = std::min<qint64>(from + _page_rows, qint64(rows.size()));
    for (qint64 i = from; i < end; ++i)
        page.push_back(rows[std::size_t(i)]);
    section[rows_key] = std::move(page);
    section["next"] = end < qint64(rows.size()) ? end : -1;
    return section;
}

json::object FakeBelt::_looks_page(const json::object& params) const
{
    const int planet = int(int_in(params, "planet", -1));
    qint64 before = int_in(params, "before", -1);
    json::object answer { { "planet", planet } };
    const auto found = older_looks.find(planet);
    const json::array none;
    // A planet without older reports is answered from the empty array, giving no rows, next -1 and
    // count 0, and no entry is added to the map.
    const json::array& all = found == older_looks.end() ? none : found->second;
    // "before" -1 asks from the newest; otherwise it is the index of the first row of the page.
    const qint64 from = before < 0 ? 0 : before;
    const qint64 rows = looks_page_rows > 0 ? looks_page_rows : _page_rows;
    const qint64 end = std::min<qint64>(from + rows, qint64(all.size()));
    json::array page;
    for (qint64 i = from; i < end; ++i)
        page.push_back(all[std::size_t(i)]);
    answer["looks"] = std::move(page);
    // The caller sends this back as "before". Three reports in pages of two give next 2, then -1;
    // the count is the full number of reports, not the page's.
    answer["next"] = end < qint64(all.size()) ? end : -1;
    answer["count"] = all.size();
    return answer;
}

// Holds just the fields the reports share; callers add the ones that set a report's depth.
json::object FakeBelt::report_row(int planet, int user, double at)
{
    return json::object { { "planet", planet }, { "user", user }, { "at", at }, { "sun", 1.0 },
        { "drills", json::array { 1.0, 1.0, 1.0 } }, { "stocks", json::array { 1200.0, 800.0, 50.0 } } };
}

void FakeBelt::add_reports_at_every_depth()
{
    json::object nobody = report_row(5, 0, NOW - 120.0);
    nobody["sun"] = 1.25;
    nobody["drills"] = json::array { 0.8, 1.0, 1.2 };
    json::object counted = report_row(7, 9, NOW - 600.0);
    counted["modules"] = json::object { { "command", 3 }, { "drill", 0 } };
    counted["ships"] = json::object();
    counted["research"] = json::object { { "industry", 2 } };
    // This report and the three older ones added below.
    counted["looks"] = 4;
    json::object named = report_row(8, 9, NOW - 900.0);
    named["built"] = json::array();
    named["ship_grades"] = json::object { { "hauler", 2 } };
    named["fleet_grade"] = 1;
    json::object graded = report_row(9, 9, NOW - 1500.0);
    graded["works_grade"] = 1;
    graded["fleet_grade"] = 2;
    graded["sun"] = 0.0;
    seen = json::array { nobody, counted, named, graded };
    json::array older;
    for (int i = 1; i <= 3; ++i) {
        // Each round goes an hour further back, 4200, 7800 and 11400 seconds before NOW, which
        // keeps the newest first. The third has user 0, as nobody's planet does.
        json::object row = report_row(7, i == 3 ? 0 : 9, NOW - 600.0 - 3600.0 * i);
        row["ships"] = json::object { { "fighter", i } };
        older.push_back(std::move(row));
    }
    older_looks[7] = std::move(older);
}

json::value FakeBelt::reply(const QString& method, const json::object& params)
{
    if (method == QLatin1String("world.sync")) {
        const json::object& have = object_in(params, "have");
        const json::object& from = object_in(params, "from");
        json::object page;
        // A caller that names no board version counts as holding 0, so it gets the board as long
        // as board_version isn't 0.
        if (int_in(have, "board", 0) != board_version)
            page["board"] = json::object { { "v", board_version }, { "board", board } };
        page["planets"] = _section("rocks", rocks, planets_version, int(int_in(have, "planets", 0)), int_in(from, "planets", 0));
        page["mines"] = _section("mines", mines, mines_version, int(int_in(have, "mines", 0)), int_in(from, "mines", 0));
        page["scans"] = json::object { { "scans", scans } };
        page["tenants"] = json::object { { "tenants", tenants } };
        page["seen"] = json::object { { "seen", seen } };
        // The page is complete before the hook runs, so what a test changes there shows from the
        // next page on. The first call gets 1.
        ++_pages;
        if (after_page)
            after_page(_pages);
        return page;
    }
    if (method == QLatin1String("world.mining"))
        return json::object { { "now", now }, { "mines", stock } };
    if (method == QLatin1String("world.looks"))
        return _looks_page(params);
    return nullptr;
}

namespace {
// A coroutine keeps its own copies of parameters taken by value, so method and params stay valid
// if it outlives the call. The belt comes as a bare pointer and is not kept alive.
QCoro::Task<NetAnswer> answer_directly(FakeBelt* belt, QString method, json::object params)
{
    // Noted before the check for failure, so refused requests are listed too. A refused one does
    // not reach reply() and leaves the page count alone.
    belt->asked << method + QLatin1Char(' ') + QString::fromStdString(json::serialize(params));
    if (belt->failing.contains(method))
        co_return NetAnswer::fault(0, QStringLiteral("refused"), QStringLiteral("busy"), json::object { { "reason", "busy" } });
    co_return NetAnswer::of(0, belt->reply(method, params));
}
}

WorldWalk::Ask FakeBelt::ask()
{
    return [this](QString method, json::object params) { return answer_directly(this, std::move(method), std::move(params)); };
}

void FakeBelt::handle(FakeServer& server, const FakeRequest& request)
{
    json::value answer = reply(request.method, request.params);
    // A method reply() does not know is still answered, with an empty object, so the client isn't
    // left waiting.
    if (answer.is_null())
        answer = json::object();
    server.answer(request, answer);
}

// Each entry must be an object with "id" and "name", since at() throws on a missing key. An id
// that matches no planet changes no row, yet the version still rises and the entry is still sent
// back.
json::object FakeBelt::rename(const json::array& renamed)
{
    for (const json::value& entry : renamed) {
        const json::object& fields = entry.as_object();
        for (json::value& row : rocks) {
            if (row.as_object().at("id") == fields.at("id"))
                row.as_object()["name"] = fields.at("name");
        }
    }
    ++planets_version;
    return json::object { { "now", now }, { "renamed", renamed }, { "planets_v", planets_version } };
}

json::object FakeBelt::vanish(const json::array& mine_ids)
{
    // The rows that stay keep their order but move up to fill the gaps, so an offset from an
    // earlier page may now point at a different mine. Ids that match nothing are passed over,
    // though the event still lists them.
    json::array kept;
    for (const json::value& row : mines) {
        bool gone = false;
        for (const json::value& id : mine_ids)
            gone = gone || row.as_object().at("id") == id;
        if (!gone)
            kept.push_back(row);
    }
    mines = std::move(kept);
    ++mines_version;
    return json::object { { "now", now }, { "gone", mine_ids } };
}

// Only sends: the rows and versions change in rename() and vanish(), so call one of those first
// and pass on what it returns.
void FakeBelt::push(FakeServer& server, const json::object& params) const
{
    server.push(QStringLiteral("world.push"), params);
}
