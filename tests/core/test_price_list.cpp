/*
 * Feeds small JSON texts and hand-built offers to the price list types and checks the values they
 * read and the sums they do. The first tests cover a single offer: which resource falls short, how
 * often it can be bought, why it is refused and how its row is read. The later ones move up to
 * maps keyed by id and then to a whole PriceList, which is filled, replaced and emptied by
 * successive calls of take. QTest pairs each slot with the slot of the same name ending in _data
 * and runs it once per row.
 */
#include "net/price_list.h"

#include <boost/json.hpp>
#include <QTest>

namespace json = boost::json;

namespace {

std::shared_ptr<const Offer> offer_of(const char* row)
{
    return Offer::from_dict(json::parse(row).as_object());
}

// Leaves every field but the cost at its default, so the results depend on the prices alone.
Offer costing(const ResList& cost)
{
    Offer offer;
    offer.cost = cost;
    return offer;
}

} // namespace

class TestPriceList : public QObject {
    Q_OBJECT
private slots:
    // The expected index is that of the first resource whose stock does not cover cost times
    // count, or -1 when all are covered. In the first row 50 of 100 metal is fine, but 60 crystal
    // against 50 is not, which gives 1.
    void short_res_data()
    {
        QTest::addColumn<QVector<double>>("cost");
        QTest::addColumn<QVector<double>>("stocks");
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("first_short");
        QTest::newRow("crystal short") << QVector<double>{50, 60, 0} << QVector<double>{100, 50, 0} << 1.0 << 1;
        // Two at 50 need exactly the 100 held, so a stock equal to the price is enough.
        QTest::newRow("batch of two paid") << QVector<double>{50, 60, 0} << QVector<double>{100, 200, 0} << 2.0 << -1;
        // Metal, crystal and isotope are all short here, and the lowest index is the one reported.
        QTest::newRow("metal first") << QVector<double>{50, 60, 5} << QVector<double>{0, 0, 0} << 1.0 << 0;
        // 4.5 against 5 must fail, so stocks are compared with their fractions and not rounded
        // first.
        QTest::newRow("isotope") << QVector<double>{1, 1, 5} << QVector<double>{1, 1, 4.5} << 1.0 << 2;
        QTest::newRow("free") << QVector<double>{0, 0, 0} << QVector<double>{0, 0, 0} << 1.0 << -1;
        // Each comparison with NaN is false, so a test for "stock below cost" alone would let this
        // row pass as paid.
        QTest::newRow("a stock that is no number pays nothing")
            << QVector<double>{50, 60, 0} << QVector<double>{std::numeric_limits<double>::quiet_NaN(), 100, 0} << 1.0 << 0;
    }
    void short_res()
    {
        QFETCH(QVector<double>, cost);
        QFETCH(QVector<double>, stocks);
        QFETCH(double, count);
        QFETCH(int, first_short);
        const Offer offer = costing({cost[0], cost[1], cost[2]});
        const ResList held{stocks[0], stocks[1], stocks[2]};
        QCOMPARE(offer.short_res(held, count), first_short);
        QCOMPARE(offer.affordable(held, count), first_short == -1);
    }

    // The answer is the smallest whole quotient over the resources that cost something: 35 / 10
    // gives 3 and 12 / 5 gives 2, so 2. Crystal costs 0 and sets no limit.
    void most_affordable_data()
    {
        QTest::addColumn<QVector<double>>("cost");
        QTest::addColumn<QVector<double>>("stocks");
        QTest::addColumn<int>("times");
        QTest::newRow("least of metal and isotope") << QVector<double>{10, 0, 5} << QVector<double>{35, 0, 12} << 2;
        // With no price there is no limit, and -1 tells that apart from 0, which means not even
        // one can be paid.
        QTest::newRow("nothing charged") << QVector<double>{0, 0, 0} << QVector<double>{35, 0, 12} << -1;
        QTest::newRow("none paid") << QVector<double>{10, 10, 10} << QVector<double>{5, 100, 100} << 0;
        // 1e10 / 1e-300 is beyond the range of a double and becomes infinity, which has no defined
        // conversion to int, so the result has to be clamped before the cast.
        QTest::newRow("tiny cost clamps") << QVector<double>{1e-300, 0, 0} << QVector<double>{1e10, 0, 0}
                                          << std::numeric_limits<int>::max();
    }
    void most_affordable()
    {
        QFETCH(QVector<double>, cost);
        QFETCH(QVector<double>, stocks);
        QFETCH(int, times);
        QCOMPARE(costing({cost[0], cost[1], cost[2]}).most_affordable({stocks[0], stocks[1], stocks[2]}), times);
    }

    // Lack of funds makes an offer not ok but does not count as a rule block, while a reason such
    // as a full queue does.
    void reasons()
    {
        for (const char* reason : {"", "funds"})
            QVERIFY2(!offer_of(qPrintable(QString(R"({"reason": "%1"})").arg(reason)))->rule_blocked(), reason);
        // This offer has no cost, so even empty stocks pay for it: affordable goes by the prices
        // and not by the reason sent.
        QVERIFY(offer_of(R"({"reason": "funds"})")->affordable({0, 0, 0}));
        QVERIFY(!offer_of(R"({"reason": "funds"})")->ok());
        QVERIFY(offer_of(R"({"reason": "queue_full"})")->rule_blocked());
        // A reason that is not text reads as none at all.
        QVERIFY(offer_of(R"({"reason": 5})")->ok());
    }

    void offer_reader()
    {
        // One row mixes good values with ones to be trimmed: the level 2.9 is cut to 2, the fourth
        // cost is dropped, and entries that are not objects vanish from needs and effects.
        const auto offer = offer_of(R"({"id": "lab", "level": 2.9, "cost": [10, 20, 30, 40], "seconds": 90.5,
            "reason": "needs", "args": {"need": "command", "level": 3},
            "needs": [{"need": "command", "level": 3, "have": 2}, 1, {"need": "power", "level": 1, "have": 1}],
            "effects": [{"kind": "hold", "now": 1.5, "next": 2}, null],
            "effect_now": 4, "effect_next": 5, "effect_now2": 6, "effect_next2": 7,
            "caps_now": [100, "x", 300], "caps_next": {"0": 1}})");
        QCOMPARE(offer->id, QString("lab"));
        QCOMPARE(offer->level, 2);
        QCOMPARE(QVector<double>(offer->cost.begin(), offer->cost.end()), (QVector<double>{10, 20, 30}));
        QCOMPARE(offer->seconds, 90.5);
        QCOMPARE(offer->args.value("need").toString(), QString("command"));
        QCOMPARE(offer->needs.size(), 2);
        QVERIFY(!offer->needs[0].met());
        QVERIFY(offer->needs[1].met());
        QCOMPARE(offer->needs[0].id, QString("command"));
        QCOMPARE(offer->effects.size(), 1);
        QCOMPARE(offer->effects[0].kind, QString("hold"));
        QCOMPARE(offer->effects[0].next, 2.0);
        QCOMPARE(offer->effect_next2, 7.0);
        // Unlike in needs, a bad entry here becomes 0 and keeps its place, so 300 stays at index
        // 2.
        QCOMPARE(offer->caps_now, (QVector<double>{100, 0, 300}));
        QVERIFY(offer->caps_next.isEmpty());

        // A short cost list is filled up with zeros, and a list or object in the wrong place reads
        // as empty.
        const auto bare = offer_of(R"({"cost": [5], "args": [1], "needs": {"need": "x"}})");
        QCOMPARE(QVector<double>(bare->cost.begin(), bare->cost.end()), (QVector<double>{5, 0, 0}));
        QVERIFY(bare->args.isEmpty());
        QVERIFY(bare->needs.isEmpty());
    }

    void requirement_met_at_its_level()
    {
        OfferNeed need;
        need.level = 3;
        need.have = 2;
        QVERIFY(!need.met());
        need.have = 3;
        QVERIFY(need.met());
    }

    // Rows are keyed by id and a repeated id overwrites the earlier one. An object instead of a
    // list gives an empty map, even if it looks like a valid row.
    void later_offer_rows_win()
    {
        const json::value rows = json::parse(R"([{"id": "lab", "level": 1}, "x", {"id": "lab", "level": 2}])");
        const OfferMap offers = Offer::map_of(&rows);
        QCOMPARE(offers.size(), 1);
        QCOMPARE(offers.value("lab")->level, 2);
        const json::value object = json::parse(R"({"id": "lab"})");
        QVERIFY(Offer::map_of(&object).isEmpty());
    }

    void ship_classes()
    {
        const json::value rows = json::parse(R"([
            {"id": "scout", "hold": 0, "speed": 40.5, "guns": 1, "roles": ["scout", 3], "line": "war", "combat": true},
            {"hold": 10},
            {"id": "", "hold": 10},
            {"id": "hauler", "hold": 50, "line": "cargo", "roles": "settle"},
            {"id": "scout", "speed": 41}
        ])");
        // Expected messages must be announced before the call that logs them, one for each: the
        // row without an id and the row with an empty one.
        QTest::ignoreMessage(QtWarningMsg, "classes: a row has no id and was dropped");
        QTest::ignoreMessage(QtWarningMsg, "classes: a row has no id and was dropped");
        const ShipClassMap classes = ShipClass::map_of(&rows);
        QCOMPARE(classes.size(), 2);
        QCOMPARE(classes.value("scout")->speed, 41.0);
        QVERIFY(!classes.value("scout")->can("scout")); // the later row replaced the first whole
        const auto hauler = classes.value("hauler");
        QCOMPARE(hauler->hold, 50.0);
        QCOMPARE(hauler->line, ShipClass::CARGO_LINE);
        QVERIFY(hauler->roles.isEmpty());
        QVERIFY(!hauler->can("settle"));
        // The first scout row is parsed again on its own because in the full list the later row
        // hides it. Its role 3 is not text and is left out, so one role remains.
        const json::value scout_row = json::parse(R"([{"id": "scout", "roles": ["scout", 3], "combat": true}])");
        const auto scout = ShipClass::map_of(&scout_row).value("scout");
        QVERIFY(scout->can(ShipClass::ROLE_SCOUT));
        QCOMPARE(scout->roles.size(), 1);
        QVERIFY(scout->combat);
    }

    void take_replaces_the_whole_list()
    {
        PriceList prices;
        // Offers are looked up by the position of their base, so the text in the middle must still
        // use up index 1.
        prices.take(json::parse(R"({"v": 6,
            "classes": [{"id": "scout", "speed": 40}],
            "research_offers": [{"id": "industry", "level": 1}],
            "bases": [
                {"module_offers": [{"id": "drill", "level": 2}], "ship_offers": [{"id": "scout"}], "repair_offers": [{"id": "scout"}]},
                "not an entry",
                {"module_offers": [{"id": "dock"}]}
            ]})"));
        QCOMPARE(prices.version, 6);
        QCOMPARE(prices.base_count(), 3);
        QCOMPARE(prices.module_offer(0, "drill")->level, 2);
        QVERIFY(prices.ship_offer(0, "scout"));
        QVERIFY(prices.repair_offer(0, "scout"));
        QVERIFY(!prices.module_offer(1, "drill"));
        QVERIFY(prices.module_offer(2, "dock")); // still base 2 after a broken entry
        QVERIFY(!prices.module_offer(3, "dock"));
        QVERIFY(!prices.module_offer(-1, "drill"));
        QVERIFY(prices.research_offer("industry"));
        // Kept across the next calls of take to show that replacing the list does not touch
        // objects already handed out.
        const auto held = prices.ship_class("scout");
        QCOMPARE(held->speed, 40.0);

        prices.take(json::parse("[1, 2]"));
        QCOMPARE(prices.version, 6); // not an object: nothing changes

        prices.take(json::parse(R"({"v": 7, "bases": [{}, {}]})"));
        QCOMPARE(prices.version, 7);
        QVERIFY(!prices.ship_class("scout"));
        QVERIFY(!prices.research_offer("industry"));
        QVERIFY(!prices.module_offer(0, "drill"));
        QVERIFY(!prices.module_offer(2, "dock"));
        QCOMPARE(held->speed, 40.0); // an offer or class already handed out keeps its values

        // An empty object is still a valid list, so it clears everything and the missing version
        // reads as 0, whereas the array above was ignored.
        prices.take(json::parse("{}"));
        QCOMPARE(prices.version, 0);
        QCOMPARE(prices.base_count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPriceList)
#include "test_price_list.moc"
