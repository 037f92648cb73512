// The replay's staging: the order of its draws, the deaths rule, the lines and the wreckage.
#include "core/battle.h"
#include "core/battle_side.h"
#include "core/ship_def.h"
#include "ui/battle/battle_look.h"
#include "ui/battle/battle_stage.h"
#include "ui/looks/look_file.h"
#include "ui/battle/battle_fixture.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace battle_fixture;

namespace {
constexpr double TWO_PI = 6.283185307179586;

using Draws = QVector<BattleDice::Draw>;

// Collects the draws a test expects, as kinds and bounds without any result. The order of the
// calls is the order in which the stage must ask its dice.
struct DrawList {
    Draws draws;
    void whole(int a, int b) { draws.append(BattleDice::Draw {BattleDice::WHOLE, double(a), double(b)}); }
    void real(double a, double b) { draws.append(BattleDice::Draw {BattleDice::REAL, a, b}); }
    // Gives the bounds of a shuffle that walks from the last place down to the second: n = 3 asks
    // for (0,2) and then (0,1). For n of 0 or 1 the loop adds nothing, so a lone model costs no
    // draw.
    void shuffle(int n)
    {
        for (int i = n - 1; i >= 1; --i)
            whole(0, i);
    }
    // Three reals for each model, so tumbles(3) adds nine draws.
    void tumbles(int models)
    {
        for (int i = 0; i < models * 3; ++i)
            real(-1.0, 1.0);
    }
};

// Turns a draw into text so that a failed comparison shows readable bounds, such as I(0,2) or
// R(0,0.324). Six significant digits absorb the tiny rounding differences between a bound computed
// here and the same bound computed by the stage.
QString text_of(const BattleDice::Draw& d)
{
    return QStringLiteral("%1(%2,%3)").arg(d.kind == BattleDice::WHOLE ? "I" : "R").arg(d.lo, 0, 'g', 6).arg(d.hi, 0, 'g', 6);
}

QStringList texts_of(const Draws& draws)
{
    QStringList out;
    for (const BattleDice::Draw& d : draws)
        out.append(text_of(d));
    return out;
}

// Holds copies of one staging's results, because the tests stage again on the same BattleStage and
// still need the earlier film to compare with.
struct Staged {
    std::vector<BattleStage::Hull> hulls;
    BattleStage::Bolts shots, wrecks, debris;
    double length = 0, from = 0, until = 0;
};

// The values are matched to the fields by position. shots, wrecks and debris share one type, so
// swapping two of them would still compile.
Staged staged_of(const BattleStage& stage)
{
    return Staged {stage.hulls(), stage.shots(), stage.wrecks(), stage.debris(), stage.length(),
        stage.wreckage_from(), stage.wreckage_until()};
}

// Compares exactly, with no tolerance, since the same seed has to repeat every number bit for bit.
// Order counts too: the same bolts in another sequence are not equal.
bool same_bolts(const BattleStage::Bolts& a, const BattleStage::Bolts& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].from != b[i].from || a[i].to != b[i].to || a[i].at != b[i].at || a[i].until != b[i].until
            || a[i].spin != b[i].spin || a[i].lands != b[i].lands || a[i].paint != b[i].paint)
            return false;
    }
    return true;
}
}

// Each test builds its own BattleStage, but all of them share _defs and the one BattleLook behind
// BattleLook::shared(). A test that changes the look has to put the old value back, or the tests
// after it run on other numbers.
class TestBattleStage : public QObject {
    Q_OBJECT

    BattleStage::Defs _defs;

private slots:
    // Qt Test runs this before the other slots, so the shared look is created here, on defaults,
    // before any stage asks for it.
    void initTestCase()
    {
        // The suite stands on the class's own defaults; the shipped file must hold the same.
        QTemporaryDir empty;
        // Has to be set before the first call of BattleLook::shared(), which looks for
        // battle_look.json in this directory and finds none.
        qputenv("QUIVERN_DATA_DIR", empty.path().toLocal8Bit());
        // Announced ahead of the call that logs it. Qt Test also fails the slot if the message
        // never comes, so this proves that the look really fell back to its defaults.
        QTest::ignoreMessage(QtCriticalMsg,
            qPrintable(QStringLiteral("battle_look: %1 cannot be read, the fight runs on the script's defaults")
                           .arg(empty.path() + QStringLiteral("/battle_look.json"))));
        BattleLook* look = BattleLook::shared();
        QCOMPARE(BattleLook::shared(), look);
        // The shared look exists by now and later calls return the same object, so the variable is
        // no longer needed.
        qunsetenv("QUIVERN_DATA_DIR");
        _defs = {ship("cruiser", 2.0, {QVector3D(0.5f, 0.2f, 0.1f), QVector3D(0.5f, 0.2f, -0.1f)}), ship("scout", 1.0)};
    }

    // Reads the shipped file into one look, leaves another untouched and compares them property by
    // property through the meta-object, so a new property is covered without a line here.
    void the_shipped_look_holds_the_defaults()
    {
        BattleLook shipped;
        LookFile::read(&shipped, QStringLiteral(QUIVERN_TEST_DATA_DIR "/battle_look.json"), "battle_look");
        const BattleLook defaults;
        const QMetaObject* meta = defaults.metaObject();
        int fields = 0;
        // Starting at propertyOffset() leaves out inherited properties such as objectName, which
        // are no part of the look.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i, ++fields) {
            const QMetaProperty p = meta->property(i);
            QVERIFY2(p.read(&shipped) == p.read(&defaults), p.name());
        }
        // Pins the number of properties, so the loop cannot pass by having compared too few. It
        // has to change whenever a property is added or removed.
        QCOMPARE(fields, 70);
    }

    // The base figure is drawn * lost / sent, rounded: 4 * 3 / 10 = 1.2 gives 1. With two models
    // or more, any loss costs at least one model and any survivor keeps at least one, so 4 * 9 /
    // 10 = 3.6 rounds to 4 but is held at 3.
    void deaths_rule_data()
    {
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("lost");
        QTest::addColumn<int>("dies");
        QTest::newRow("1.2 rounds to 1") << 4 << 10 << 3 << 1;
        QTest::newRow("3.6 keeps one") << 4 << 10 << 9 << 3;
        QTest::newRow("2.5 rounds away from zero") << 5 << 10 << 5 << 3;
        QTest::newRow("0.1 loses at least one") << 3 << 30 << 1 << 1;
        // A single model cannot show both a loss and a survivor, so rounding alone decides: 2/3
        // and 1/2 round up to a death, 1/3 rounds down to none.
        QTest::newRow("one model, 2 of 3 lost") << 1 << 3 << 2 << 1;
        QTest::newRow("one model, 1 of 3 lost") << 1 << 3 << 1 << 0;
        QTest::newRow("one model, 1 of 2 lost") << 1 << 2 << 1 << 1;
        // One ship may be drawn as several models; losing it takes them all, since 2 * 1 / 1 = 2.
        QTest::newRow("two models for one lost ship") << 2 << 1 << 1 << 2;
        QTest::newRow("wiped out") << 4 << 10 << 10 << 4;
        QTest::newRow("nothing lost") << 4 << 10 << 0 << 0;
        // A negative loss counts as no loss instead of giving a negative number of deaths.
        QTest::newRow("more survivors than sent") << 4 << 10 << -3 << 0;
        QTest::newRow("no models") << 0 << 10 << 5 << 0;
    }

    void deaths_rule()
    {
        QFETCH(int, drawn);
        QFETCH(int, sent);
        QFETCH(int, lost);
        QFETCH(int, dies);
        QCOMPARE(BattleStage::_deaths_drawn(drawn, sent, lost), dies);
    }

    // Pins every draw by kind, bounds and position, 107 in all. An added, dropped or moved draw
    // would shift the ones after it and change the film that a given seed produces.
    void a_small_battle_draws_in_the_fixed_order()
    {
        // Side 0 sends a cruiser and two scouts and loses the cruiser and one scout; side 1's
        // three scouts all come home. One round, so every bound is known before any draw.
        BattleStage stage;
        stage.set_defs(_defs);
        Draws heard;
        stage.set_draw_watch([&heard](const BattleDice::Draw& d) { heard.append(d); });
        QVERIFY(stage.stage(battle(77, 1, counts({{"cruiser", 1}, {"scout", 2}}), counts({{"scout", 1}}),
                                counts({{"scout", 3}}), counts({{"scout", 3}})), 0));
        // Comes to 0.324. It is written out in plain numbers instead of being read from the look,
        // so a changed default shows up here as a different bound.
        const double slack = (0.55 - 0.1) * 1.6 * 0.45;
        DrawList want;
        want.shuffle(1); // side 0: the cruiser, one model
        want.shuffle(2); // side 0: the scouts, two models
        want.tumbles(3);
        want.shuffle(3); // side 1: three scouts, none of them lost, still shuffled
        want.tumbles(3);
        // There is only round 0 to choose from, yet the draw is still made.
        want.whole(0, 0); // side 0's first round of death; side 1 loses nobody
        for (int death = 0; death < 2; ++death) { // a killer for each of side 0's dying models
            // The killer is one of side 1's three scouts, hence the bounds 0 to 2.
            want.whole(0, 2);
            want.real(0.0, slack);
            want.real(0.0, TWO_PI);
        }
        for (int fighter = 0; fighter < 6; ++fighter) { // a mark for every fighter of both sides
            // The bound is 2 for side 1's fighters as well: the cruiser and the scout that die in
            // round 0 still fight in it and can still be marked, so each side offers three
            // targets.
            want.whole(0, 2);
            want.real(0.0, slack);
            want.real(0.0, TWO_PI);
        }
        // Shuffles the six spare volleys with five draws, even though the two aimed and six spare
        // ones make eight and the cap of 14 cuts none.
        want.shuffle(6);
        // Each wreck takes one draw of its own and three for each of its nine shards, 28 in all.
        for (int wreck = 0; wreck < 2; ++wreck) {
            want.real(0.0, TWO_PI);
            for (int shard = 0; shard < 9; ++shard) {
                want.real(0.0, TWO_PI);
                want.real(-1.0, 1.0);
                want.real(0.55, 1.0);
            }
        }
        QCOMPARE(texts_of(heard), texts_of(want.draws));

        QCOMPARE(stage.drawn(0), 3);
        QCOMPARE(stage.drawn(1), 3);
        QCOMPARE(stage.lead(), 2.0);
        QCOMPARE(stage.hulls()[0].id, QStringLiteral("cruiser"));
        QCOMPARE(stage.hulls()[0].dies, 0);
        // The shuffle decides which of the two scouts is lost, so the test counts deaths instead
        // of naming a hull.
        const int scouts_dying = int(stage.hulls()[1].dies == 0) + int(stage.hulls()[2].dies == 0);
        QCOMPARE(scouts_dying, 1);
        // Two aimed volleys (the cruiser's killer is a gunless scout: one bolt each) and every
        // spare volley under the cap of 14: 3 spares from side 0 (cruiser 2 bolts) and 3 from side 1.
        int landing = 0;
        for (const BattleBolt& bolt : stage.shots())
            landing += bolt.lands ? 1 : 0;
        QCOMPARE(landing, 2);
        QCOMPARE(int(stage.shots().size()), 2 + 2 + 1 + 1 + 3);
        QCOMPARE(int(stage.wrecks().size()), 2);
        QCOMPARE(int(stage.debris().size()), 18);
    }

    // Stages one fight three times on the same stage: twice with side 0 near, which must match
    // exactly, and once with side 1 near, which must take the same draws and only flip the
    // picture. This also shows that nothing carries over from one staging to the next.
    void the_same_battle_gives_the_same_film_and_the_near_side_mirrors_it()
    {
        const auto fight = battle(-4242424242424242LL, 4, counts({{"cruiser", 3}, {"scout", 9}}), counts({{"scout", 4}}),
            counts({{"scout", 14}}), counts({{"scout", 6}}));
        BattleStage stage;
        stage.set_defs(_defs);
        Draws first, again, mirrored;
        // Setting a watch replaces the one before, so each list hears a single staging.
        stage.set_draw_watch([&first](const BattleDice::Draw& d) { first.append(d); });
        QVERIFY(stage.stage(fight, 0));
        const Staged one = staged_of(stage);
        stage.set_draw_watch([&again](const BattleDice::Draw& d) { again.append(d); });
        QVERIFY(stage.stage(fight, 0));
        const Staged two = staged_of(stage);
        QCOMPARE(texts_of(again), texts_of(first));
        QCOMPARE(two.hulls.size(), one.hulls.size());
        for (size_t i = 0; i < one.hulls.size(); ++i) {
            QCOMPARE(two.hulls[i].home, one.hulls[i].home);
            QCOMPARE(two.hulls[i].dies, one.hulls[i].dies);
            QCOMPARE(two.hulls[i].tumble, one.hulls[i].tumble);
        }
        QVERIFY(same_bolts(two.shots, one.shots));
        QVERIFY(same_bolts(two.wrecks, one.wrecks));
        QVERIFY(same_bolts(two.debris, one.debris));
        QCOMPARE(two.length, one.length);
        QCOMPARE(two.from, one.from);
        QCOMPARE(two.until, one.until);

        stage.set_draw_watch([&mirrored](const BattleDice::Draw& d) { mirrored.append(d); });
        QVERIFY(stage.stage(fight, 1));
        // The choice of the near side must not touch the dice, or the two players would see
        // different fights.
        QCOMPARE(texts_of(mirrored), texts_of(first));
        const Staged near = staged_of(stage);
        QCOMPARE(near.hulls.size(), one.hulls.size());
        for (size_t i = 0; i < one.hulls.size(); ++i) {
            QCOMPARE(near.hulls[i].home.x(), one.hulls[i].home.x());
            // Only z changes sign. x stays as it is, so the lines are reflected across the middle
            // and not turned around it.
            QCOMPARE(near.hulls[i].home.z(), -one.hulls[i].home.z());
            QCOMPARE(near.hulls[i].dies, one.hulls[i].dies);
        }
        // The facings swap: the side that stood near now turns the way the far one did.
        QQuaternion facing_of[2];
        // One facing per side is enough, because all models of a side turn the same way; the loop
        // further down checks every hull against it.
        for (const BattleStage::Hull& hull : one.hulls)
            facing_of[hull.side] = hull.facing;
        QVERIFY(!qFuzzyCompare(facing_of[0], facing_of[1]));
        for (const BattleStage::Hull& hull : near.hulls)
            QVERIFY(qFuzzyCompare(hull.facing, facing_of[1 - hull.side]));
        // Near stands at negative z with its noses (+x) turned toward the far line at +z.
        const QVector3D nose0 = one.hulls.front().facing.rotatedVector(QVector3D(1, 0, 0));
        const QVector3D nose0_far = near.hulls.front().facing.rotatedVector(QVector3D(1, 0, 0));
        QVERIFY(one.hulls.front().home.z() < 0.0f && nose0.z() > 0.99f);
        QVERIFY(near.hulls.front().home.z() > 0.0f && nose0_far.z() < -0.99f);
    }

    // Ships sent and left for each side, scouts only. The rows with 0 and -4 rounds must be played
    // as a single round.
    void lines_and_outcomes_data()
    {
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("sent0");
        QTest::addColumn<int>("left0");
        QTest::addColumn<int>("sent1");
        QTest::addColumn<int>("left1");
        QTest::newRow("nobody lost") << 3 << 5 << 5 << 4 << 4;
        QTest::newRow("both wiped out") << 5 << 4 << 0 << 7 << 0;
        QTest::newRow("no rounds reported") << 0 << 6 << 2 << 6 << 3;
        QTest::newRow("negative rounds") << -4 << 6 << 2 << 6 << 3;
        QTest::newRow("one side wiped out over many rounds") << 9 << 12 << 0 << 20 << 17;
    }

    void lines_and_outcomes()
    {
        QFETCH(int, rounds);
        QFETCH(int, sent0);
        QFETCH(int, left0);
        QFETCH(int, sent1);
        QFETCH(int, left1);
        BattleStage stage;
        stage.set_defs(_defs);
        // A side with no survivors gets an empty map, not an entry of zero.
        IdCounts left_0, left_1;
        if (left0 > 0)
            left_0.insert(QStringLiteral("scout"), left0);
        if (left1 > 0)
            left_1.insert(QStringLiteral("scout"), left1);
        QVERIFY(stage.stage(battle(9, rounds, counts({{"scout", sent0}}), left_0, counts({{"scout", sent1}}), left_1), 0));
        const BattleLook* look = BattleLook::shared();
        const int played = std::max(rounds, 1);
        QCOMPARE(stage.rounds(), played);
        // The length without any wreckage: the lead-in, the rounds and the tail.
        const double plain_length = look->lead_in + played * look->round_seconds + look->tail;
        int dying[2] = {0, 0};
        int last_doomed_round[2] = {-1, -1};
        for (const BattleStage::Hull& hull : stage.hulls()) {
            // -1 marks a model that survives; otherwise dies is a round counted from 0, so it
            // stays below played.
            QVERIFY(hull.dies >= -1 && hull.dies < played);
            if (hull.dies >= 0) {
                ++dying[hull.side];
                // Keeps the round of the last dying hull in the list, not the largest one, so the
                // check below also relies on deaths following the order of the list.
                last_doomed_round[hull.side] = hull.dies;
            }
        }
        if (sent0 == left0 && sent1 == left1) {
            QCOMPARE(dying[0] + dying[1], 0);
            QVERIFY(stage.wrecks().empty());
            for (const BattleBolt& bolt : stage.shots())
                QVERIFY(!bolt.lands);
            // With no wreck the span is empty: it starts at plus infinity and ends at minus
            // infinity. Taking the larger of the plain length and the end then leaves the plain
            // length.
            QCOMPARE(stage.wreckage_from(), std::numeric_limits<double>::infinity());
            QCOMPARE(stage.wreckage_until(), -std::numeric_limits<double>::infinity());
            QCOMPARE(stage.length(), plain_length);
            return;
        }
        QCOMPARE(int(stage.wrecks().size()), dying[0] + dying[1]);
        QVERIFY(stage.length() >= plain_length);
        // The film runs on past its tail when the last wreckage outlives it.
        QCOMPARE(stage.length(), std::max(plain_length, stage.wreckage_until()));
        for (int side = 0; side < 2; ++side) {
            if (dying[side] == stage.drawn(side)) // wiped out: the last one falls in the last round
                QCOMPARE(last_doomed_round[side], played - 1);
        }
        // Every round has fighters on both sides, so every death has a killer's volley.
        for (int r = 0; r < played; ++r) {
            for (int side = 0; side < 2; ++side) {
                const auto& hulls = stage.hulls();
                QVERIFY(std::any_of(hulls.begin(), hulls.end(),
                    [&](const BattleStage::Hull& h) { return h.side == side && h.fights_in(r); }));
            }
        }
        int landing = 0;
        for (const BattleBolt& bolt : stage.shots())
            landing += bolt.lands ? 1 : 0;
        // Each death takes exactly one landing bolt, so a model is never hit twice and never falls
        // without a hit.
        QCOMPARE(landing, dying[0] + dying[1]);
    }

    // Nobody is lost here, so only the places are tested. The hulls come side by side in the list:
    // 0 to 6 are side 0's, 7 is side 1's only one.
    void a_line_of_seven_stands_six_and_one_centred()
    {
        BattleStage stage;
        stage.set_defs(_defs);
        QVERIFY(stage.stage(battle(3, 2, counts({{"scout", 7}}), counts({{"scout", 7}}), counts({{"scout", 1}}), counts({{"scout", 1}})), 0));
        const auto& hulls = stage.hulls();
        QCOMPARE(stage.drawn(0), 7);
        const BattleLook* look = BattleLook::shared();
        const float front = float(-look->apart_first * 0.5);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(hulls[size_t(i)].home.z(), front);
            // Six places centred on x = 0 run from -2.5 to +2.5 gaps. The sum is done in double
            // and then narrowed, as the stored coordinate is a float.
            QCOMPARE(hulls[size_t(i)].home.x(), float((i - 2.5) * look->gap_across));
        }
        QCOMPARE(hulls[6].home.x(), 0.0f);
        // The near line stands at negative z, so a row further back has a smaller z.
        QCOMPARE(hulls[6].home.z(), float(front - look->gap_behind));
        // The far side's single model mirrors the near front row's place at x = 0.
        QCOMPARE(hulls[7].home, QVector3D(0.0f, 0.0f, float(look->apart_first * 0.5)));
    }

    void shots_and_their_muzzles()
    {
        BattleLook* look = BattleLook::shared();
        const int cap = look->volley_max;
        // The cap is read while staging, so it has to be lowered before stage() and can be put
        // back straight after it.
        look->volley_max = 1;
        BattleStage stage;
        stage.set_defs(_defs);
        // Three scouts die in the one round: three aimed volleys although the cap is one.
        QVERIFY(stage.stage(battle(5, 1, counts({{"scout", 3}}), {}, counts({{"cruiser", 2}}), counts({{"cruiser", 2}})), 0));
        look->volley_max = cap;
        // The three aimed volleys already exceed the cap of one, so no spare volley joins them and
        // the count stays at six bolts.
        QCOMPARE(int(stage.shots().size()), 3 * 2); // each killer is a cruiser with two guns
        // The bolts of one volley lie next to each other, so a step of two takes one volley at a
        // time. Only its first bolt lands, which keeps one hit to a death.
        for (size_t i = 0; i < stage.shots().size(); i += 2) {
            const BattleBolt& first = stage.shots()[i];
            const BattleBolt& second = stage.shots()[i + 1];
            QVERIFY(first.lands);
            QVERIFY(!second.lands);
            QCOMPARE(first.to, second.to); // one aim point for every muzzle
            QVERIFY(first.from != second.from);
            QCOMPARE(first.at, second.at);
            QCOMPARE(first.until, look->lead_in + look->volley_to * look->round_seconds);
            // Bolts wear the paint of the side that fires, here side 1.
            QCOMPARE(first.paint, stage.side_paint(1));
        }

        // A gunless scout fires one bolt from aim_height above its place.
        QVERIFY(stage.stage(battle(5, 1, counts({{"scout", 1}}), counts({{"scout", 1}}), counts({{"scout", 1}}), counts({{"scout", 1}})), 0));
        QCOMPARE(int(stage.shots().size()), 2);
        const BattleBolt& bolt = stage.shots()[0];
        // The muzzle is placed where the closing lines stand at the middle of the round, whatever
        // moment the bolt itself leaves.
        const double middle = look->lead_in + 0.5 * look->round_seconds;
        const QVector3D place = stage.closed_place(stage.hulls()[0].home, stage.closing(middle));
        QCOMPARE(bolt.from, place + QVector3D(0.0f, float(look->aim_height), 0.0f));
    }

    // With the count at 0, the scout without fx still throws one shard, while the hulk, whose own
    // share is 0, throws none. Both leave a wreck, since wrecks do not depend on either knob.
    void wreckage_follows_the_debris_knobs()
    {
        BattleLook* look = BattleLook::shared();
        const int count = look->debris_count;
        look->debris_count = 0;
        BattleStage stage;
        auto plain = ship("scout", 1.0);
        auto solid = ship("hulk", 1.0);
        // fx has to hold a ShipFx before its share can be set.
        solid->fx = ShipFx();
        solid->fx->debris_share = 0.0;
        stage.set_defs({plain, solid});
        QVERIFY(stage.stage(battle(8, 2, counts({{"scout", 1}, {"hulk", 1}}), {}, counts({{"scout", 1}}), counts({{"scout", 1}})), 0));
        look->debris_count = count;
        QCOMPARE(int(stage.wrecks().size()), 2);
        QCOMPARE(int(stage.debris().size()), 1); // a share above 0 throws one shard at least; 0 throws none
    }

    // Ids without a definition are left out of the line. One side with models is enough to stage a
    // battle; with none on either side, or with no battle at all, stage() returns false.
    void sides_without_defined_ships_stand_nothing()
    {
        BattleStage stage;
        stage.set_defs(_defs);
        QVERIFY(stage.stage(battle(1, 2, counts({{"unknown", 4}}), {}, counts({{"scout", 2}}), {}), 0));
        QCOMPARE(stage.drawn(0), 0);
        QCOMPARE(stage.drawn(1), 2);
        QVERIFY(stage.shots().empty()); // nobody to fire at, nobody to fire
        QCOMPARE(int(stage.wrecks().size()), 2); // deaths happen all the same
        QVERIFY(!stage.stage(battle(1, 2, counts({{"unknown", 4}}), {}, {}, {}), 0));
        QVERIFY(!stage.stage(nullptr, 0));
    }
};

QTEST_MAIN(TestBattleStage)
#include "test_battle_stage.moc"
