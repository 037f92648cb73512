/*
 * Checks how rows from the server become GameEvent, Battle, BattleSide and Threat objects, with
 * the stress on missing, malformed and odd values. An event reads its battle as a nested part, so
 * a bad battle leaves the event usable with a null pointer. The sides count ships from their start
 * and survivor tables, and a threat does so from its fleet. Rows are written as JSON text and
 * parsed inside each slot, with no state kept between slots.
 */
#include "core/game_event.h"
#include "core/threat.h"

#include <boost/json.hpp>
#include <QTest>

namespace json = boost::json;

namespace {

std::shared_ptr<GameEvent> event_of(const char* row)
{
    return GameEvent::from_view(json::parse(row).as_object());
}

// The parsed value is local and is passed by address, so the returned battle must not refer to it
// afterwards.
std::shared_ptr<Battle> battle_of(const char* text)
{
    const json::value value = json::parse(text);
    return Battle::from_view(&value);
}

// Order matters: the first side is the player's own and the second the opponent's.
const char* const TWO_SIDES = R"([{"tag": "raiders", "start": {"fighter": 3}}, {"tag": "garrison"}])";

} // namespace

class TestNews : public QObject {
    Q_OBJECT
private slots:
    void event_fields_and_defaults()
    {
        const auto bare = event_of("{}");
        QCOMPARE(bare->id, 0);
        // The defaults are -1 because 0 is a real index: the full row below uses base 0 and raider
        // planet 0 and must keep them.
        QCOMPARE(bare->base_index, -1);
        QCOMPARE(bare->planet_id, -1);
        QCOMPARE(bare->place, QPoint(-1, -1));
        QCOMPARE(bare->raider_planet, -1);
        QVERIFY(!bare->battle);
        const auto raided = event_of(R"({"id": 5, "star": true, "at": 12.5, "kind": "raided", "base": 0,
            "planet": 3, "place": [7, 8], "from": 0, "lost": 2.9, "hurt": -2.9, "loot": [1, 2, 3], "won": -1,
            "battle": {"seed": 99, "rounds": 4, "winner": 1, "sides": )" "[{}, {}]" R"(}})");
        QCOMPARE(raided->kind, GameEvent::RAIDED);
        QVERIFY(raided->starred);
        QCOMPARE(raided->at, 12.5);
        QCOMPARE(raided->base_index, 0);
        QCOMPARE(raided->planet_id, 3);
        QCOMPARE(raided->place, QPoint(7, 8));
        QCOMPARE(raided->raider_planet, 0);
        // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, where rounding down
        // would give -3.
        QCOMPARE(raided->lost, 2);
        QCOMPARE(raided->hurt, -2);
        QCOMPARE(raided->loot_total(), 6.0);
        QCOMPARE(raided->won, -1);
        QVERIFY(raided->battle);
        QCOMPARE(raided->battle->seed, qint64(99));
        QCOMPARE(raided->battle->rounds, 4);
    }

    void loot_and_place_need_exact_lengths()
    {
        const auto event = event_of(R"({"loot": [1, 2], "place": [1, 2, 3]})");
        QCOMPARE(event->loot_total(), 0.0);
        QCOMPARE(event->place, QPoint(-1, -1));
    }

    void battle_needs_two_sides_data()
    {
        QTest::addColumn<QString>("battle");
        QTest::addColumn<bool>("present");
        QTest::newRow("two sides") << QString(R"({"sides": %1})").arg(TWO_SIDES) << true;
        QTest::newRow("one side") << R"({"sides": [{"tag": "raiders"}]})" << false;
        QTest::newRow("a side that is not a row") << R"({"sides": [{"tag": "raiders"}, 5]})" << false;
        // An object with two members is not accepted in place of a list of two.
        QTest::newRow("sides not a list") << R"({"sides": {"a": {}, "b": {}}})" << false;
        QTest::newRow("not an object") << "[1, 2]" << false;
        QTest::newRow("null") << "null" << false;
    }
    void battle_needs_two_sides()
    {
        QFETCH(QString, battle);
        QFETCH(bool, present);
        const auto event = event_of(qPrintable(QString(R"({"battle": %1})").arg(battle)));
        QCOMPARE(bool(event->battle), present);
    }

    void battle_outcome_data()
    {
        QTest::addColumn<QString>("winner");
        QTest::addColumn<int>("outcome");
        // The winner is a side index while the outcome is a sign seen from the player: index 0
        // gives 1, index 1 gives -1, and a missing or non-numeric winner gives 0. An absent winner
        // must not be read as index 0, or it would count as a victory.
        QTest::newRow("other side won") << R"("winner": 1,)" << -1;
        QTest::newRow("player won") << R"("winner": 0,)" << 1;
        QTest::newRow("no winner key") << "" << 0;
        QTest::newRow("winner as text") << R"("winner": "0",)" << 0;
    }
    void battle_outcome()
    {
        QFETCH(QString, winner);
        QFETCH(int, outcome);
        // The winner fragment brings its own comma, so an empty one still leaves valid JSON.
        const auto battle = battle_of(qPrintable(QString(R"({%1 "sides": %2})").arg(winner, TWO_SIDES)));
        QVERIFY(battle);
        QCOMPARE(battle->outcome(), outcome);
        QCOMPARE(battle->ours()->tag, QString("raiders"));
        QCOMPARE(battle->theirs()->tag, QString("garrison"));
        QVERIFY(battle->is_whole());
    }

    void side_counts_and_losses()
    {
        const auto side = BattleSide::from_view(
            json::parse(R"({"start": {"a": 3, "b": 0, "c": -2}, "survivors": {"a": 1}})").as_object());
        // Counts of 0 and below are dropped on reading. The negative c would otherwise lower the
        // total to 1; with only a left, 3 started, 1 survived and 2 were destroyed.
        QCOMPARE(side->start, (IdCounts{{"a", 3}}));
        QCOMPARE(side->started_with(), 3);
        QCOMPARE(side->left_with(), 1);
        QCOMPARE(side->destroyed(), 2);
        QCOMPARE(side->losses(), (IdCounts{{"a", 2}}));
        // More survivors than starters (a server slip) loses nothing and destroys nothing.
        const auto odd = BattleSide::from_view(json::parse(R"({"start": {"a": 1}, "survivors": {"a": 4}})").as_object());
        // 1 - 4 would be -3; the loss is held at 0 and the id gets no entry at all.
        QCOMPARE(odd->destroyed(), 0);
        QVERIFY(odd->losses().isEmpty());
    }

    void threats()
    {
        // An empty fleet, a missing one and a list in place of a table all mean the same: the
        // fleet is not named and counts 0 ships.
        for (const char* row : {R"({"ships": {}})", "{}", R"({"ships": [1, 2]})"}) {
            const auto threat = Threat::from_view(json::parse(row).as_object());
            QVERIFY2(!threat->names_its_fleet(), row);
            QCOMPARE(threat->ship_count(), 0);
            QCOMPARE(threat->arrive_at, -1.0);
            QCOMPARE(threat->planet_id, -1);
        }
        const auto seen = Threat::from_view(
            json::parse(R"({"planet_id": 4, "ships": {"fighter": 2.5, "corvette": 1, "scout": 0}, "arrive_at": 0})").as_object());
        QVERIFY(seen->names_its_fleet());
        // Each count is cut to a whole number before adding: 2 + 1 = 3, and the scout at 0 adds
        // nothing.
        QCOMPARE(seen->ship_count(), 3);
        // An arrival time of 0 is kept as given, distinct from the -1 that stands for no time.
        QCOMPARE(seen->arrive_at, 0.0);
        QCOMPARE(seen->planet_id, 4);
    }
};

QTEST_GUILESS_MAIN(TestNews)
#include "test_news.moc"
