/*
 * Turns JSON views into game state through ViewUnpack and checks that missing fields and wrong
 * kinds give defaults instead of errors. An empire view is unpacked into research, queues,
 * missions and bases, and the smaller tests look at one base, one queue or one list alone. At the
 * end comes the opposite direction, where ship counts are packed for sending.
 */
#include "core/view_unpack.h"

#include <boost/json.hpp>
#include <QTest>
#include <limits>

namespace json = boost::json;

namespace {

std::shared_ptr<BaseState> base_of(const char* row)
{
    return ViewUnpack::base(json::parse(row), 5.0);
}

// Copies into the type of the expected lists, so one QCOMPARE covers all the resources.
QVector<double> as_list(const ResList& res)
{
    return QVector<double>(res.begin(), res.end());
}

} // namespace

class TestViewUnpack : public QObject {
    Q_OBJECT
private slots:
    void empire_from_a_full_view()
    {
        const json::value view = json::parse(R"({
            "research": {"industry": 2, "recon": 0},
            "research_queue": [{"what": "recon", "target_level": 1, "started_at": 10, "finishes_at": 70}],
            "bases": [
                {"planet_id": 12, "solar": 0.8, "ground": 3, "stocks": [1, 2, 3],
                 "modules": {"command": 3, "dock": 0}, "ships": {"scout": 2},
                 "damaged": {"fighter": 1}, "queue": [{"what": "drill", "target_level": 2}],
                 "ship_queue": [{"what": "scout", "amount": 4, "done": 1}], "repair_queue": []},
                7,
                {"planet_id": 40}
            ],
            "missions": [{"id": 9}, "not a row"]
        })");
        const auto empire = ViewUnpack::empire(view, 123.0);
        QCOMPARE(empire->updated_at, 123.0);
        QCOMPARE(empire->research_level("industry"), 2);
        // A level sent as 0 and one that was never sent read the same.
        QCOMPARE(empire->research_level("recon"), 0);
        QCOMPARE(empire->research_level("warfare"), 0);
        QCOMPARE(empire->research_queue.size(), 1);
        // The row carries only start and end; the duration is their difference, 70 - 10.
        QCOMPARE(empire->research_queue[0].duration, 60.0);
        // The row that is not an object still holds index 1, so base 2 stays base 2 on the wire.
        QCOMPARE(empire->bases.size(), 3);
        // The bare number in the list becomes a base with default values, and its planet id of -1
        // marks it as not filled in.
        QCOMPARE(empire->bases[1]->planet_id, -1);
        QCOMPARE(empire->bases[2]->planet_id, 40);
        const auto home = empire->home();
        // Home is the first base, and the same object as in the list, not a copy.
        QCOMPARE(home, empire->bases[0]);
        // The time given for the empire is passed on to its bases.
        QCOMPARE(home->updated_at, 123.0);
        QCOMPARE(home->planet_id, 12);
        QCOMPARE(home->solar, 0.8);
        QCOMPARE(home->ground, 3);
        QCOMPARE(as_list(home->stocks), (QVector<double>{1, 2, 3}));
        QCOMPARE(home->level_of("command"), 3);
        QCOMPARE(home->ship_count("scout"), 2);
        QCOMPARE(home->damaged_count("fighter"), 1);
        QCOMPARE(home->damaged_count("scout"), 0);
        QCOMPARE(home->queue[0].target_level, 2);
        QCOMPARE(home->ship_queue[0].amount, 4);
        QCOMPARE(home->ship_queue[0].done, 1);
        // Missions carry their own id, so a bad row is simply dropped here instead of holding its
        // place as a base does.
        QCOMPARE(empire->missions.size(), 1);
        QCOMPARE(empire->missions[0]->id, 9);
    }

    // An empty view, bases sent as an object, and views that are no object at all each give an
    // empire with no bases and a null home, which callers have to check for.
    void empire_without_bases_has_no_home()
    {
        for (const char* text : {R"({})", R"({"bases": {"0": {}}})", R"([])", R"("view")"}) {
            const auto empire = ViewUnpack::empire(json::parse(text), 1.0);
            QVERIFY2(empire->bases.isEmpty(), text);
            QVERIFY2(!empire->home(), text);
        }
    }

    // The second row has a wrong kind in every field and must give the same base as the empty one.
    // Text is not converted, so "12" is no planet id. Solar and drills default to 1, stocks to 0.
    void base_defaults_hold_for_missing_and_wrong_kinds()
    {
        for (const char* row : {R"({})", R"({"planet_id": "12", "solar": "x", "ground": [1], "drills": 2,
                                      "stocks": {"0": 5}, "modules": [1], "queue": {"what": "drill"}})"}) {
            const auto base = base_of(row);
            QCOMPARE(base->planet_id, -1);
            QCOMPARE(base->solar, 1.0);
            QCOMPARE(base->ground, 0);
            QCOMPARE(as_list(base->drills), (QVector<double>{1, 1, 1}));
            QCOMPARE(as_list(base->stocks), (QVector<double>{0, 0, 0}));
            QVERIFY(base->modules.isEmpty());
            QVERIFY(base->queue.isEmpty());
        }
    }

    void base_resource_lists_and_levels()
    {
        const auto base = base_of(R"({"drills": [2.5], "stocks": [10, 20, 30, 40],
                                      "modules": {"dock": 0, "command": 3}, "planet_id": 7.9})");
        // A short list is filled with the field's own default, here 1, and a long one is cut after
        // three.
        QCOMPARE(as_list(base->drills), (QVector<double>{2.5, 1, 1}));
        QCOMPARE(as_list(base->stocks), (QVector<double>{10, 20, 30}));
        // Modules at level 0 are not stored, yet level_of still answers 0 for them.
        QCOMPARE(base->modules, (IdCounts{{"command", 3}}));
        QCOMPARE(base->level_of("dock"), 0);
        QCOMPARE(base->planet_id, 7);
    }

    // The duration is the end minus the start, but never below 0, and a job without duration
    // counts as done at any time. Otherwise progress is the share elapsed, held between 0 and 1:
    // at 150, (150 - 100) / 100 gives 0.5.
    void queue_durations_and_progress_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<double>("now");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("progress");
        QTest::newRow("ends before it starts") << R"({"started_at": 100, "finishes_at": 90})" << 50.0 << 0.0 << 1.0;
        QTest::newRow("ends before it starts, later") << R"({"started_at": 100, "finishes_at": 90})" << 500.0 << 0.0 << 1.0;
        QTest::newRow("before start") << R"({"started_at": 100, "finishes_at": 200})" << 50.0 << 100.0 << 0.0;
        QTest::newRow("half way") << R"({"started_at": 100, "finishes_at": 200})" << 150.0 << 100.0 << 0.5;
        QTest::newRow("after end") << R"({"started_at": 100, "finishes_at": 200})" << 250.0 << 100.0 << 1.0;
        QTest::newRow("no times") << R"({})" << 50.0 << 0.0 << 1.0;
        // Infinity minus infinity is NaN, which must become a duration of 0 and not spread into
        // the progress.
        QTest::newRow("infinite start and end") << R"({"started_at": 1e400, "finishes_at": 1e400})" << 150.0 << 0.0 << 1.0;
        // The duration is truly infinite here. Both the time elapsed and the duration are
        // infinite, and dividing them would give NaN, so 0 has to come from a separate case.
        QTest::newRow("endless job") << R"({"started_at": -1e400, "finishes_at": 1e400})" << 150.0
                                     << std::numeric_limits<double>::infinity() << 0.0;
        // An end sent as text is not read as a number, so no time is left after the start and the
        // job counts as done.
        QTest::newRow("end as text") << R"({"started_at": 100, "finishes_at": "200"})" << 150.0 << 0.0 << 1.0;
    }
    void queue_durations_and_progress()
    {
        QFETCH(QString, row);
        QFETCH(double, now);
        QFETCH(double, duration);
        QFETCH(double, progress);
        // The row is wrapped in a list because queue ignores a lone object.
        const json::value rows = json::parse(("[" + row + "]").toStdString());
        const QVector<QueueEntry> queue = ViewUnpack::queue(&rows);
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue[0].duration, duration);
        QCOMPARE(queue[0].finishes_at(), queue[0].started_at + duration);
        QCOMPARE(queue[0].progress(now), progress);
    }

    void queue_skips_non_rows_and_ignores_non_lists()
    {
        const json::value rows = json::parse(R"([{"what": "lab", "amount": 2.9}, 3, null, {"what": "dock"}])");
        const QVector<QueueEntry> queue = ViewUnpack::queue(&rows);
        // The number and the null are left out without a gap, so dock moves up to index 1.
        QCOMPARE(queue.size(), 2);
        QCOMPARE(queue[0].what, QString("lab"));
        QCOMPARE(queue[0].amount, 2);
        QCOMPARE(queue[1].what, QString("dock"));
        const json::value object = json::parse(R"({"what": "lab"})");
        QVERIFY(ViewUnpack::queue(&object).isEmpty());
        const auto empire = ViewUnpack::empire(json::parse(R"({"research_queue": {"what": "recon"}})"), 0);
        QVERIFY(empire->research_queue.isEmpty());
    }

    // Zero and negative counts are left out, and with nothing to send the result is an empty
    // object.
    void stack_sends_only_positive_counts()
    {
        const json::object sent = ViewUnpack::stack(IdCounts{{"scout", 3}, {"fighter", 0}, {"hauler", -1}});
        QCOMPARE(json::serialize(sent), std::string(R"({"scout":3})"));
        QCOMPARE(json::serialize(ViewUnpack::stack({})), std::string("{}"));
    }

    // A wrong kind and a null pointer both give an empty list, so callers can loop over the result
    // without checking first.
    void list_gives_lists_only()
    {
        const json::value list = json::parse("[1, 2]");
        const json::value object = json::parse(R"({"a": 1})");
        QCOMPARE(ViewUnpack::list(&list).size(), std::size_t(2));
        QVERIFY(ViewUnpack::list(&object).empty());
        QVERIFY(ViewUnpack::list(nullptr).empty());
    }
};

QTEST_GUILESS_MAIN(TestViewUnpack)
#include "test_view_unpack.moc"
