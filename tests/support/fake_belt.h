#pragma once

#include "fake_handler.h"
#include "fake_request.h"
#include "net/world_walk.h"

#include <QString>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>

class FakeServer;

// The fake server's belt: a board, planet and mine rows generated from their counts, served in
// `world.sync` pages of a chosen size with versions, the live amounts of `world.mining`, older
// reports paged by `world.looks`, and `world.push` events of belt changes on demand. It works
// behind a FakeServer (as its handler, or handed these methods by the fake world) and also
// answers directly through reply(), for tests that need no socket.
class FakeBelt : public FakeHandler {
public:
    static constexpr int SECTORS_X = 100;
    static constexpr int SECTORS_Y = 8;
    static constexpr double SECTOR_SIZE = 10.0;
    static constexpr int FIRST_MINE_ID = 100000;
    static constexpr double NOW = 1700000000.0;

    // Planet i (from 0) has id i + 1 and lies in column i % SECTORS_X; mine i has id
    // FIRST_MINE_ID + i and lies in column (i * 7) % SECTORS_X. By default a walk takes five
    // pages: the planets finish on the third, the mines on the fifth.
    explicit FakeBelt(int planets = 250, int mines = 420, int page_rows = 100);

    // The seed of the belt the hand-run fake server and the map's benchmarks show.
    static constexpr std::int64_t SCATTER_SEED = 2718;
    // Lays the rows out as a belt has them, the same for the same seed: planets of four sizes
    // strewn unevenly over the band, never touching (across the wrap too), each on a ground with
    // a look; asteroids in clumps of every size along the belt with empty stretches between, and
    // a thin field thickening towards the band's middle. Ids, names and counts stay; planets and
    // mines take their ids in order of x, so low ids stay neighbours as on the grid.
    void scatter(std::int64_t seed);

    void handle(FakeServer& server, const FakeRequest& request) override;
    // The answer to one request of the belt's methods; null for any other method.
    boost::json::value reply(const QString& method, const boost::json::object& params);

    int board_version = 4;
    int planets_version = 11;
    int mines_version = 7;
    boost::json::object board;
    boost::json::array rocks;
    boost::json::array mines;
    // Sent with every page; the client keeps the last page's.
    boost::json::array scans;
    boost::json::array tenants;
    boost::json::array seen;
    // The answer of `world.mining`.
    double now = NOW;
    boost::json::array stock;
    // Older reports of each planet for `world.looks`, newest first, paged `page_rows` at a time.
    std::map<int, boost::json::array> older_looks;
    // Rows of a `world.looks` page; 0 takes the walk's page size.
    int looks_page_rows = 0;
    // Scouting reports on planets 5, 7, 8 and 9, one at each depth, as the walk's last page
    // carries them: 5 nobody holds (sun 1.25, drills 0.8); 7 counted (works {"command": 3,
    // "drill": 0}, fleet {}, research read) with four flights, three of them older pages; 8
    // named (works "built" [], fleet graded {"hauler": 2}); 9 graded only.
    void add_reports_at_every_depth();
    static boost::json::object report_row(int planet, int user, double at);

    // Called after each page is made, with the number of pages served so far; a test moves the
    // belt under a walk from here.
    std::function<void(int)> after_page;

    // Answers straight from reply(), without a socket, as a link's request function. Methods
    // listed in `failing` are refused with the reason "busy"; every request is noted in `asked`
    // as "method {params}".
    WorldWalk::Ask ask();
    QStringList failing;
    QStringList asked;

    int pages_served() const { return _pages; }
    int page_rows() const { return _page_rows; }

    static boost::json::object planet_row(int index);
    static boost::json::object mine_row(int index);
    static boost::json::object board_of(int sectors_x, double sector_size);

    // Belt changes as the server pushes them; each also changes the fake's own rows and
    // versions, as the server's would.
    boost::json::object rename(const boost::json::array& renamed);
    boost::json::object vanish(const boost::json::array& mine_ids);
    void push(FakeServer& server, const boost::json::object& params) const;

private:
    boost::json::object _section(const char* rows_key, const boost::json::array& rows, int version,
        int held_version, qint64 from) const;
    boost::json::object _looks_page(const boost::json::object& params) const;

    int _page_rows;
    int _pages = 0;
};
