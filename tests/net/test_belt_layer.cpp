/*
 * Tests how a BeltCache turns JSON rows into records, cuts the window that is drawn into a Layer,
 * and keeps live mine amounts when the records are rebuilt. A cache gets its board and rows first
 * and is then built; watch() sets the wanted window and layer_of() cuts it. Planets are windowed
 * by their cell and mines by their x position, and both wrap around the belt. The last tests check
 * Mine, Planet and Layer on their own, without a cache.
 */
#include "core/empire_state.h"
#include "net/belt_cache.h"
#include "net/layer.h"
#include "support/fake_belt.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <boost/json.hpp>

namespace json = boost::json;

namespace {
// The x is the middle of the column on a board of 10-unit sectors: column 30 gives 305. On boards
// with another sector size x and cx disagree, which does not matter here because planets are
// windowed by cx.
json::object planet_at(int id, int cx)
{
    return json::object { { "id", id }, { "cx", cx }, { "cy", 1 }, { "x", cx * 10.0 + 5.0 }, { "y", 15.0 } };
}

// Takes x and cx separately so that a test can make them disagree and show which of the two
// decides.
json::object mine_at(int id, double x, int cx)
{
    return json::object { { "id", id }, { "x", x }, { "cx", cx }, { "cy", 2 }, { "y", 25.0 } };
}

// Keeps the layer's own order, so comparing the lists checks the order as well as the members.
QList<int> planet_ids(const Layer& layer)
{
    QList<int> ids;
    for (const auto& planet : layer.planets)
        ids << planet->id;
    return ids;
}

QList<int> mine_ids(const Layer& layer)
{
    QList<int> ids;
    for (const auto& mine : layer.mines)
        ids << mine->id;
    return ids;
}

// A belt of 100 columns of 10 units.
BeltCache belt_with(const json::array& rocks, const json::array& mines, json::object board = FakeBelt::board_of(100, 10.0))
{
    // The rows are only stored by the assignments; build() makes the records from them, so it has
    // to come last.
    BeltCache belt;
    belt.set_board(board);
    belt.rocks = rocks;
    belt.mine_rows = mines;
    belt.build();
    return belt;
}
}

// The belts are made inside the tests, so no state passes from one to the next.
class TestBeltLayer : public QObject {
    Q_OBJECT

private slots:
    void watching_redraws_only_past_a_quarter_data()
    {
        QTest::addColumn<int>("drawn_centre");
        QTest::addColumn<int>("drawn_width");
        QTest::addColumn<int>("sectors_x");
        QTest::addColumn<int>("cx");
        QTest::addColumn<int>("w");
        QTest::addColumn<bool>("redraw");
        // A quarter of the drawn width 60 is 15: moving by exactly that keeps the picture, and one
        // column more redraws it.
        QTest::newRow("15 columns away") << 0 << 60 << 100 << 15 << 60 << false;
        QTest::newRow("16 columns away") << 0 << 60 << 100 << 16 << 60 << true;
        // A change of width redraws even when the centre stays where it was.
        QTest::newRow("width 61") << 0 << 60 << 100 << 0 << 61 << true;
        // Column 85 is 15 steps back from column 0 on a belt of 100, not 85 steps forward.
        QTest::newRow("15 back across x = 0") << 0 << 60 << 100 << 85 << 60 << false;
        QTest::newRow("16 back across x = 0") << 0 << 60 << 100 << 84 << 60 << true;
        // A quarter of 10 counts as 2 whole columns. From 98 to 0 is 2 steps and from 98 to 1 is
        // 3.
        QTest::newRow("forward across x = 0") << 98 << 10 << 100 << 0 << 10 << false;
        QTest::newRow("3 forward across x = 0") << 98 << 10 << 100 << 1 << 10 << true;
        // A quarter of 3 is less than one column, yet a move of one is still allowed, so a narrow
        // window does not redraw at each step.
        QTest::newRow("narrow window moves by 2") << 50 << 3 << 100 << 52 << 3 << true;
        QTest::newRow("narrow window moves by 1") << 50 << 3 << 100 << 51 << 3 << false;
        // Without columns there is nothing to wrap around, so 99 stays 99 columns away instead of
        // becoming 1.
        QTest::newRow("no board: no wrap") << 0 << 60 << 0 << 99 << 60 << true;
    }
    void watching_redraws_only_past_a_quarter()
    {
        QFETCH(int, drawn_centre);
        QFETCH(int, drawn_width);
        QFETCH(int, sectors_x);
        QFETCH(int, cx);
        QFETCH(int, w);
        QFETCH(bool, redraw);
        BeltCache belt = belt_with({}, {}, FakeBelt::board_of(sectors_x, 10.0));
        // The first watch and the cut set what counts as drawn; the second watch below is measured
        // against that.
        belt.watch(drawn_centre, drawn_width);
        belt.layer_of(EmpireState {});
        QCOMPARE(belt.watch(cx, w), redraw);
        QCOMPARE(belt.watched_centre(), cx);
        // Watching moves only the wanted centre. The drawn one stays until the next cut, so small
        // moves add up instead of being forgotten.
        QCOMPARE(belt.drawn_centre(), drawn_centre);
    }

    void first_layer_is_cut_around_column_zero()
    {
        // No watch() call has been made, so the starting window applies: 30 columns to each side
        // of column 0, ends included. Columns 30 and 70 are in, 31 and 69 are out.
        BeltCache belt = belt_with({ planet_at(1, 30), planet_at(2, 31), planet_at(3, 70), planet_at(4, 69) }, {});
        QCOMPARE(belt.watched_width(), BeltCache::FIRST_WINDOW_CELLS);
        QCOMPARE(planet_ids(*belt.layer_of(EmpireState {})), (QList<int> { 1, 3 }));
        QCOMPARE(belt.drawn_width(), 60);
    }

    void window_across_x_zero_holds_both_ends_and_own_bodies()
    {
        BeltCache belt = belt_with(
            { planet_at(1, 2), planet_at(2, 4), planet_at(3, 93), planet_at(4, 92), planet_at(5, 50), planet_at(6, 60), planet_at(7, 98) },
            {
                mine_at(10, 25.0, 2), // column 2: in
                mine_at(11, 45.0, 4), // column 4: out
                mine_at(12, 15.0, 50), // windowed by its position (column 1), not its cell
                mine_at(13, 935.0, 93), // column 93: in
                mine_at(14, 500.0, 50), // targeted
                mine_at(15, -55.0, 94), // column -5 is column 95 around the belt
            });
        // Planets 5 and 6 and mine 14 lie far outside the window, at columns 50 and 60. They are
        // drawn because a base or a mission refers to them.
        EmpireState empire;
        auto base = std::make_shared<BaseState>();
        base->planet_id = 5;
        empire.bases << base;
        auto mission = std::make_shared<Mission>();
        mission->planet_id = 6;
        mission->mine_id = 14;
        empire.missions << mission;
        // Half of 10 to each side of column 98 covers 93 to 99 and, past the seam, 0 to 3. That
        // leaves out columns 92 and 4.
        belt.watch(98, 10);
        const auto layer = belt.layer_of(empire);
        // Row order, whatever side of the seam.
        QCOMPARE(planet_ids(*layer), (QList<int> { 1, 3, 5, 6, 7 }));
        QCOMPARE(mine_ids(*layer), (QList<int> { 10, 12, 13, 14, 15 }));
        // The layer draws the copy's own objects, so a new name shows without a rebuild.
        QCOMPARE(layer->planet(3), belt.rock(3));
        QCOMPARE(layer->mine(12), belt.mine(12));
        // A planet outside the window is missing from the layer although the cache still holds it.
        QVERIFY(!layer->planet(2));
        QCOMPARE(layer->width, 1000.0);
        QCOMPARE(layer->mine_radius(1), 1.0);
    }

    void window_on_a_board_of_huge_width_visits_only_what_it_holds()
    {
        // Two billion columns and a window of more than a billion: a cut that stepped through
        // the window's columns would take minutes.
        const int columns = 2000000000;
        // The column count fits a 32-bit int, but the sum of two such columns may not: 1300000000
        // + 1200000001 is already too large. Column arithmetic has to allow for that.
        BeltCache belt = belt_with(
            { planet_at(1, 0), planet_at(2, 600000000), planet_at(3, columns - 10), planet_at(4, 1000000000) },
            { mine_at(10, 5.0, 0), mine_at(11, 600000001.5, 600000001), mine_at(12, 1300000000.0, 1300000000) },
            FakeBelt::board_of(columns, 1.0));
        belt.watch(0, 1200000001);
        const auto layer = belt.layer_of(EmpireState {});
        // The window reaches 600000000 columns to each side of 0. Planet 2 stands on its very edge
        // and planet 3 is 10 columns back across the seam.
        QCOMPARE(planet_ids(*layer), (QList<int> { 1, 2, 3 }));
        // Mine 11 lies one column past the edge, and mine 12 is 700000000 columns away by the
        // shorter way round.
        QCOMPARE(mine_ids(*layer), (QList<int> { 10 }));
        // Now the window runs from column 700000000 to 1900000000, which leaves only mine 12
        // inside.
        belt.watch(1300000000, 1200000001);
        QCOMPARE(mine_ids(*belt.layer_of(EmpireState {})), (QList<int> { 12 }));
        // A width past the belt's draws every body.
        belt.watch(7, std::numeric_limits<int>::max());
        QCOMPARE(belt.layer_of(EmpireState {})->planets.size(), 4);
    }

    void boards_that_draw_everything_or_no_mines_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("sector_size");
        QTest::addColumn<int>("planets");
        QTest::addColumn<int>("mines");
        QTest::newRow("window as wide as the belt") << 100 << 10.0 << 3 << 3;
        // A width of 0 means no limit, not an empty window.
        QTest::newRow("window of width 0") << 0 << 10.0 << 3 << 3;
        // Without a positive sector size a mine's x gives no column, so no mine is drawn. Planets
        // carry their column in the row and are not affected.
        QTest::newRow("sector size 0") << 100 << 0.0 << 3 << 0;
        // The window of 10 still applies to the planets, so only the one in column 0 remains.
        QTest::newRow("negative sector size") << 10 << -1.0 << 1 << 0;
    }
    void boards_that_draw_everything_or_no_mines()
    {
        QFETCH(int, width);
        QFETCH(double, sector_size);
        QFETCH(int, planets);
        QFETCH(int, mines);
        BeltCache belt = belt_with({ planet_at(1, 0), planet_at(2, 40), planet_at(3, 60) },
            { mine_at(10, 5.0, 0), mine_at(11, 405.0, 40), mine_at(12, 605.0, 60) }, FakeBelt::board_of(100, sector_size));
        EmpireState empire;
        auto mission = std::make_shared<Mission>();
        mission->mine_id = 11; // targeted mines are no exception
        empire.missions << mission;
        belt.watch(0, width);
        const auto layer = belt.layer_of(empire);
        QCOMPARE(layer->planets.size(), planets);
        QCOMPARE(layer->mines.size(), mines);
    }

    void board_changes_recut_the_columns()
    {
        // The mine at x = 205 lies in column 20 when sectors are 10 wide, which is the middle of
        // the window watched next.
        BeltCache belt = belt_with({}, { mine_at(10, 205.0, 20) });
        belt.watch(20, 4);
        QCOMPARE(mine_ids(*belt.layer_of(EmpireState {})), QList<int> { 10 });
        belt.set_board(FakeBelt::board_of(100, 20.0)); // the same mine now lies in column 10
        // Neither build() nor watch() ran in between: the new board alone must discard the earlier
        // cut. The window still covers columns 18 to 22, while 205 / 20 puts the mine in column
        // 10.
        QVERIFY(belt.layer_of(EmpireState {})->mines.isEmpty());
        belt.watch(10, 4);
        QCOMPARE(mine_ids(*belt.layer_of(EmpireState {})), QList<int> { 10 });
    }

    void cell_lookup_prefers_planets_and_forgets_vanished_mines()
    {
        // The 7 and the "x" stand where a row should be an object; they must be passed over
        // without upsetting their neighbours.
        BeltCache belt = belt_with({ planet_at(1, 5), json::value(7) }, { mine_at(10, 55.0, 5), mine_at(11, 75.0, 7), json::value("x") });
        // A planet row's cy is 1, a mine row's 2; put one mine in the planet's cell.
        belt.mine(10)->cy = 1;
        QCOMPARE(belt.object_at(5, 1).planet, belt.rock(1));
        // Only one of the two pointers is filled in, so the mine sharing the cell is hidden behind
        // the planet.
        QVERIFY(!belt.object_at(5, 1).mine);
        QCOMPARE(belt.object_at(7, 2).mine, belt.mine(11));
        QVERIFY(belt.object_at(8, 2).empty());
        QVERIFY(belt.forget_mine(11));
        // Forgetting reports whether there was something to forget, so a second call returns
        // false.
        QVERIFY(!belt.forget_mine(11));
        // The cell lookup has to drop the mine together with the list, or a click could still find
        // it.
        QVERIFY(belt.object_at(7, 2).empty());
        QCOMPARE(belt.mines().size(), 1);
        QCOMPARE(belt.planets().size(), 1); // rows that are not objects are skipped
    }

    void later_row_of_an_id_replaces_the_earlier()
    {
        json::object again = planet_at(1, 8);
        again["name"] = "Second";
        BeltCache belt = belt_with({ planet_at(1, 5), planet_at(2, 6), again }, {});
        // The repeated id makes two records out of three rows.
        QCOMPARE(belt.planets().size(), 2);
        QCOMPARE(belt.rock(1)->name, QStringLiteral("Second"));
        // The replacement takes the place of the earlier row, so id 1 is still first although its
        // last row came after id 2.
        QCOMPARE(belt.planets().first()->id, 1);
    }

    // A rebuild from new rows carries each live amount to the mine of the same id, wherever its
    // row now lies; a mine that vanished in between, or is no longer sent, carries nothing.
    void rebuilt_rows_carry_live_amounts_by_id_data()
    {
        QTest::addColumn<int>("filler");
        QTest::newRow("small belt") << 0;
        // Enough rows to fill several blocks of the table, so the carry is also tested across
        // block borders.
        QTest::newRow("belt of whole blocks") << 3 * RecordTable<Mine>::BLOCK_ROWS;
    }
    void rebuilt_rows_carry_live_amounts_by_id()
    {
        QFETCH(int, filler);
        json::array mines;
        for (int id = 10; id < 16; ++id)
            mines.push_back(mine_at(id, 5.0 * id, id % 10));
        // The filler ids start at 100, clear of the 10 to 16 used for the checks.
        for (int i = 0; i < filler; ++i)
            mines.push_back(mine_at(100 + i, 3.0, 0));
        BeltCache belt = belt_with({ planet_at(1, 5) }, mines);
        // Holds on to the old record so that its state can be checked after the rebuild.
        const std::shared_ptr<Mine> kept_handle = belt.mine(12);
        // Amount, time and drain all differ from an untouched mine. Mine 12, for example, holds
        // 112 left at time 50 with a drain of 6.
        for (int id = 10; id < 16; ++id)
            belt.mine(id)->take_stock(100.0 + id, 50.0, 0.5 * id);
        // Its row is sent again below, and the mine must then come back without the amount it had
        // here.
        QVERIFY(belt.forget_mine(14));

        // The server now sends them in another order, without 11, with a new 16.
        json::array fresh;
        for (int id : { 15, 16, 13, 12, 10, 14 })
            fresh.push_back(mine_at(id, 5.0 * id, id % 10));
        // Reversed so that the filler rows move as well, and a carry by position instead of by id
        // would go wrong.
        for (int i = filler - 1; i >= 0; --i)
            fresh.push_back(mine_at(100 + i, 3.0, 0));
        belt.mine_rows = fresh;
        // The old records are still held at this point, and the live amounts are taken from them
        // during the build.
        belt.build();

        QCOMPARE(belt.mines().size(), 6 + filler);
        for (int id : { 10, 12, 13, 15 }) {
            QCOMPARE(belt.mine(id)->left, 100.0 + id);
            QCOMPARE(belt.mine(id)->drain, 0.5 * id);
        }
        // A left_at of 0 means no reading: 14 was forgotten before the rebuild and 16 is new.
        for (int id : { 14, 16 })
            QCOMPARE(belt.mine(id)->left_at, 0.0);
        QVERIFY(!belt.mine(11));
        // A handle taken before keeps the old record, which the rebuild leaves as it was.
        QCOMPARE(kept_handle->left, 112.0);
        QVERIFY(kept_handle != belt.mine(12));
    }

    // A large build is carried into a slice at a time while the held copy stays live: readings,
    // scans and vanished mines that land in the held copy meanwhile are still what the adopted
    // copy shows, exactly as if everything had been carried at once.
    void readings_taken_while_a_carry_is_sliced_reach_the_new_copy()
    {
        // Two full slices and a remainder, so the carry needs more than two steps and the pushes
        // below land in the middle of it.
        const int count = 2 * BeltCache::CARRY_SLICE_ROWS + 100;
        json::array mines;
        for (int i = 0; i < count; ++i)
            mines.push_back(mine_at(1000 + i, 3.0, 0));
        BeltCache belt = belt_with({ planet_at(1, 5) }, mines);
        const int early = 1000 + 5; // carried by the first slice
        const int late = 1000 + count - 5; // carried by the last
        const int vanishing = 1000 + 7;
        const int scanned = 1000 + 9;
        // All four start with the same reading, 10 left at time 20, so any later value must come
        // from the changes made during the carry.
        for (int id : { early, late, vanishing, scanned })
            belt.mine(id)->take_stock(10.0, 20.0, 1.0);

        BeltRecords::Rows rows;
        // The list keeps a pointer to the array, so `mines` has to stay alive and in place until
        // the records are built.
        rows.lists.push_back(&mines);
        const std::shared_ptr<BeltRecords> built = BeltCache::build_records(nullptr, &rows, belt.records(), BeltRecords::Grid::of(belt.board()));
        QVERIFY(belt.begin_carry(built));
        // False means that rows remain. The first slice has now copied the old readings of the
        // early mines, which the changes below make out of date.
        QVERIFY(!belt.carry_some(BeltCache::CARRY_SLICE_ROWS));
        // Meanwhile a push and a scan land in the held copy.
        belt.take_stock(json::object { { "id", early }, { "remaining", 70.0 }, { "at", 30.0 }, { "drain", 2.0 } }, 0.0);
        // Sent without a drain, which must replace the held drain of 1 with 0.
        belt.take_stock(json::object { { "id", late }, { "remaining", 80.0 }, { "at", 31.0 } }, 0.0);
        QVERIFY(belt.forget_mine(vanishing));
        belt.mine(scanned)->take_frozen(5.0, 40.0);
        // The scan was written straight into the record, so the cache has to be told of it. A push
        // or a forgotten mine goes through the cache itself.
        belt.note_reading(scanned);
        while (!belt.carry_some(BeltCache::CARRY_SLICE_ROWS)) {
        }
        // Only adopted once carry_some has returned true; before that some rows would lack their
        // readings.
        belt.adopt(built);

        QCOMPARE(belt.mines().size(), count);
        QCOMPARE(belt.mine(early)->left, 70.0);
        QCOMPARE(belt.mine(early)->drain, 2.0);
        QCOMPARE(belt.mine(late)->left, 80.0);
        QCOMPARE(belt.mine(late)->left_at, 31.0);
        QCOMPARE(belt.mine(late)->drain, 0.0);
        // The rows still hold the vanished mine: it comes back with no reading of its own.
        QCOMPARE(belt.mine(vanishing)->left_at, 0.0);
        QCOMPARE(belt.mine(scanned)->left, 5.0);
        QCOMPARE(belt.mine(scanned)->drain, 0.0);
        // This mine had no reading in the held copy, so it must have none in the new one.
        QCOMPARE(belt.mine(1000)->left_at, 0.0);
    }

    void mine_readings_never_go_back_in_time_data()
    {
        QTest::addColumn<double>("held_drain");
        QTest::addColumn<double>("scan_at");
        QTest::addColumn<double>("left");
        QTest::newRow("older scan, live reading with drain") << 2.0 << 50.0 << 100.0;
        QTest::newRow("older scan, reading without drain") << 0.0 << 50.0 << 100.0;
        // At equal times a live reading with a drain outranks the scan, because a frozen amount
        // would stop the countdown.
        QTest::newRow("same time, live reading with drain") << 2.0 << 60.0 << 100.0;
        // With no drain to lose, a scan of the same moment is taken.
        QTest::newRow("same time, reading without drain") << 0.0 << 60.0 << 7.0;
        QTest::newRow("newer scan") << 2.0 << 61.0 << 7.0;
    }
    void mine_readings_never_go_back_in_time()
    {
        QFETCH(double, held_drain);
        QFETCH(double, scan_at);
        QFETCH(double, left);
        Mine mine;
        // The held reading is 100 left at time 60; the scan offers 7, so the result shows which of
        // the two was kept.
        mine.take_stock(100.0, 60.0, held_drain);
        mine.take_frozen(7.0, scan_at);
        QCOMPARE(mine.left, left);
    }

    void remaining_amount_drains_to_zero()
    {
        Mine mine;
        mine.take_stock(100.0, 10.0, 2.0);
        // From time 10 to 40 the mine loses 30 * 2 = 60 of its 100.
        QCOMPARE(mine.remaining_at(40.0), 40.0);
        // By then 120 would have drained, so the result stops at 0 instead of going to -20.
        QCOMPARE(mine.remaining_at(70.0), 0.0);
        mine.take_stock(5.0, 9.0, 0.0); // older: ignored
        QCOMPARE(mine.remaining_at(40.0), 40.0);
        mine.take_stock(5.0, 80.0, 0.0);
        // Without a drain the amount stays the same however much time passes.
        QCOMPARE(mine.remaining_at(1e9), 5.0);
        QCOMPARE(mine.shown_res(), Mine::NO_RES);
        QCOMPARE(mine.address(), QStringLiteral("1:0:0"));
    }

    void wrapping_arithmetic_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("wrapped");
        // The signed shortest way from x to `to`, negative when it leads back.
        QTest::addColumn<double>("delta");
        QTest::newRow("inside") << 100.0 << 30.0 << 40.0 << 30.0 << 10.0;
        QTest::newRow("below 0") << 100.0 << -1.0 << 5.0 << 99.0 << 6.0;
        // 250 wraps to 50, and from there to 45 is 5 back.
        QTest::newRow("past the end") << 100.0 << 250.0 << 45.0 << 50.0 << -5.0;
        QTest::newRow("across the seam") << 100.0 << 95.0 << 5.0 << 95.0 << 10.0;
        QTest::newRow("back across the seam") << 100.0 << 5.0 << 95.0 << 5.0 << -10.0;
        // Both ways round are equally long here, and the positive one is chosen.
        QTest::newRow("exactly half way") << 100.0 << 0.0 << 50.0 << 0.0 << 50.0;
        // A width of 0 turns wrapping off, so x comes back unchanged and the delta is a plain
        // difference.
        QTest::newRow("no board") << 0.0 << -7.0 << 3.0 << -7.0 << 10.0;
    }
    void wrapping_arithmetic()
    {
        QFETCH(double, width);
        QFETCH(double, x);
        QFETCH(double, to);
        QFETCH(double, wrapped);
        QFETCH(double, delta);
        Layer layer;
        layer.width = width;
        QCOMPARE(layer.wrap_x(x), wrapped);
        QCOMPARE(layer.delta_x(x, to), delta);
        // With the same y at both ends, the distance is the wrapped x distance alone.
        QCOMPARE(layer.distance(x, 0.0, to, 0.0), std::abs(delta));
    }

    void wrapping_stays_on_the_board_for_any_finite_x()
    {
        for (const double width : { 1000.0, 100.0, 0.3, 1e300 }) {
            Layer layer;
            layer.width = width;
            // The tiny negative value matters: adding the width to -1e-300 rounds to the width
            // itself, which is already off the board.
            for (const double x : { 8.1e34, -8.1e34, 1e300, -1e300, 1.7e308, -1.7e308, -1e-300, 123456789.125 }) {
                const double wrapped = layer.wrap_x(x);
                QVERIFY2(wrapped >= 0.0 && wrapped < width, qPrintable(QStringLiteral("%1 in %2 gave %3").arg(x).arg(width).arg(wrapped)));
                // For 1.7e308 the plain difference of the two ends would overflow to infinity, so
                // they have to be brought onto the board before subtracting.
                const double delta = layer.delta_x(-x, x);
                QVERIFY2(std::isfinite(delta) && std::abs(delta) <= width / 2.0, qPrintable(QStringLiteral("delta %1").arg(delta)));
            }
        }
    }

    void layer_lookups()
    {
        Layer layer;
        // With no radii at all the answer is 0, not a read past the end.
        QCOMPARE(layer.planet_radius(0), 0.0);
        layer.planet_radii = { 2.0, 3.0 };
        QCOMPARE(layer.planet_radius(1), 3.0);
        // An index outside the list, on either side, falls back to the first radius.
        QCOMPARE(layer.planet_radius(-1), 2.0);
        QCOMPARE(layer.planet_radius(2), 2.0);
        QCOMPARE(Layer::address_of(12, 3), QStringLiteral("1:12:3"));
        auto first = std::make_shared<Planet>();
        first->id = 4;
        layer.planets << first;
        // This lookup also makes sure that an index exists before the list grows below.
        QCOMPARE(layer.planet(4), first);
        // The index follows a list that grew.
        auto second = std::make_shared<Planet>();
        second->id = 9;
        layer.planets << second;
        QCOMPARE(layer.planet(9), second);
        QVERIFY(!layer.planet(5));
    }

    void rows_read_leniently()
    {
        // Wrong values do not reject the row. A fraction is cut off (3.9 to 3), a number given as
        // text counts as missing, and 1e20 is held at the largest int.
        const auto planet = Planet::from_row(json::parse(R"({"id":3.9,"name":"Ka","cx":"2","type":2,"spin":12.5,"seed":1e20})").as_object());
        QCOMPARE(planet->id, 3);
        QCOMPARE(planet->name, QStringLiteral("Ka"));
        QCOMPARE(planet->cx, 0);
        QCOMPARE(planet->type, Quivern::PlanetType::C);
        QCOMPARE(planet->spin_seconds, 12.5);
        QCOMPARE(planet->seed, std::numeric_limits<int>::max());
        // A type outside the known range becomes M instead of an invalid enum value.
        QCOMPARE(Planet::from_row(json::parse(R"({"type":9})").as_object())->type, Quivern::PlanetType::M);
        const auto mine = Mine::from_row(json::parse(R"({"id":5,"lean":3.5,"yaw":-2,"shape":2,"level":1})").as_object());
        QCOMPARE(mine->spin_lean, 3.5);
        QCOMPARE(mine->spin_yaw, -2.0);
        QCOMPARE(mine->shape, 2);
        // A mine whose row mentions no scan gets -1, which cannot be confused with a scan at time
        // 0.
        QCOMPARE(mine->scanned_at, -1.0);
    }
};

// These tests open no window, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestBeltLayer)
#include "test_belt_layer.moc"
