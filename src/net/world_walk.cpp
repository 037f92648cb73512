/*
 * Pages through the world with "world.sync" requests, moving one cursor for planets and one for
 * mines until both are finished. Each page's rows go into a shared record set, read at once or on
 * a serial worker. The function finish returns waits for those reads and completes the records. It
 * must be asked for after run has ended, since it fixes then which sections brought rows.
 */
#include "net/world_walk.h"

#include "core/wire_read.h"
#include "net/belt_cache.h"

#include <boost/json.hpp>

namespace json = boost::json;

namespace {
// Missing and empty lists both give null, so _take_rows has one case to skip.
const json::array* rows_in(const json::value* rows)
{
    const json::array* list = WireRead::list_of(rows);
    return list && !list->empty() ? list : nullptr;
}

// Returns a copy, which outlives the page it came from.
json::value list_in(const json::object& page, const char* section, const char* name)
{
    const json::value* list = WireRead::at(WireRead::at(page, section), name);
    return list ? *list : json::value();
}
}

const json::object& WorldWalk::section(const json::object& page, const char* name)
{
    static const json::object none;
    const json::object* found = WireRead::object_of(WireRead::at(page, name));
    return found ? *found : none;
}

qint64 WorldWalk::carry_on(const json::object& section, qint64 was)
{
    // A finished section stays finished, and a cursor that fails to rise ends it, so a repeated
    // cursor can't loop the walk. From 200, a "next" of 300 goes on at 300; 200 again, or none,
    // finishes.
    if (was == FINISHED)
        return FINISHED;
    const qint64 next = WireRead::int64_at(section, "next", FINISHED);
    return next > was ? next : FINISHED;
}

QCoro::Task<WorldWalk::End> WorldWalk::run(Ask ask, BeltCache& belt)
{
    qint64 planets_from = 0;
    qint64 mines_from = 0;
    while (true) {
        json::object params {
            { "have", belt.have() },
            { "from", json::object { { "planets", planets_from }, { "mines", mines_from } } },
        };
        NetAnswer answer = co_await ask(QStringLiteral("world.sync"), std::move(params));
        if (!answer.ok()) {
            failure = std::move(answer);
            co_return End::FAILED;
        }
        // The page stays in its frame's memory for as long as its rows are wanted.
        const std::shared_ptr<const json::value> held = answer.take_result();
        const json::object* page = held ? held->if_object() : nullptr;
        if (!page)
            co_return End::GIVEN_UP;

        const json::object& board = section(*page, "board");
        // The board is applied to the belt at once, whatever the walk's end, so it is in place
        // when the caller takes the grid for finish.
        if (const json::object* inner = WireRead::object_of(WireRead::at(board, "board"))) {
            belt.set_board(*inner);
            belt.board_version = WireRead::int_at(board, "v");
        }

        const json::object& planets = section(*page, "planets");
        const json::object& mine_rows = section(*page, "mines");
        const int planets_v = WireRead::int_at(planets, "v");
        const int mines_v = WireRead::int_at(mine_rows, "v");
        // The first page fixes both versions. A later page with another is refused before its rows
        // are taken, as the records would mix two states of the belt; the caller then starts a new
        // walk.
        if (pages == 0) {
            planets_version = planets_v;
            mines_version = mines_v;
        } else if (planets_v != planets_version || mines_v != mines_version) {
            co_return End::MOVED;
        }

        // One section may finish pages before the other; its rows are ignored from then on, so
        // none are added twice.
        _take_rows(planets_from != FINISHED ? rows_in(WireRead::at(planets, "rocks")) : nullptr,
            mines_from != FINISHED ? rows_in(WireRead::at(mine_rows, "mines")) : nullptr, held);
        // These are replaced, not gathered: the last page's lists stand.
        scans = list_in(*page, "scans", "scans");
        tenants = list_in(*page, "tenants", "tenants");
        seen = list_in(*page, "seen", "seen");

        planets_from = carry_on(planets, planets_from);
        mines_from = carry_on(mine_rows, mines_from);
        ++pages;
        if (planets_from == FINISHED && mines_from == FINISHED)
            co_return End::COMPLETE;
        if (pages > PAGES_MAX) {
            qWarning().noquote() << QStringLiteral("belt: the walk did not finish in %1 pages; keeping what was held").arg(PAGES_MAX);
            co_return End::GIVEN_UP;
        }
    }
}

void WorldWalk::_take_rows(const json::array* planets, const json::array* mines, std::shared_ptr<const json::value> page)
{
    if (!planets && !mines)
        return;
    const std::size_t rows = (planets ? planets->size() : 0) + (mines ? mines->size() : 0);
    // Counted here rather than in the job, so the totals are right as soon as run ends, even with
    // reads still queued.
    planet_rows += planets ? planets->size() : 0;
    mine_rows += mines ? mines->size() : 0;
    // The job holds the page until its rows are records, and lets it go where it ran.
    auto read = [fresh = _fresh, planets, mines, page = std::move(page)]() mutable {
        const std::lock_guard<std::mutex> reading(fresh->lock);
        if (planets)
            fresh->records->add_planet_list(*planets);
        if (mines)
            fresh->records->add_mine_list(*mines);
        page.reset();
    };
    // Once one page is queued, every later one is too, however small; read inline, it could
    // overtake rows still waiting.
    if (!_queued && (!workers || rows <= INLINE_ROWS)) {
        read();
        return;
    }
    _queued = true;
    // Raised before the job starts, so finish can't see zero while a page is outstanding.
    _fresh->pending.fetch_add(1);
    workers->start([fresh = _fresh, read = std::move(read)]() mutable {
        read();
        {
            // Lowered under the lock, so the change can't slip between finish's check and its
            // sleep, which would lose the wake-up. read has released the same lock by now.
            const std::lock_guard<std::mutex> counted(fresh->lock);
            fresh->pending.fetch_sub(1);
        }
        fresh->read_all.notify_all();
    });
}

std::function<std::shared_ptr<BeltRecords>()> WorldWalk::finish(std::shared_ptr<const BeltRecords> held, BeltRecords::Grid grid) const
{
    // Holds the shared state itself, so it may outlive the walk. It moves the records out, so it
    // can be called only once, and it blocks its thread while pages are pending.
    return [fresh = _fresh, planets = planet_rows > 0, mines = mine_rows > 0, held = std::move(held), grid]() {
        std::unique_lock<std::mutex> finishing(fresh->lock);
        fresh->read_all.wait(finishing, [&fresh] { return fresh->pending.load() == 0; });
        return BeltCache::finish_records(std::move(fresh->records), planets, mines, held, grid);
    };
}
