/*
 * Runs a WorldCopy against a FakeBelt and checks what its Knowledge then holds: reports, scans,
 * holders and alliance seats. Most tests fill the belt's rows first, let _walked() sync a copy
 * from them, and then read the result or feed in further pages and scans. The belt logs its
 * requests, so the paging tests can also tell when no request was made. A few tests skip the walk
 * and give parsed JSON straight to Knowledge or PlanetReport. The empire is shared by the fixture
 * and emptied before each test.
 */
#include "core/alliance_view.h"
#include "core/empire_state.h"
#include "net/knowledge.h"
#include "net/world_copy.h"
#include "support/fake_belt.h"

#include <QSignalSpy>
#include <QTest>
#include <boost/json.hpp>

namespace json = boost::json;

namespace {
// One report row as the server sends it. User 0, the default, makes a report that shows no holder.
json::object report(int planet, double at, int user = 0)
{
    return json::object { { "planet", planet }, { "at", at }, { "user", user } };
}

// Keeps the list's own order, so comparing the result checks the sorting as well as the content.
QList<double> times_of(const PlanetReport::List& reports)
{
    QList<double> times;
    for (const auto& one : reports)
        times << one->at;
    return times;
}

// Awaits nothing, so its task is already finished when the caller gets it. The list behind asked
// has to outlive the call; the other parameters are held by value in the coroutine.
QCoro::Task<NetAnswer> answer_with(QStringList* asked, QString method, json::object params, json::value result)
{
    *asked << method + QLatin1Char(' ') + QString::fromStdString(json::serialize(params));
    co_return NetAnswer::of(0, std::move(result));
}

json::value parsed(const char* text)
{
    return json::parse(text);
}
}

class TestKnowledge : public QObject {
    Q_OBJECT

    EmpireState _empire;

    // The clock stands still at FakeBelt::NOW. The second callback names its return type to hand
    // out the fixture's own _empire and not a copy, so bases a test adds later are seen too.
    std::unique_ptr<WorldCopy> _copy()
    {
        return std::make_unique<WorldCopy>([] { return FakeBelt::NOW; }, [this]() -> const EmpireState& { return _empire; });
    }

    // A copy of a 20-planet belt whose walk brought these report rows.
    std::unique_ptr<WorldCopy> _walked(FakeBelt& belt, json::array seen)
    {
        // Has to come before the sync, which reads the rows from the belt.
        belt.seen = std::move(seen);
        auto copy = _copy();
        // QTRY_VERIFY leaves its function with a bare return when it fails, which a function
        // returning a pointer does not allow. The void lambda takes that return, so a failed wait
        // is recorded and the copy still goes back to the test.
        [&] {
            auto task = copy->sync(belt.ask());
            QTRY_VERIFY(task.isReady());
        }();
        return copy;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so bases added by one test
    // do not reach the next.
    void init()
    {
        _empire = EmpireState {};
    }

    void older_reports_are_paged_newest_first()
    {
        FakeBelt belt(20, 0, 2);
        json::object newest = report(7, 900.0, 3);
        // The server's count of reports for the planet: 5 against the 2 held is what makes
        // more_looks() true.
        newest["looks"] = 5;
        auto copy = _walked(belt, { report(7, 100.0), newest });
        Knowledge& known = copy->knowledge();
        QCOMPARE(times_of(known.reports_of(7)), (QList<double> { 900.0, 100.0 }));
        QCOMPARE(known.looks_count(7), 5);
        QVERIFY(known.more_looks(7));

        // The server's history repeats the newest report, which replaces the one held.
        json::object repeated = report(7, 900.0, 4);
        belt.older_looks[7] = json::array { repeated, report(7, 800.0), report(7, 700.0), report(7, 600.0) };
        QSignalSpy loaded(copy.get(), &WorldCopy::looks_loaded);
        // Drops the walk's own requests, so that the comparison below sees only the paging.
        belt.asked.clear();
        QVERIFY(copy->load_looks(belt.ask(), 7).isReady());
        QCOMPARE(belt.asked, QStringList { QStringLiteral(R"(world.looks {"planet":7,"before":-1})") });
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded[0][0].toInt(), 7);
        // The page brought 900 and 800. The 900 took the place of the one held, as its user 4
        // shows, and the 100 from the walk stayed behind them.
        QCOMPARE(times_of(known.reports_of(7)), (QList<double> { 900.0, 800.0, 100.0 }));
        QCOMPARE(known.report_of(7)->user, 4);
        QVERIFY(known.more_looks(7)); // "next" 2

        QVERIFY(copy->load_looks(belt.ask(), 7).isReady());
        QCOMPARE(belt.asked.last(), QStringLiteral(R"(world.looks {"planet":7,"before":2})"));
        // The second page adds 700 and 600, giving 900, 800, 700, 600 and 100.
        QCOMPARE(known.reports_of(7).size(), 5);
        QVERIFY(!known.more_looks(7)); // "next" -1
        // The server counts 4, but 5 are held.
        QCOMPARE(known.looks_count(7), 5);
        // With no more pages to fetch, the call finishes at once and the log stays at two
        // requests.
        QVERIFY(copy->load_looks(belt.ask(), 7).isReady());
        QCOMPARE(belt.asked.size(), 2);
    }

    void one_page_request_per_planet_at_a_time()
    {
        FakeBelt belt(20, 0, 2);
        json::object row = report(7, 900.0);
        row["looks"] = 3;
        auto copy = _walked(belt, { row });
        Knowledge& known = copy->knowledge();
        // Marks planet 7 as being asked for and returns the cursor to send, -1 for the first page.
        // Until release_page() the mark makes more_looks() false and load_looks() finish without a
        // request.
        QCOMPARE(known.hold_page(7), -1.0);
        QVERIFY(!known.more_looks(7));
        belt.asked.clear();
        QVERIFY(copy->load_looks(belt.ask(), 7).isReady());
        QVERIFY(belt.asked.isEmpty());
        // A walk drops the reports but not the mark of a page under way.
        known.clear_reports();
        QVERIFY(known.asking(7));
        known.release_page(7);
        // A negative id names no planet, so nothing is asked.
        QVERIFY(copy->load_looks(belt.ask(), -1).isReady());
        QVERIFY(belt.asked.isEmpty());
    }

    void answers_that_do_not_fit_are_ignored_and_release_the_mark_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("result");
        // The outer planet decides: the row inside names 7, yet the answer is for 8 and is dropped
        // whole.
        QTest::newRow("another planet") << false << R"({"planet":8,"looks":[{"planet":7,"at":5}],"next":-1})";
        QTest::newRow("no planet") << false << R"({"looks":[{"planet":7,"at":5}],"next":-1})";
        QTest::newRow("not an object") << false << R"([1])";
        QTest::newRow("refused") << true << R"({})";
    }
    void answers_that_do_not_fit_are_ignored_and_release_the_mark()
    {
        QFETCH(bool, fails);
        QFETCH(QString, result);
        FakeBelt belt(20, 0, 2);
        json::object row = report(7, 900.0);
        row["looks"] = 3;
        auto copy = _walked(belt, { row });
        QSignalSpy loaded(copy.get(), &WorldCopy::looks_loaded);
        QSignalSpy failed(copy.get(), &WorldCopy::request_failed);
        QStringList asked;
        const json::value answer = json::parse(result.toStdString());
        // Captures asked and answer by reference, so both must live until the task is done.
        WorldCopy::Ask ask = [&](QString method, json::object params) { return answer_with(&asked, method, params, answer); };
        if (fails) {
            belt.failing << QStringLiteral("world.looks");
            ask = belt.ask();
        }
        QVERIFY(copy->load_looks(ask, 7).isReady());
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(failed.count(), 0); // quiet
        QCOMPARE(copy->knowledge().reports_of(7).size(), 1);
        QVERIFY(!copy->knowledge().asking(7));
        // One report is held of the 3 counted, and the mark is gone, so the same page can be asked
        // for again.
        QVERIFY(copy->knowledge().more_looks(7));
    }

    void page_for_a_planet_whose_reports_were_withdrawn_is_dropped()
    {
        Knowledge known;
        BeltCache belt;
        // Nothing is held for planet 7, so the page is turned away and does not start a new list.
        QVERIFY(!known.take_page(7, parsed(R"({"looks":[{"planet":7,"at":5}],"next":3})").as_object()));
        QVERIFY(known.reports_of(7).isEmpty());
        const json::value ids = parsed("[7]");
        QVERIFY(!known.forget(&ids, belt));
    }

    void folding_replaces_only_the_planets_named()
    {
        PlanetReport::ByPlanet reports;
        const json::value first = parsed(R"([{"planet":1,"at":10},{"planet":2,"at":20},{"planet":2,"at":30}])");
        const json::value second = parsed(R"([{"planet":2,"at":5},{"planet":-1,"at":7},3,{"planet":2,"at":50}])");
        PlanetReport::fold(reports, &first);
        // Planet 2's 20 and 30 give way to 5 and 50, sorted newest first. Both new rows survive,
        // so the old list is dropped once per fold and not once per row. Planet 1 is not named and
        // keeps its 10; the row for -1 and the bare 3 are skipped.
        PlanetReport::fold(reports, &second);
        QCOMPARE(times_of(reports.value(1)), QList<double> { 10.0 });
        QCOMPARE(times_of(reports.value(2)), (QList<double> { 50.0, 5.0 }));
        QVERIFY(!reports.contains(-1));
    }

    void report_depths_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("fleet");
        QTest::addColumn<int>("works");
        QTest::addColumn<int>("size");
        // An empty ships object still counts as a counted fleet, one of size 0.
        QTest::newRow("empty fleet counted") << R"({"planet":1,"ships":{},"modules":{"drill":0}})" << int(PlanetReport::COUNTED) << int(PlanetReport::COUNTED) << 0;
        // 2, 0 and 3.7 give 5: the fraction is dropped, not rounded up. With no modules or built,
        // the works stay at GRADE.
        QTest::newRow("counted with zeros kept") << R"({"planet":1,"ships":{"a":2,"b":0,"c":3.7}})" << int(PlanetReport::COUNTED) << int(PlanetReport::GRADE) << 5;
        QTest::newRow("named") << R"({"planet":1,"ship_grades":{"a":2},"built":["drill"]})" << int(PlanetReport::NAMED) << int(PlanetReport::NAMED) << 0;
        // Fields of the wrong JSON type count as absent, which leaves the lowest depth.
        QTest::newRow("graded") << R"({"planet":1,"ships":[1],"built":{}})" << int(PlanetReport::GRADE) << int(PlanetReport::GRADE) << 0;
    }
    void report_depths()
    {
        QFETCH(QString, row);
        QFETCH(int, fleet);
        QFETCH(int, works);
        QFETCH(int, size);
        const auto one = PlanetReport::from_wire(json::parse(row.toStdString()).as_object());
        QCOMPARE(int(one->fleet_depth()), fleet);
        QCOMPARE(int(one->works_depth()), works);
        QCOMPARE(one->fleet_size(), size);
        QVERIFY(!PlanetReport::from_wire(parsed(R"({"at":1})").as_object()));
    }

    void scans_write_into_the_mines()
    {
        FakeBelt belt(1, 3, 10);
        auto copy = _walked(belt, {});
        Knowledge& known = copy->knowledge();
        // The ids 100000 and 100001 written in the JSON below must stay equal to this id and the
        // next.
        const int first = FakeBelt::FIRST_MINE_ID;
        const json::value scans = json::parse(R"([{"id":100000,"res":2,"capacity":500,"at":40,"remaining":300},
            {"id":100001,"res":1,"capacity":50},{"id":5},"x"])");
        QVERIFY(known.take_scans(&scans, copy->belt()));
        const auto scanned = copy->belt().mine(first);
        QCOMPARE(scanned->shown_res(), 2);
        QCOMPARE(scanned->remaining_at(99.0), 300.0);
        // Without "at" a mine stays unscanned.
        QVERIFY(!copy->belt().mine(first + 1)->known());
        QCOMPARE(copy->belt().mine(first + 1)->shown_res(), Mine::NO_RES);
        // Scanning a mine already known again is no news.
        const json::value again = json::parse(R"([{"id":100000,"res":2,"capacity":500,"at":60,"remaining":200}])");
        QVERIFY(!known.take_scans(&again, copy->belt()));
        // Read through the pointer fetched before the second scan: scans are written into the mine
        // itself. The answer false above only means no news, not that nothing was written.
        QCOMPARE(scanned->remaining_at(99.0), 200.0);
        // A scan older than the one held, arriving late, changes nothing.
        const json::value late = json::parse(R"([{"id":100000,"res":0,"capacity":5,"at":50,"remaining":1}])");
        QVERIFY(!known.take_scans(&late, copy->belt()));
        QCOMPARE(scanned->shown_res(), 2);
        QCOMPARE(scanned->capacity, 500.0);
        QCOMPARE(scanned->scanned_at, 60.0);
    }

    void holders_and_held_planets()
    {
        FakeBelt belt(20, 0, 10);
        belt.tenants = json::array {
            json::object { { "planet", 4 }, { "user", 1 } },
            json::object { { "planet", 4 }, { "user", 2 }, { "alliance", 9 }, { "tag", "AX" }, { "seen_at", 10.0 } },
            json::object { { "user", 3 } },
        };
        // Held: newest report of 9 shows a holder; 3's newest is empty; 99 is not in the belt.
        auto copy = _walked(belt, { report(9, 5.0, 7), report(3, 9.0), report(3, 1.0, 8), report(99, 1.0, 5), report(2, 1.0, 5) });
        const Knowledge& known = copy->knowledge();
        // The second row for planet 4 replaces the first, and the row without a planet is skipped.
        QCOMPARE(known.tenants().size(), 1);
        QCOMPARE(known.tenant_of(4)->user, 2);
        QCOMPARE(known.tenant_of(4)->tag, QStringLiteral("AX"));
        // Seen at 10, asked at 4: the idle time stops at 0 and does not turn negative.
        QCOMPARE(known.tenant_of(4)->idle_for(4.0), 0.0);
        QCOMPARE(known.tenant_of(4)->idle_for(25.0), 15.0);
        QList<int> held;
        for (const auto& planet : known.held_planets())
            held << planet->id;
        QCOMPARE(held, (QList<int> { 9, 2 })); // in the order first reported
        // Planet 3 was sent second but leads, since its 9.0 is the newest time.
        QCOMPARE(known.reports().first()->planet, 3);
    }

    void alliance_seats_and_allied_holdings()
    {
        FakeBelt belt(30, 0, 50);
        // Planet i + 1 lies in column i, row 0.
        belt.tenants = json::array {
            json::object { { "planet", 1 }, { "user", 70 }, { "alliance", 8 } }, // on one of our base's cells
            json::object { { "planet", 5 }, { "user", 71 }, { "alliance", 0 } },
            json::object { { "planet", 6 }, { "user", 72 }, { "alliance", 8 } },
            json::object { { "planet", 7 }, { "user", 73 }, { "alliance", 3 } },
            json::object { { "planet", 500 }, { "user", 74 }, { "alliance", 3 } },
        };
        auto copy = _walked(belt, {});
        auto base = std::make_shared<BaseState>();
        base->planet_id = 1;
        _empire.bases << base;
        AllianceView alliance;
        using Seat = AllianceBorders::Seat;

        // In no alliance: only the holders' cells, each under its own alliance.
        QCOMPARE(copy->alliance_seats(_empire, alliance), (QVector<Seat> { Seat({ 0, 0 }, 8), Seat({ 5, 0 }, 8), Seat({ 6, 0 }, 3) }));
        QVERIFY(!copy->ally_holds(6, _empire, alliance));

        alliance.joined = true;
        alliance.id = 8;
        AllianceView::Member member;
        member.user = 70;
        member.planet_id = 3;
        alliance.members << member;
        member.user = 71;
        member.planet_id = 1; // shares our base's cell
        alliance.members << member;
        // Our base and member 71 share cell 0,0, which appears once; member 70 adds 2,0 by its own
        // planet. Planet 5 still gives no seat, though its holder 71 is now a member.
        QCOMPARE(copy->alliance_seats(_empire, alliance),
            (QVector<Seat> { Seat({ 0, 0 }, 8), Seat({ 2, 0 }, 8), Seat({ 5, 0 }, 8), Seat({ 6, 0 }, 3) }));
        // Our own base is never an ally's, even when a member is noted as its holder.
        QVERIFY(!copy->ally_holds(1, _empire, alliance));
        // Holder 72 carries our alliance's id 8, but the member list decides; adding 72 to it
        // below turns the answer to true.
        QVERIFY(!copy->ally_holds(6, _empire, alliance)); // 72 is no member
        QVERIFY(!copy->ally_holds(3, _empire, alliance)); // no known holder
        member.user = 72;
        alliance.members << member;
        QVERIFY(copy->ally_holds(6, _empire, alliance));
    }
};

QTEST_GUILESS_MAIN(TestKnowledge)
#include "test_knowledge.moc"
