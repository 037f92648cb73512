// The replay's playback on the CPU side: the clock, what each moment draws, the models' places
// and the framing of the camera.
#include "ui/battle/battle_fixture.h"
#include "ui/battle/battle_light.h"
#include "ui/battle/battle_look.h"
#include "ui/battle/battle_stage.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace battle_fixture;

namespace {
int corners_of(const BattleMesh& mesh, const char* material)
{
    const BattleMesh::Surface* surface = mesh.surface(QString::fromLatin1(material));
    return surface ? int(surface->corners.size()) : 0;
}
}

class TestBattlePlayback : public QObject {
    Q_OBJECT

    QObject _camera;
    qint64 _now = 0;

    void _ready(BattleStage& stage, QSizeF view = QSizeF(1280, 720))
    {
        stage.set_defs({ship("cruiser", 2.0, {QVector3D(0.5f, 0.2f, 0.1f), QVector3D(0.5f, 0.2f, -0.1f)}), ship("scout", 1.0)});
        stage.bind(&_camera);
        stage.set_view_size(view);
        stage.set_clock([this] { return _now; });
    }

private slots:
    void the_clock_runs_to_the_end_and_holds()
    {
        BattleStage stage;
        _ready(stage);
        QSignalSpy rounds(&stage, &BattleStage::round_changed);
        QVERIFY(!stage.play(nullptr));
        BattleStage unbound;
        QVERIFY(!unbound.play(battle(1, 3, counts({{"scout", 2}}), {}, counts({{"scout", 2}}), {})));

        _now = 5000;
        QVERIFY(stage.play(battle(1, 3, counts({{"scout", 4}}), counts({{"scout", 2}}), counts({{"scout", 4}}), counts({{"scout", 4}}))));
        QVERIFY(stage.running());
        QCOMPARE(stage.moment(), 0.0);
        // The staging's strike blanks the label, then moment 0 announces round 1 of 3.
        QCOMPARE(rounds.last(), (QList<QVariant> {0, 3}));
        const BattleLook* look = BattleLook::shared();
        _now += qint64((look->lead_in + 1.5 * look->round_seconds) * 1000);
        stage.step();
        QCOMPARE(rounds.last(), (QList<QVariant> {1, 3}));
        _now += 60000;
        stage.step();
        QVERIFY(!stage.running());
        QCOMPARE(stage.moment(), stage.length());
        QCOMPARE(stage.round_at(stage.length()), 2); // the tail shows the last round
        const int heard = int(rounds.size());
        stage.step();
        QCOMPARE(int(rounds.size()), heard);

        stage.seek(stage.length() + 10.0);
        QCOMPARE(stage.moment(), stage.length() + 10.0);
        stage.strike();
        QCOMPARE(rounds.last(), (QList<QVariant> {-1, 0}));
        QVERIFY(stage.hulls().empty());
        stage.restart(); // restages the kept battle from its seed
        QCOMPARE(stage.drawn(0), 4);
        QCOMPARE(rounds.last(), (QList<QVariant> {0, 3}));
    }

    void each_moment_draws_what_flies_then()
    {
        BattleStage stage;
        _ready(stage);
        // One round; side 1's scout dies to the cruiser's two-gun volley.
        QVERIFY(stage.play(battle(4, 1, counts({{"cruiser", 1}}), counts({{"cruiser", 1}}), counts({{"scout", 1}}), {})));
        const BattleLook* look = BattleLook::shared();
        const BattleBolt* landing = nullptr;
        for (const BattleBolt& bolt : stage.shots()) {
            if (bolt.lands)
                landing = &bolt;
        }
        QVERIFY(landing);
        const BattleBolt shot = *landing;

        stage.seek(look->lead_in * 0.5); // before the first round: the lines stand apart, nothing flies
        QCOMPARE(corners_of(stage.effects(), BattleLight::BEAM), 0);
        QCOMPARE(corners_of(stage.effects(), "shot_muzzle"), 0);
        QCOMPARE(std::abs(stage.hulls()[0].at.z() - stage.hulls()[1].at.z()), float(look->apart_first * stage.lead()));

        stage.seek((shot.at + shot.until) / 2.0); // mid-flight: streaks, muzzle flashes and their glow
        QVERIFY(corners_of(stage.effects(), BattleLight::BEAM) > 0);
        QVERIFY(corners_of(stage.effects(), "shot_muzzle") > 0);
        QVERIFY(corners_of(stage.effects(), "shot_glow") > 0);
        QCOMPARE(corners_of(stage.effects(), "burst_core"), 0);

        // Just after arrival: the landing bolt bursts; the cruiser's second bolt and both spare
        // volleys (the cruiser's two bolts, the scout's one) tick; the wreck's shards streak.
        stage.seek(shot.until + 0.01);
        QCOMPARE(corners_of(stage.effects(), BattleLight::BEAM), 6 * int(stage.debris().size()));
        QCOMPARE(int(stage.debris().size()), look->debris_count);
        QCOMPARE(corners_of(stage.effects(), "burst_core"), 6);
        QCOMPARE(corners_of(stage.effects(), "burst_spark"), 6);
        QCOMPARE(corners_of(stage.effects(), "shot_tick"), 4 * 6);
        QVERIFY(corners_of(stage.effects(), "burst_smoke") > 0);

        stage.seek(shot.until + stage.light()->burst_life + 0.01); // past the burst's life: no flare
        QCOMPARE(corners_of(stage.effects(), "burst_core"), 0);
        QCOMPARE(corners_of(stage.effects(), "shot_tick"), 0);
        QCOMPARE(stage.light()->burst_life, 0.26);
    }

    void a_dying_model_tumbles_shrinks_and_drifts()
    {
        BattleStage stage;
        _ready(stage);
        QVERIFY(stage.play(battle(8, 2, counts({{"scout", 1}}), {}, counts({{"scout", 1}}), counts({{"scout", 1}}))));
        const BattleLook* look = BattleLook::shared();
        const BattleStage::Hull hull = stage.hulls()[0];
        QVERIFY(hull.dies >= 0);
        const double moment = look->lead_in + (hull.dies + look->volley_to) * look->round_seconds;
        stage.seek(moment + look->death_seconds * 0.5);
        const BattleStage::Hull& half = stage.hulls()[0];
        QCOMPARE(half.gone, 0.5);
        const QVector3D closed = stage.closed_place(hull.home, stage.closing(moment + look->death_seconds * 0.5));
        const QVector3D drift = half.at - closed;
        QVERIFY(qFuzzyCompare(drift.length(), float(0.5 * stage.lead() * look->death_drift)));
        QVERIFY(qFuzzyCompare(QVector3D::dotProduct(drift.normalized(), hull.tumble), 1.0f));
        // Its ring fades with it: gone at the end, half at half.
        const BattleMesh::Surface* rings = stage.marks().surface(QString());
        QVERIFY(rings);
        QCOMPARE(rings->corners.front().colour.w(), float(look->mark_alpha * 0.5));
        stage.seek(moment + look->death_seconds + 0.01);
        QCOMPARE(stage.hulls()[0].gone, 1.0);
        QCOMPARE(int(stage.marks().surface(QString())->corners.size()), BattleLight::MARK_SEGMENTS * 6); // only the survivor's ring
    }

    void a_streak_seen_along_its_line_still_shows()
    {
        BattleLight light;
        BattleBolt bolt;
        bolt.from = QVector3D(0, 0, 0);
        bolt.to = QVector3D(0, 0, -10);
        bolt.at = 0.0;
        bolt.until = 1.0;
        bolt.length = 2.0;
        bolt.wide = 0.1;
        light.eye_at = QVector3D(0, 0, 5); // straight down the line of flight
        BattleMesh mesh;
        QVERIFY(light.draw_streaks(mesh, 0.5, {bolt}, false, false));
        const BattleMesh::Surface* beam = mesh.surface(QString::fromLatin1(BattleLight::BEAM));
        QCOMPARE(int(beam->corners.size()), 6);
        for (const BattleMesh::Corner& corner : beam->corners)
            QVERIFY(std::isfinite(corner.position.x()) && std::isfinite(corner.position.y()));
        QCOMPARE(beam->corners[0].colour.w(), 0.0f); // dark at the back, lit at the head
        QCOMPARE(beam->corners[2].colour.w(), 1.0f);
        // A bolt just leaving has no streak yet; a dimmed one fades with its flight.
        BattleMesh none;
        QVERIFY(!light.draw_streaks(none, 0.0, {bolt}, false, false));
        BattleMesh dim;
        light.draw_streaks(dim, 0.5, {bolt}, true, false);
        QCOMPARE(dim.surface(QString::fromLatin1(BattleLight::BEAM))->corners[2].colour.w(), 0.125f);
    }

    void framing_keeps_both_lines_in_view_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::newRow("wide") << QSizeF(1920, 600);
        QTest::newRow("screen") << QSizeF(1280, 720);
        QTest::newRow("tall") << QSizeF(600, 1200);
    }

    void framing_keeps_both_lines_in_view()
    {
        QFETCH(QSizeF, view);
        BattleStage stage;
        _ready(stage, view);
        QSignalSpy framed(&stage, &BattleStage::framed);
        QVERIFY(stage.play(battle(2, 3, counts({{"cruiser", 5}, {"scout", 12}}), counts({{"scout", 3}}),
            counts({{"scout", 9}}), counts({{"scout", 2}}))));
        QCOMPARE(framed.size(), 1);
        const BattleLook* look = BattleLook::shared();
        // Every home and its point half a lead above stay inside the view, and the lines fill it
        // on the side that decides the distance.
        for (const BattleStage::Hull& hull : stage.hulls()) {
            for (const QVector3D& p : {hull.home, hull.home + QVector3D(0, float(stage.lead() * 0.5), 0)}) {
                const QPointF at = stage.project(p);
                QVERIFY2(at.x() >= 0 && at.x() <= view.width() && at.y() >= 0 && at.y() <= view.height(),
                    qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
            }
        }
        const QVector2D fill = stage.fill();
        QVERIFY(fill.x() > 0.3f || fill.y() > 0.3f);
        QVERIFY(fill.x() <= 1.0f && fill.y() <= 1.0f);
        // The camera looks down eye_pitch from above and in front of the near line.
        const QVector3D eye = stage.eye_position();
        QVERIFY(eye.y() > 0 && eye.z() < 0);
        const QVector3D look_dir = stage.eye_rotation().rotatedVector(QVector3D(0, 0, -1));
        QVERIFY(std::abs(qRadiansToDegrees(std::asin(-look_dir.y())) - look->eye_pitch) < 0.01);
        QCOMPARE(_camera.property("fieldOfView").toDouble(), look->fov);
        const double radius = framed.first().at(1).toDouble();
        const QVector3D anchor = framed.first().at(0).value<QVector3D>();
        QVERIFY(radius > 0 && anchor.z() > 0 && anchor.y() < 0);
    }
};

QTEST_MAIN(TestBattlePlayback)
#include "test_battle_playback.moc"
