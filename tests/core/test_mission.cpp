/*
 * Checks how a Mission read from a JSON row answers questions about a moment in time: its phase,
 * progress, position, cargo and whether it can still turn back. ViewUnpack builds the object from
 * the row, and the queries take the time as an argument, so no clock is involved and the same
 * object can be asked about many moments. Some slots change a field between queries to show that
 * answers follow the current fields. The last slot covers the separate forecast reader.
 */
#include "core/view_unpack.h"

#include <boost/json.hpp>
#include <QTest>
#include <cmath>

namespace json = boost::json;

namespace {

// A wrapping belt of a fixed width, as the drawn layer gives it.
struct Belt {
    double width = 1000.0;
    // Using floor brings negative positions into 0..width as well: -50 becomes 950, where fmod
    // would keep -50.
    double wrap_x(double x) const { return x - std::floor(x / width) * width; }
    double delta_x(double from, double to) const
    {
        // The wrapped difference lies in 0..width, and anything beyond half the belt is shorter
        // the other way. From 950 to 50 gives 100; from 50 to 950 gives 900, so -100. Exactly half
        // stays positive.
        const double d = wrap_x(to - from);
        return d > width / 2 ? d - width : d;
    }
};

// The row must be a JSON object. The result is not const, so a test can alter single fields after
// reading.
std::shared_ptr<Mission> mission_of(const char* row)
{
    return ViewUnpack::mission(json::parse(row).as_object());
}

// Three legs of 100 each: outbound from 100 to 200, mining to 300, inbound to 400.
const char* const TIMED = R"({"departed_at": 100, "arrive_at": 200, "mine_until": 300, "return_at": 400})";

} // namespace

class TestMission : public QObject {
    Q_OBJECT
private slots:
    void timed_journey_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("now");
        QTest::addColumn<int>("phase");
        QTest::addColumn<double>("progress");
        // The share is the distance from home along the route, 0 at home and 1 at the target,
        // whereas progress restarts with each phase. At 350 the way back is half done, so the
        // share is 1 - 50 / 100 = 0.5.
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("ends_at");
        QTest::addColumn<int>("march");
        QTest::addColumn<bool>("facing_home");
        QTest::newRow("outbound") << "" << 150.0 << int(Mission::OUTBOUND) << 0.5 << 0.5 << 200.0 << int(Quivern::MINE) << false;
        QTest::newRow("mining") << "" << 250.0 << int(Mission::MINING) << 0.5 << 1.0 << 300.0 << int(Quivern::HOLD) << false;
        QTest::newRow("inbound") << "" << 350.0 << int(Mission::INBOUND) << 0.5 << 0.5 << 400.0 << int(Quivern::HOME) << true;
        // The end time itself already counts as DONE: at exactly 400 the mission is home, with
        // share 0.
        QTest::newRow("done") << "" << 400.0 << int(Mission::DONE) << 1.0 << 0.0 << 400.0 << int(Quivern::HOME) << true;
        // A colony mission does not come back, so when done it keeps share 1 and does not face
        // home.
        QTest::newRow("settler done stays") << "colony" << 400.0 << int(Mission::DONE) << 1.0 << 1.0 << 400.0 << int(Quivern::SETTLE) << false;
        QTest::newRow("scout outbound") << "scout" << 150.0 << int(Mission::OUTBOUND) << 0.5 << 0.5 << 200.0 << int(Quivern::SCAN) << false;
        // Times before departure are clamped: (50 - 100) / 100 would be -0.5, but progress and
        // share stay at 0.
        QTest::newRow("before departure") << "" << 50.0 << int(Mission::OUTBOUND) << 0.0 << 0.0 << 200.0 << int(Quivern::MINE) << false;
    }
    void timed_journey()
    {
        QFETCH(QString, kind);
        QFETCH(double, now);
        QFETCH(int, phase);
        QFETCH(double, progress);
        QFETCH(double, share);
        QFETCH(double, ends_at);
        QFETCH(int, march);
        QFETCH(bool, facing_home);
        auto mission = mission_of(TIMED);
        mission->kind = kind;
        QCOMPARE(int(mission->phase_at(now)), phase);
        QCOMPARE(mission->phase_progress(now), progress);
        QCOMPARE(mission->route_share(now), share);
        QCOMPARE(mission->phase_ends_at(now), ends_at);
        QVERIFY(mission->phase_ends_known(now));
        QVERIFY(!mission->phase_ends_about(now));
        QCOMPARE(int(mission->march_kind(now)), march);
        QCOMPARE(mission->facing_home(now), facing_home);
    }

    void open_mining_follows_the_cargo()
    {
        // Without mine_until the mining has no end time. Here cargo_ends is an amount at which the
        // cargo stops growing, not a moment.
        const auto mission = mission_of(R"({"departed_at": 100, "arrive_at": 200, "cargo_amount": 10,
            "cargo_since": 200, "cargo_rate": 2, "cargo_ends": 100})");
        QCOMPARE(mission->mine_until, -1.0);
        QCOMPARE(mission->phase_at(10000), Mission::MINING);
        // 10 + 2 * (230 - 200) = 70. At 300 the same sum gives 210 and is capped at 100; at 150,
        // before cargo_since, no time has passed and the amount stays 10.
        QCOMPARE(mission->cargo_at(230), 70.0);
        QCOMPARE(mission->cargo_at(300), 100.0);
        QCOMPARE(mission->cargo_at(150), 10.0);
        // With no end time, progress is measured by cargo: 70 of 100.
        QCOMPARE(mission->phase_progress(230), 0.7);
        QCOMPARE(mission->phase_ends_known(230), false);
        QCOMPARE(mission->phase_ends_about(230), false);
        QCOMPARE(mission->phase_ends_at(230), -1.0);
        // An estimated end makes the end known but also marks it as approximate, so both queries
        // turn true.
        mission->mine_until_about = 500;
        QCOMPARE(mission->phase_ends_known(230), true);
        QCOMPARE(mission->phase_ends_about(230), true);
        QCOMPARE(mission->phase_ends_at(230), 500.0);
        // A cap of 0 means no cap: the cargo grows freely to 2010, and progress stays 0 because
        // there is nothing to divide by.
        mission->cargo_ends = 0;
        QCOMPARE(mission->phase_progress(230), 0.0);
        QCOMPARE(mission->cargo_at(1200), 10.0 + 2 * 1000.0); // nothing caps it
        mission->cargo_rate = 0;
        QCOMPARE(mission->cargo_at(1200), 10.0);
    }

    void return_time_unknown_counts_as_home()
    {
        const auto mission = mission_of(R"({"departed_at": 100, "arrive_at": 200, "mine_until": 300})");
        // The missing return_at reads as -1, which must not be compared as a time long past, or
        // the phase would be DONE.
        QCOMPARE(mission->phase_at(350), Mission::INBOUND);
        QCOMPARE(mission->phase_progress(350), 1.0);
        QCOMPARE(mission->route_share(350), 0.0);
    }

    void raid_waits_for_its_battle()
    {
        const auto mission = mission_of(R"({"kind": "attack", "departed_at": 100, "arrive_at": 200, "mine_until": 300, "return_at": 400})");
        QVERIFY(!mission->awaiting_battle(150));
        // An attack that has arrived but not fought is held at the target: its end is unknown (-1)
        // although mine_until is 300, and it still marches as ATTACK.
        QVERIFY(mission->awaiting_battle(250));
        QCOMPARE(mission->phase_progress(250), 1.0);
        QCOMPARE(mission->phase_ends_at(250), -1.0);
        QCOMPARE(mission->phase_ends_known(250), false);
        QCOMPARE(mission->march_kind(250), Quivern::ATTACK);
        mission->fought = true;
        QVERIFY(!mission->awaiting_battle(250));
        // Once fought, the march turns to HOME while the phase still runs until 300.
        QCOMPARE(mission->march_kind(250), Quivern::HOME);
        QCOMPARE(mission->phase_ends_at(250), 300.0);
    }

    void point_takes_the_short_way_across_the_seam()
    {
        const auto mission = mission_of(TIMED);
        const Belt belt;
        const QVector2D home(950, 10), target(50, 30);
        // The short way from 950 to 50 is +100 across the seam. Halfway is 950 + 50 = 1000, which
        // wraps to 0; y does not wrap and is simply midway between 10 and 30.
        const QVector2D half = mission->point_at(150, home, target, belt);
        QCOMPARE(half.x(), 0.0f);
        QCOMPARE(half.y(), 20.0f);
        QCOMPARE(mission->point_at(125, home, target, belt).x(), 975.0f);
        // Three quarters of the way is 950 + 75 = 1025, wrapped to 25.
        QCOMPARE(mission->point_at(175, home, target, belt).x(), 25.0f);
        QCOMPARE(mission->point_at(250, home, target, belt), target);
        QCOMPARE(mission->point_at(450, home, target, belt), home);
    }

    void recall_window_data()
    {
        QTest::addColumn<double>("until");
        QTest::addColumn<double>("now");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("-1 always") << -1.0 << 1e9 << true;
        QTest::newRow("before 500") << 500.0 << 499.0 << true;
        QTest::newRow("at 500") << 500.0 << 500.0 << false;
        // The time -10 lies before 0, so a plain \"now < until\" would allow the recall; 0 has to
        // be handled as its own case. Other limits exclude the limit itself, as the row at 500
        // shows.
        QTest::newRow("0 never") << 0.0 << -10.0 << false;
    }
    void recall_window()
    {
        QFETCH(double, until);
        QFETCH(double, now);
        QFETCH(bool, allowed);
        const auto mission = mission_of(qPrintable(QString(R"({"recall_until": %1})").arg(until)));
        QCOMPARE(mission->can_turn_back(now), allowed);
    }

    void reader_defaults_and_exact_lists()
    {
        const auto plain = mission_of("{}");
        QCOMPARE(plain->base_index, 0);
        // Ids default to -1 because 0 is a valid id: further down, planet_id 0 counts as bound for
        // a planet.
        QCOMPARE(plain->mine_id, -1);
        QCOMPARE(plain->planet_id, -1);
        QCOMPARE(plain->recall_until, 0.0);
        QCOMPARE(plain->cargo_res, -1);
        QCOMPARE(plain->return_at, -1.0);
        QVERIFY(!plain->can_turn_back(0));
        QVERIFY(!plain->bound_for_planet());
        // A place needs exactly two numbers and a loot exactly three. Any other shape leaves the
        // whole field at its default instead of filling part of it.
        for (const char* row : {R"({"place": [4], "loot": [1, 2]})", R"({"place": [4, 5, 6], "loot": [1, 2, 3, 4]})",
                                R"({"place": "4:5", "loot": {"0": 1}})"}) {
            const auto mission = mission_of(row);
            QCOMPARE(mission->place, QPoint(-1, -1));
            QCOMPARE(mission->loot_total(), 0.0);
        }
        const auto full = mission_of(R"({"place": [4, 5], "loot": [1, 2, 3.5], "planet_id": 0, "kind": "colony",
            "ships": {"colony": 1, "scout": 2, "fighter": 0}, "destroyed": {"scout": 1}, "ambushed": true})");
        QCOMPARE(full->place, QPoint(4, 5));
        QCOMPARE(full->loot_total(), 6.5);
        QVERIFY(full->bound_for_planet());
        QVERIFY(full->is_colony());
        // The entry with count 0 is dropped on reading, so the fighter does not appear and the
        // total is 1 + 2 = 3.
        QCOMPARE(full->ships, (IdCounts{{"colony", 1}, {"scout", 2}}));
        QCOMPARE(full->ship_count(), 3);
        QCOMPARE(full->destroyed.value("scout"), 1);
        QVERIFY(full->ambushed);
    }

    void infinite_times_give_finite_shares()
    {
        // 1e400 exceeds the double range and is read as infinity. Infinity divided by infinity, or
        // times zero, is NaN, which would spread into the drawn position, so the queries must
        // return 0 instead and leave the point at home.
        const auto mission = mission_of(R"({"departed_at": -1e400, "arrive_at": 1e400, "mine_until": 1e400,
            "cargo_rate": 1e400, "cargo_ends": 1e400})");
        QCOMPARE(mission->phase_at(0), Mission::OUTBOUND);
        QCOMPARE(mission->phase_progress(0), 0.0);
        QCOMPARE(mission->route_share(0), 0.0);
        QCOMPARE(mission->cargo_at(0), 0.0);
        QCOMPARE(mission->cargo_at(-5), 0.0);
        const Belt belt;
        const QVector2D point = mission->point_at(0, QVector2D(10, 0), QVector2D(20, 0), belt);
        QCOMPARE(point.x(), 10.0f);
    }

    void ship_count_saturates()
    {
        // The sum of 4000000000 does not fit an int; the count stops at the maximum rather than
        // turning negative.
        const auto mission = mission_of(R"({"ships": {"a": 2000000000, "b": 2000000000}})");
        QCOMPARE(mission->ship_count(), std::numeric_limits<int>::max());
    }

    void forecast_reader()
    {
        const auto bare = ViewUnpack::plan(json::parse("{}"));
        QCOMPARE(bare->cargo_res, -1);
        // A forecast is ok as long as it carries no reason; the reason \"fleets\" below makes it
        // not ok.
        QVERIFY(bare->ok());
        QCOMPARE(bare->asked_id, -1);
        const auto plan = ViewUnpack::plan(json::parse(R"({"distance": 12.5, "cargo_res": 2, "reason": "fleets",
            "known_at": -1, "ships": 3.7, "exhausts_mine": true, "ambush_chance": 0.25, "asked_id": 9})"));
        QCOMPARE(plan->distance, 12.5);
        QCOMPARE(plan->cargo_res, 2);
        QVERIFY(!plan->ok());
        QCOMPARE(plan->known_at, -1.0);
        QCOMPARE(plan->ships, 3);
        QVERIFY(plan->exhausts_mine);
        QCOMPARE(plan->ambush_chance, 0.25);
        QCOMPARE(plan->asked_id, -1); // only the game object fills it
        // JSON that is not an object still yields a forecast with default values, not a null
        // pointer.
        QVERIFY(ViewUnpack::plan(json::parse("[1]"))->ok());
    }
};

QTEST_GUILESS_MAIN(TestMission)
#include "test_mission.moc"
