/*
 * Checks the lab in which a row of ship classes fires, is hit and bursts within a timed cycle.
 * Classes are read from data/ships and become stands; plan(t) works out what is in the air at a
 * moment, and hold(t) draws that moment into the mesh whose corners are counted here, so planning
 * and drawing are checked apart. init() writes the class files before each test, and a test then
 * builds its lab and puts it on a BenchStage before using the stands.
 */
#include "dev/ship_fx_lab.h"

#include "bench_stage.h"
#include "lab_project.h"

#include "core/ship_def.h"
#include "ui/battle/battle_light.h"
#include "ui/battle/battle_look.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

namespace {
QByteArray ship_file(const char* id, double length, const char* guns, const char* fx = "")
{
    // guns and fx are pasted in as raw JSON, so fx has to bring its own leading comma.
    return QByteArray("{\"id\": \"") + id + "\", \"hull_length\": " + QByteArray::number(length, 'f', 1)
        + ", \"gun_slots\": " + guns + fx + "}";
}

bool near(const QVector3D& a, const QVector3D& b) { return (a - b).length() < 1e-4f; }

// The corners the moment drew for one picture.
size_t corners_of(const ShipFxLab& lab, const char* picture)
{
    // A picture that was not drawn may have no surface at all; that counts as 0 corners, the same
    // as an empty one.
    const BattleMesh::Surface* surface = lab.mesh().surface(QString::fromLatin1(picture));
    return surface ? surface->corners.size() : 0;
}
}

class TestShipFxLab : public QObject {
    Q_OBJECT

    std::unique_ptr<LabProject> _project;

private slots:
    void init()
    {
        _project = std::make_unique<LabProject>();
        QDir().mkpath(_project->path(QStringLiteral("data/ships")));
        // A class without guns (2 long) and one with three (4 long, the lead).
        _project->write(QStringLiteral("data/ships/gunless.json"), ship_file("gunless", 2.0, "[]"));
        _project->write(QStringLiteral("data/ships/trio.json"),
                        ship_file("trio", 4.0, "[[1, 0, 0.5], [1, 0, -0.5], [0, 0.5, 0]]", ", \"fx\": {\"mark_share\": 2.0}"));
        // Valid JSON, but an array and not an object: read_classes() has to pass over it, or its
        // count of 2 fails.
        _project->write(QStringLiteral("data/ships/notes.json"), "[1, 2]");
    }
    void cleanup() { _project.reset(); }

    void reads_the_classes_shortest_first()
    {
        const auto classes = ShipFxLab::read_classes();
        QCOMPARE(classes.size(), 2);
        QCOMPARE(classes[0]->id, QStringLiteral("gunless"));
        QCOMPARE(classes[1]->id, QStringLiteral("trio"));
    }

    void each_gun_fires_and_only_the_first_lands()
    {
        ShipFxLab lab;
        BenchStage stage(lab);
        QCOMPARE(lab.stands().size(), size_t(2));
        QCOMPARE(lab.lead(), 4.0);
        const BattleLook* look = lab.look();
        const ShipFxLab::Moment firing = lab.plan(1.0);
        // One bolt from the gunless class's raised centre, three from the trio.
        QCOMPARE(firing.live.size(), size_t(4));
        QCOMPARE(firing.muzzles.size(), size_t(4));
        const ShipFxLab::Stand& gunless = lab.stands()[0];
        // A ship without guns shoots from its stand's own point, lifted by the longest hull's 4.0
        // × aim_height and not by its own length of 2.0.
        QVERIFY(near(firing.live[0].from, gunless.point + QVector3D(0.0f, float(4.0 * look->aim_height), 0.0f)));
        const ShipFxLab::Stand& trio = lab.stands()[1];
        // Gun slots are given in the ship's frame, nose along +x, so they are turned with the
        // stand before its point is added.
        QVERIFY(near(firing.live[1].from, trio.point + trio.turn.rotatedVector(QVector3D(1, 0, 0.5))));
        const ShipFxLab::Moment after = lab.plan(2.0);
        QVERIFY(after.live.empty());
        // The four bolts end as two bursts, one for each class, and two ticks for the trio's other
        // guns.
        QCOMPARE(after.bursts.size(), size_t(2));
        QCOMPARE(after.ticks.size(), size_t(2));
        // Before the volley nothing flies.
        QVERIFY(lab.plan(0.1).live.empty() && lab.plan(0.1).bursts.empty());
        // fire_to at or below fire_from: nothing is planned at all.
        QVERIFY(lab.set_knob(QStringLiteral("fire_to"), 0.1));
        // At this same moment there were bursts before the knob moved, so the emptiness comes from
        // the closed firing window and not from the time asked for.
        const ShipFxLab::Moment none = lab.plan(2.0);
        QVERIFY(none.live.empty() && none.bursts.empty() && none.wrecks.empty());
    }

    void the_default_shot_shows_smoke_and_debris_after_the_bursts()
    {
        ShipFxLab lab;
        BenchStage stage(lab);
        QCOMPARE(lab.shot_moment({QStringLiteral("shot")}), 1.65);
        // The volley flies from 0.36 s to 1.35 s: the muzzles flash as it leaves, the bolts fly.
        lab.hold(0.4);
        QVERIFY(corners_of(lab, "shot_muzzle") > 0);
        lab.hold(1.0);
        QVERIFY(corners_of(lab, BattleLight::BEAM) > 0);
        // The bursts and ticks are drawn just after it...
        lab.hold(1.4);
        QVERIFY(corners_of(lab, "burst_core") > 0);
        QVERIFY(corners_of(lab, "shot_tick") > 0);
        // ...and are over by the default shot moment, where only smoke and flying debris remain.
        QVERIFY(1.35 + lab.light()->burst_life < 1.65);
        // The line above holds the bursts to less than 1.65 - 1.35 = 0.3 s. Each hold() has to
        // replace the picture before it: corners left over from 1.4 s would break the zeros below.
        lab.hold(1.65);
        QCOMPARE(corners_of(lab, "burst_core"), size_t(0));
        QCOMPARE(corners_of(lab, "burst_ring"), size_t(0));
        QCOMPARE(corners_of(lab, "shot_tick"), size_t(0));
        QVERIFY(corners_of(lab, "burst_smoke") > 0);
        QVERIFY(corners_of(lab, BattleLight::BEAM) > 0); // the shards' streaks
        QVERIFY(!lab.plan(1.65).debris.empty());
    }

    void debris_follows_the_share_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pieces");
        QTest::newRow("no share: smoke only") << 0.0 << 9 << 0;
        // 0.01 × 9 is 0.09, which would round to no piece at all; a share above zero is raised to
        // one.
        QTest::newRow("a sliver still throws one") << 0.01 << 9 << 1;
        QTest::newRow("full share") << 1.0 << 9 << 9;
    }
    void debris_follows_the_share()
    {
        QFETCH(double, share);
        QFETCH(int, count);
        QFETCH(int, pieces);
        // With the trio gone one ship is left, so there is one wreck and all the debris belongs to
        // it.
        QVERIFY(QFile::remove(_project->path(QStringLiteral("data/ships/trio.json"))));
        // constData() points into a temporary array, which lives until the whole write() call is
        // done.
        _project->write(QStringLiteral("data/ships/gunless.json"),
                        ship_file("gunless", 2.0, "[]", QByteArray(", \"fx\": {\"debris_share\": " + QByteArray::number(share) + "}").constData()));
        ShipFxLab lab;
        BenchStage stage(lab);
        BattleLook* look = lab.look();
        const int was = look->debris_count;
        look->debris_count = count;
        // fire_to is a share of the cycle, so the product is the second at which the volley lands;
        // 0.01 s later the wreck is there and its shards are out.
        const ShipFxLab::Moment m = lab.plan(lab.fire_to * lab.cycle + 0.01);
        // Put back ahead of the checks, because a failing QCOMPARE returns at once and would leave
        // the look changed.
        look->debris_count = was;
        QCOMPARE(m.wrecks.size(), size_t(1));
        QCOMPARE(int(m.debris.size()), pieces);
        // Evenly around the circle: the shards' ground directions sum to nothing.
        if (pieces > 1) {
            // Height is left out, as only the ground directions are spread evenly. Nine shards
            // stand 40 degrees apart and cancel out; a single one cannot, hence the condition.
            QVector3D sum;
            for (const BattleBolt& shard : m.debris)
                sum += QVector3D(shard.to.x() - shard.from.x(), 0.0f, shard.to.z() - shard.from.z());
            QVERIFY(sum.length() < 1e-3f);
        }
    }

    void facing_turns_the_shots_and_the_noses()
    {
        ShipFxLab lab;
        BenchStage stage(lab);
        const struct {
            double facing;
            QVector3D way;
        } cases[] = {{0.0, QVector3D(-1, 0, 0)}, {90.0, QVector3D(0, 0, 1)}};
        for (const auto& c : cases) {
            // One knob turns both the shots and the ships: a nose modelled along +x looks along -x
            // at 0 and along +z at 90.
            QVERIFY(lab.set_knob(QStringLiteral("facing"), c.facing));
            QVERIFY(near(lab.shot_way(), c.way));
            for (const ShipFxLab::Stand& stand : lab.stands())
                QVERIFY(near(stand.turn.rotatedVector(QVector3D(1, 0, 0)), c.way));
            const ShipFxLab::Moment m = lab.plan(1.0);
            // Multiplying by (1, 0, 1) works per component and drops the height, since a bolt may
            // climb or sink on its way. What remains is lead × range_ along the shot.
            QVERIFY(near((m.live[0].to - m.live[0].from) * QVector3D(1, 0, 1), c.way * float(lab.lead() * lab.range_)));
        }
    }

    void an_empty_entry_keeps_its_place()
    {
        ShipFxLab lab;
        BenchStage stage(lab);
        const auto classes = ShipFxLab::read_classes();
        lab.ships = {classes[0], nullptr, classes[1]};
        // The list was replaced directly and not through a knob, so the stands have to be rebuilt
        // by hand.
        lab._restand();
        QCOMPARE(lab.stands().size(), size_t(2));
        const double step = lab.lead() * lab.gap;
        // Three places are laid out for two ships, at -step, 0 and +step, and the middle one stays
        // free. If the null were dropped, the two would stand at half a step from the middle.
        QCOMPARE(lab.stands()[0].point.z(), float(-step));
        QCOMPARE(lab.stands()[1].point.z(), float(step));
        QVERIFY(lab.node("Row")->findChild<QObject*>(QStringLiteral("Stand_trio")));
    }
};

QTEST_MAIN(TestShipFxLab)
#include "test_ship_fx_lab.moc"
