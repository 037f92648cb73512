/*
 * Checks MarchFleet's static functions on plain values. compose picks the ship models that stand
 * for a stack under a cap, lead_of picks the one class that heads them, formation places the
 * models, and flame_phase and lit_crates vary their dressing. A slot ending in _data fills rows
 * that Qt Test feeds one by one to the slot of the same name, where QFETCH reads the columns by
 * name. The definitions come from defs_of in list order, and that order settles ties.
 */
#include "core/ship_def.h"
#include "ui/map/march_fleet.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(IdCounts)

namespace {
// Ship definitions in this order, each "id:hull_length".
MarchFleet::Defs defs_of(const QStringList& specs)
{
    // Keeps the order of specs, which the tie cases rely on: of two equal hulls the earlier
    // definition goes first.
    MarchFleet::Defs defs;
    for (const QString& spec : specs) {
        auto def = std::make_shared<ShipDef>();
        def->id = spec.section(':', 0, 0);
        def->hull_length = spec.section(':', 1, 1).toDouble();
        defs.append(def);
    }
    return defs;
}

// One class more than the cap of 7 used with it, in falling hull length, so h is the one that
// drops out.
const QStringList EIGHT {"a:8", "b:7", "c:6", "d:5", "e:4", "f:3", "g:2", "h:1"};
}

class TestMarchFleet : public QObject {
    Q_OBJECT

private slots:
    void compose_shares_the_cap_by_counts_longest_hull_first_data()
    {
        QTest::addColumn<QStringList>("defs");
        QTest::addColumn<IdCounts>("ships");
        QTest::addColumn<int>("cap");
        QTest::addColumn<QStringList>("squad");
        // Six ships make six models. With one model for each class first, four are left to share
        // by count: 3.33 for a and 0.67 for b. The whole parts give a three, and the last goes to
        // b for its larger remainder, so a ends with 4 and b with 2.
        QTest::newRow("5 and 1: the extra goes to the larger remainder")
            << QStringList {"b:1", "a:2"} << IdCounts {{"a", 5}, {"b", 1}} << 7
            << QStringList {"a", "a", "a", "a", "b", "b"};
        QTest::newRow("equal hulls keep definition order")
            << QStringList {"b:1", "a:1"} << IdCounts {{"a", 5}, {"b", 1}} << 7
            << QStringList {"b", "b", "a", "a", "a", "a"};
        // After one model each, four are left and every share is 1.33. The one still over goes to
        // a, giving 3, 2 and 2.
        QTest::newRow("three equal stacks: the tie goes to the first")
            << QStringList {"a:3", "b:2", "c:1"} << IdCounts {{"a", 10}, {"b", 10}, {"c", 10}} << 7
            << QStringList {"a", "a", "a", "b", "b", "c", "c"};
        QTest::newRow("one class up to the cap") << QStringList {"a:1"} << IdCounts {{"a", 20}} << 7
                                                 << QStringList(7, "a");
        QTest::newRow("one model per ship below the cap") << QStringList {"a:1"} << IdCounts {{"a", 3}} << 7
                                                          << QStringList(3, "a");
        QTest::newRow("more classes than the cap: the longest") << EIGHT
            << IdCounts {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}, {"g", 1}, {"h", 1}} << 7
            << QStringList {"a", "b", "c", "d", "e", "f", "g"};
        // The counts name the classes backwards, so a cut that followed them would keep z and y.
        QTest::newRow("equal lengths are cut in definition order")
            << QStringList {"x:1", "y:1", "z:1"} << IdCounts {{"z", 4}, {"y", 4}, {"x", 4}} << 2
            << QStringList {"x", "y"};
        QTest::newRow("a cap below 1 counts as 1") << QStringList {"a:1"} << IdCounts {{"a", 4}} << 0
                                                   << QStringList {"a"};
        QTest::newRow("undefined classes count for nothing")
            << QStringList {"a:1"} << IdCounts {{"a", 2}, {"ghost", 50}} << 7 << QStringList {"a", "a"};
        QTest::newRow("empty stack") << QStringList {"a:1"} << IdCounts {} << 7 << QStringList {};
        QTest::newRow("zero and negative counts") << QStringList {"a:1", "b:1"} << IdCounts {{"a", 0}, {"b", -3}} << 7
                                                  << QStringList {};
        QTest::newRow("no definition at all") << QStringList {} << IdCounts {{"a", 3}} << 7 << QStringList {};
    }
    void compose_shares_the_cap_by_counts_longest_hull_first()
    {
        QFETCH(QStringList, defs);
        QFETCH(IdCounts, ships);
        QFETCH(int, cap);
        QFETCH(QStringList, squad);
        QCOMPARE(MarchFleet::compose(ships, cap, defs_of(defs)), squad);
        // The lead is always the first model of the squad, and there is none for an empty squad.
        const std::shared_ptr<ShipDef> lead = MarchFleet::lead_of(ships, defs_of(defs));
        // first() must not be called on an empty list, so a null lead and an empty squad are both
        // compared as an empty string.
        QCOMPARE(lead ? lead->id : QString(), squad.isEmpty() ? QString() : squad.first());
    }

    void lead_of_takes_the_longest_hull_and_the_first_of_equals()
    {
        const MarchFleet::Defs defs = defs_of({"p:2", "q:5", "r:5"});
        // Numbers do not outweigh length: nine p lose to a single q.
        QCOMPARE(MarchFleet::lead_of({{"p", 9}, {"q", 1}, {"r", 1}}, defs)->id, QString("q"));
        QCOMPARE(MarchFleet::lead_of({{"p", 9}, {"r", 1}}, defs)->id, QString("r"));
        QVERIFY(!MarchFleet::lead_of({{"q", 0}, {"nobody", 3}}, defs));
    }

    void formation_trails_rows_of_three_each_centred_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("unit");
        QTest::addColumn<QList<QVector3D>>("offsets");
        // Rows trail along negative x, 1.4 units apart, and ships stand 0.7 units apart along z.
        QTest::newRow("one on the point") << 1 << 3.0 << QList<QVector3D> {{0, 0, 0}};
        QTest::newRow("two centred") << 2 << 1.0 << QList<QVector3D> {{0, 0, -0.35f}, {0, 0, 0.35f}};
        QTest::newRow("six in two full rows") << 6 << 1.0
            << QList<QVector3D> {{0, 0, -0.7f}, {0, 0, 0}, {0, 0, 0.7f}, {-1.4f, 0, -0.7f}, {-1.4f, 0, 0}, {-1.4f, 0, 0.7f}};
        // Unit 2 doubles the spacing: rows at 0, -2.8 and -5.6, and the seventh ship alone at z 0.
        QTest::newRow("seven: a short last row centred") << 7 << 2.0
            << QList<QVector3D> {{0, 0, -1.4f}, {0, 0, 0}, {0, 0, 1.4f}, {-2.8f, 0, -1.4f}, {-2.8f, 0, 0},
                   {-2.8f, 0, 1.4f}, {-5.6f, 0, 0}};
        QTest::newRow("none") << 0 << 1.0 << QList<QVector3D> {};
    }
    void formation_trails_rows_of_three_each_centred()
    {
        QFETCH(int, count);
        QFETCH(double, unit);
        QFETCH(QList<QVector3D>, offsets);
        const QList<QVector3D> got = MarchFleet::formation(count, unit);
        // A wrong size ends the test here, so the loop below cannot index past the expected list.
        QCOMPARE(got.size(), offsets.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2((got[i] - offsets[i]).length() < 1e-5f, qPrintable(QString::number(i)));
    }

    void flames_flicker_apart_and_crates_light_by_the_cargo_share()
    {
        QCOMPARE(MarchFleet::flame_phase(1, 0), 0.618034);
        // The expected values fit the fraction of 0.618034 times the first argument plus 0.271828
        // times the second.
        QVERIFY(std::abs(MarchFleet::flame_phase(1, 1) - 0.889862) < 1e-12);
        QVERIFY(std::abs(MarchFleet::flame_phase(2, 0) - 0.236068) < 1e-12);
        // A negative sum must wrap upwards: -1.854102 + 1.35914 is -0.494962, whose phase is
        // 0.505038.
        QVERIFY(MarchFleet::flame_phase(-3, 5) >= 0.0 && MarchFleet::flame_phase(-3, 5) < 1.0);
        // A trace of cargo lights one box; none lights none; a full hold lights every box.
        QCOMPARE(MarchFleet::lit_crates(0.01, 4), 1);
        QCOMPARE(MarchFleet::lit_crates(0.0, 4), 0);
        QCOMPARE(MarchFleet::lit_crates(1.0, 4), 4);
        QCOMPARE(MarchFleet::lit_crates(0.625, 4), 3); // 2.5 rounds away from zero
        QCOMPARE(MarchFleet::lit_crates(std::nan(""), 4), 0);
    }
};

QTEST_GUILESS_MAIN(TestMarchFleet)
#include "test_march_fleet.moc"
