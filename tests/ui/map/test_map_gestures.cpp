/*
 * Feeds touches, wheel steps and stick strengths to the gesture code by hand, with no window or
 * event loop, and checks what they do to a belt camera. The gestures steer the camera directly and
 * report pans, moves and taps through hooks, which a small rig counts, so a test can read both the
 * camera and the counters. Touches go press, drag, release under a finger id, and whether the last
 * release ends in a tap or a fling depends on what that touch did before. Stick strengths are
 * turned into a vector in a separate test that needs no camera.
 */
#include "ui/map/camera_fixture.h"
#include "ui/map/map_gestures.h"
#include "ui/map/map_stick.h"

#include <QTest>
#include <cmath>

using namespace camera_fixture;

namespace {
// A camera over a belt of 1000 × 300 on a 1280 × 720 screen, and what the gestures told the map.
struct Rig {
    // Must stay above the gestures, which are built from it: members are initialised in
    // declaration order.
    BeltCamera camera;
    MapGestures gestures {camera};
    // Counts only moves that end a follow, such as a finger's drag; wheel, magnify and stick raise
    // the other counter alone.
    int pans = 0;
    int moves = 0;
    // The point and the double-tap flag of each tap, in the order the fingers lifted.
    QList<QPair<QPointF, bool>> taps;

    Rig()
    {
        put_on(camera);
        camera.focus_on(500.0, 150.0);
        // The hooks capture this, so a Rig has to stay where it was built; a copy's gestures could
        // still count into the original.
        gestures.set_hooks({
            [this] { ++pans; },
            [this] { ++moves; },
            [this](QPointF point, bool double_tap) { taps.append({point, double_tap}); },
        });
    }
};
}

class TestMapGestures : public QObject {
    Q_OBJECT

private slots:
    void a_finger_within_the_slop_taps_where_it_left_and_beyond_it_flings_data()
    {
        QTest::addColumn<double>("wander");
        QTest::addColumn<bool>("tap");
        // The slop is inclusive: 12 pixels from the press is still a tap, 13 is not.
        QTest::newRow("12 pixels: a tap") << 12.0 << true;
        QTest::newRow("13 pixels: a fling") << 13.0 << false;
    }
    void a_finger_within_the_slop_taps_where_it_left_and_beyond_it_flings()
    {
        QFETCH(double, wander);
        QFETCH(bool, tap);
        Rig rig;
        const QPointF down {400.0, 300.0};
        rig.gestures.press(0, down, false);
        QVERIFY(rig.gestures.dragging());
        // Read before the drags; panning leaves the zoom alone, so the scale holds for the whole
        // test.
        const double per_pixel = rig.camera.world_per_pixel();
        // The belt follows the finger from the first pixel, slop or not.
        rig.gestures.drag(0, down + QPointF(wander / 2.0, 0.0), {wander / 2.0, 0.0}, {600.0, 0.0});
        // The two halves add up to the full wander, and the velocities differ (600, then 900) so
        // the fling check can tell which one was kept.
        rig.gestures.drag(0, down + QPointF(wander, 0.0), {wander / 2.0, 0.0}, {900.0, 0.0});
        QVERIFY(near(rig.camera.focus().x(), 500.0 - wander * per_pixel));
        QCOMPARE(rig.pans, 2);
        QCOMPARE(rig.moves, 2);
        rig.gestures.release(0, down + QPointF(wander, 0.0));
        QVERIFY(!rig.gestures.dragging());
        if (tap) {
            QCOMPARE(rig.taps.size(), 1);
            QCOMPARE(rig.taps.first().first, down + QPointF(wander, 0.0));
            // The finger did move at 900 pixels a second, yet a tap must leave the camera at rest.
            QCOMPARE(rig.camera.drift(), QPointF());
        } else {
            QVERIFY(rig.taps.isEmpty());
            // The fling takes the last drag's velocity, against the finger's motion.
            QVERIFY(near(rig.camera.drift().x(), -900.0 * per_pixel));
        }
    }

    void a_drag_that_rests_before_release_does_not_fling_data()
    {
        QTest::addColumn<double>("rested");
        QTest::addColumn<bool>("flings");
        QTest::newRow("lifted while moving") << 0.0 << true;
        QTest::newRow("held 79 ms") << 0.079 << true;
        // The limit itself counts as resting: 0.079 s still flings, 0.08 s does not.
        QTest::newRow("held 80 ms") << 0.08 << false;
        QTest::newRow("held a second") << 1.0 << false;
    }
    void a_drag_that_rests_before_release_does_not_fling()
    {
        QFETCH(double, rested);
        QFETCH(bool, flings);
        Rig rig;
        rig.gestures.press(0, {400.0, 300.0}, false);
        // 40 pixels is well past the slop, so no row can end as a tap and only the rest time
        // decides about the fling.
        rig.gestures.drag(0, {440.0, 300.0}, {40.0, 0.0}, {2000.0, 0.0});
        rig.gestures.release(0, {440.0, 300.0}, rested);
        QVERIFY(rig.taps.isEmpty());
        QCOMPARE(rig.camera.drift().x() != 0.0, flings);
    }

    void a_double_tap_is_one_finger_and_two_fingers_never_make_one()
    {
        Rig rig;
        rig.gestures.press(0, {100.0, 100.0}, true);
        rig.gestures.release(0, {101.0, 100.0});
        // This press carries the double-tap flag, but the second finger cancels it: the tap
        // reported at the end is a single one.
        rig.gestures.press(3, {200.0, 200.0}, true);
        rig.gestures.press(4, {300.0, 200.0}, false);
        rig.gestures.release(3, {200.0, 200.0});
        // Still one tap: lifting a finger while another is down reports nothing, and the last
        // finger to lift makes the tap.
        QCOMPARE(rig.taps.size(), 1);
        rig.gestures.release(4, {305.0, 210.0});
        QCOMPARE(rig.taps.size(), 2);
        QCOMPARE(rig.taps[0], qMakePair(QPointF(101.0, 100.0), true));
        QCOMPARE(rig.taps[1], qMakePair(QPointF(305.0, 210.0), false));
    }

    void a_pinch_zooms_by_the_spread_and_ends_in_a_fling_not_a_tap()
    {
        Rig rig;
        // apply_zoom multiplies, so dividing by the current zoom lands on exactly 1000 whatever
        // the rig started with.
        rig.camera.apply_zoom(1000.0 / rig.camera.zoom());
        rig.gestures.press(0, {500.0, 300.0}, false);
        // Moves the first finger before the second lands, so the spread has to start from its
        // current place, 503, and not from the press at 500.
        rig.gestures.drag(0, {503.0, 300.0}, {3.0, 0.0}, {150.0, 0.0});
        rig.gestures.press(1, {600.0, 300.0}, false); // 97 apart
        // Taken after the 3 pixel drag, which has already panned the camera.
        const QPointF focus = rig.camera.focus();
        rig.gestures.drag(1, {697.0, 300.0}, {97.0, 0.0}, {0.0, 0.0}); // 194 apart
        // The spread doubled from 97 to 194, so the zoom halves: 1000 × 97 / 194 = 500. A smaller
        // zoom is closer.
        QVERIFY(near(rig.camera.zoom(), 500.0, 1e-9));
        QCOMPARE(rig.camera.focus(), focus); // no pan while two fingers are down
        rig.gestures.drag(0, {600.0, 300.0}, {97.0, 0.0}, {0.0, 0.0}); // 97 apart again
        QVERIFY(near(rig.camera.zoom(), 1000.0, 1e-9));
        // Lifting one finger and moving the other pans; the end is a fling with the last
        // single-finger velocity.
        rig.gestures.release(1, {697.0, 300.0});
        // One pixel is inside the slop, but the touch was a pinch earlier, so the release must not
        // become a tap. The velocity points against the step to show that the fling uses the
        // velocity it is given.
        rig.gestures.drag(0, {601.0, 300.0}, {1.0, 0.0}, {-40.0, 0.0});
        rig.gestures.release(0, {601.0, 300.0});
        QVERIFY(rig.taps.isEmpty());
        QVERIFY(near(rig.camera.drift().x(), 40.0 * rig.camera.world_per_pixel()));
    }

    void wheel_and_magnify_zoom_by_their_factors_within_the_range_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("input");
        QTest::addColumn<double>("zoom");
        QTest::newRow("wheel up: closer") << 165.0 << "up" << 165.0 / 1.15;
        QTest::newRow("wheel down: farther") << 165.0 << "down" << 165.0 * 1.15;
        // 60 and 1650 are the ends of the zoom range; a step past either one is held there.
        QTest::newRow("wheel up at 60 stays") << 60.0 << "up" << 60.0;
        QTest::newRow("wheel down at 1650 stays") << 1650.0 << "down" << 1650.0;
        // The factor divides the zoom: 165 / 2 = 82.5, and 165 / 0.5 = 330.
        QTest::newRow("magnify 2: closer") << 165.0 << "2" << 82.5;
        QTest::newRow("magnify 0.5: farther") << 165.0 << "0.5" << 330.0;
        QTest::newRow("magnify 0 is ignored") << 165.0 << "0" << 165.0;
    }
    void wheel_and_magnify_zoom_by_their_factors_within_the_range()
    {
        QFETCH(double, start);
        QFETCH(QString, input);
        QFETCH(double, zoom);
        Rig rig;
        rig.camera.apply_zoom(start / rig.camera.zoom());
        // Any input other than the two words is read as a magnify factor.
        if (input == "up" || input == "down")
            rig.gestures.wheel(input == "up");
        else
            rig.gestures.magnify(input.toDouble());
        QVERIFY2(near(rig.camera.zoom(), zoom, 1e-9), qPrintable(QString::number(rig.camera.zoom())));
        QCOMPARE(rig.pans, 0); // zooming keeps a follow
        // A wheel step held at the end of the range still tells the map of a move; only the
        // ignored zero factor stays silent.
        QCOMPARE(rig.moves, input == "0" ? 0 : 1);
    }

    void the_stick_moves_the_camera_and_tells_the_map()
    {
        Rig rig;
        // A centred stick returns false and reports no move.
        QVERIFY(!rig.gestures.stick({0.0, 0.0}, 0.1));
        QCOMPARE(rig.moves, 0);
        QVERIFY(rig.gestures.stick({-1.0, 0.0}, 0.1));
        QCOMPARE(rig.moves, 1);
        QCOMPARE(rig.pans, 0); // a held stick keeps a follow
        // The step is zoom × 1.1 × seconds: 165 × 1.1 × 0.1 = 18.15, so the focus goes from 500 to
        // 481.85.
        QVERIFY(near(rig.camera.focus().x(), 500.0 - 165.0 * 1.1 * 0.1));
    }

    void stop_forgets_every_finger_so_a_late_release_is_no_tap()
    {
        Rig rig;
        rig.camera.fly_to(700.0, 100.0, 165.0);
        rig.gestures.press(0, {100.0, 100.0}, false);
        rig.gestures.press(1, {200.0, 100.0}, false);
        rig.gestures.stop();
        QVERIFY(!rig.camera.is_flying());
        QVERIFY(!rig.gestures.dragging() && !rig.gestures.dragged());
        QCOMPARE(rig.gestures.touch_count(), 0);
        rig.gestures.release(1, {200.0, 100.0});
        // 50 pixels would pan if the finger were still known; after the stop its drag is dropped
        // and the pan count stays at zero.
        rig.gestures.drag(0, {150.0, 100.0}, {50.0, 0.0}, {1.0, 0.0});
        rig.gestures.release(0, {150.0, 100.0});
        QVERIFY(rig.taps.isEmpty());
        QCOMPARE(rig.pans, 0);
    }

    void a_press_stops_the_fling_under_the_finger()
    {
        Rig rig;
        rig.camera.set_drift({1000.0, 0.0});
        rig.gestures.press(0, {10.0, 10.0}, false);
        // The press alone clears the drift, before any drag or release.
        QCOMPARE(rig.camera.drift(), QPointF());
    }

    void the_stick_reads_the_four_actions_with_a_dead_zone_data()
    {
        QTest::addColumn<QList<double>>("strengths"); // left, right, up, down
        QTest::addColumn<QPointF>("vector");
        QTest::newRow("right key") << QList<double> {0, 1, 0, 0} << QPointF(1.0, 0.0);
        QTest::newRow("up key: y grows down") << QList<double> {0, 0, 1, 0} << QPointF(0.0, -1.0);
        QTest::newRow("left and right cancel") << QList<double> {1, 1, 0, 0} << QPointF(0.0, 0.0);
        const double diagonal = std::sqrt(0.5);
        // Both axes at full strength would give a length of √2, so the vector is scaled back to 1,
        // about 0.707 on each axis.
        QTest::newRow("diagonal is no longer than 1") << QList<double> {0, 1, 0, 1} << QPointF(diagonal, diagonal);
        QTest::newRow("inside the dead zone") << QList<double> {0, 0.15, 0, 0} << QPointF(0.0, 0.0);
        // What lies beyond the dead zone is stretched back to the full range, so strength starts
        // from zero at its edge: with an edge at 0.2, (0.6 − 0.2) / 0.8 = 0.5.
        QTest::newRow("halfway out of the dead zone") << QList<double> {0, 0.6, 0, 0} << QPointF(0.5, 0.0);
        // Strengths are held to 0 to 1 before use: −3 counts as 0, 7 as 1, and a NaN as 0, so it
        // can't spread into the camera's position.
        QTest::newRow("out of range strengths") << QList<double> {-3, 7, qQNaN(), 0} << QPointF(1.0, 0.0);
    }
    void the_stick_reads_the_four_actions_with_a_dead_zone()
    {
        QFETCH(QList<double>, strengths);
        QFETCH(QPointF, vector);
        const QPointF got = MapStick::vector(strengths[0], strengths[1], strengths[2], strengths[3]);
        QVERIFY2(near(got.x(), vector.x(), 1e-12) && near(got.y(), vector.y(), 1e-12),
            qPrintable(QStringLiteral("%1, %2").arg(got.x()).arg(got.y())));
    }
};

// Runs under a QCoreApplication, so nothing here may need a window or a screen.
QTEST_GUILESS_MAIN(TestMapGestures)
#include "test_map_gestures.moc"
