/*
 * Drives a BeltCamera through fling, flight, pan, stick and zoom, then checks its pixel maths,
 * pose and projection against numbers worked out by hand. The camera has one focus, one zoom, a
 * drift and a flight, and most of the tests are about how these affect each other: which move ends
 * a flight, which clamps the focus, which wraps it over the seam. Moves change focus and zoom
 * directly, while the tests that read the pose or project a point call apply() first. The expected
 * numbers rest on the fixture: a belt 1000 units wide, a 1280 × 720 frame and a starting zoom of
 * 165.
 */
#include "ui/map/camera_fixture.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace camera_fixture;

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// The default belt suits tests that need a seam and edges close by. Tests that must not meet them
// pass a much larger one.
BeltCamera camera_on_belt(std::shared_ptr<const Layer> layer = belt())
{
    BeltCamera camera;
    put_on(camera, std::move(layer));
    return camera;
}

// apply_zoom takes a factor, so the wanted zoom is divided by the current one: from 165 to 60 the
// factor is about 0.364. The target must lie within 60 to 1650, because apply_zoom clamps and the
// check here would then fail.
void zoom_to(BeltCamera& camera, double zoom)
{
    camera.apply_zoom(zoom / camera.zoom());
    QVERIFY(near(camera.zoom(), zoom));
}
}

// Qt Test runs a slot once for each row filled by the slot of the same name ending in _data, so
// the two names must change together, and so must the column names and their QFETCH. Each run
// makes its own camera, so no focus, drift or flight carries over from one row to the next.
class TestBeltCamera : public QObject {
    Q_OBJECT

private slots:
    void a_fling_is_capped_at_three_camera_distances_and_decays_to_a_stop_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("velocity"); // pixels per second
        QTest::addColumn<double>("speed"); // belt units per second once set
        // Belt units under one pixel: the frame's visible height at distance 165 with a 35 degree
        // vertical view, divided by its 720 pixels, about 0.1445.
        const double per_pixel_165 = 2.0 * 165.0 * std::tan(17.5 * M_PI / 180.0) / 720.0;
        QTest::newRow("very fast flick at 165") << 165.0 << QPointF(1e6, 0.0) << 495.0;
        QTest::newRow("very fast flick at 60") << 60.0 << QPointF(0.0, -1e6) << 180.0;
        // The cap holds for the length of the drift and not for each axis: 3 × 1650 = 4950 in
        // total, however it is split between x and y.
        QTest::newRow("diagonal flick at 1650") << 1650.0 << QPointF(3e5, 4e5) << 4950.0;
        // 100 pixels per second make about 14.5 units per second, far below the cap of 495. The
        // flick is purely horizontal, so the stretch of vertical pixels does not enter.
        QTest::newRow("slow drag is not capped") << 165.0 << QPointF(100.0, 0.0) << 100.0 * per_pixel_165;
    }
    void a_fling_is_capped_at_three_camera_distances_and_decays_to_a_stop()
    {
        QFETCH(double, zoom);
        QFETCH(QPointF, velocity);
        QFETCH(double, speed);
        // A huge belt with the focus in its middle keeps the glide away from seam and edges, so
        // the plain difference of two focus points below is the true distance moved.
        BeltCamera camera = camera_on_belt(belt(1e7, 1e7));
        zoom_to(camera, zoom);
        camera.focus_on(5e6, 5e6);
        // The zoom has to be set before this call, since the pixel velocity and the cap are both
        // turned into belt units by the zoom.
        camera.set_drift(velocity);
        const QPointF drift = camera.drift();
        QVERIFY(near(std::hypot(drift.x(), drift.y()), speed, 1e-9 * speed));
        // The belt follows the finger: the drift runs against the screen velocity.
        QVERIFY(drift.x() * velocity.x() <= 0.0 && drift.y() * velocity.y() <= 0.0);

        double expected = speed;
        int glides = 0;
        // Each one-second glide moves by the drift it began with, and only then is the drift cut
        // to 0.12 of itself. From 495 the moves are 495, 59.4, 7.128 and so on, until the speed is
        // below PAN_STOP.
        while (expected >= BeltCamera::PAN_STOP) {
            const QPointF before = camera.focus();
            QVERIFY(camera.glide(1.0));
            const double moved = std::hypot(camera.focus().x() - before.x(), camera.focus().y() - before.y());
            // The tolerance is wider than the one for the drift because subtracting two positions
            // near 5e6 loses digits.
            QVERIFY2(near(moved, expected, 1e-6 * expected), qPrintable(QString::number(moved)));
            expected *= 0.12;
            const QPointF now = camera.drift();
            QVERIFY(near(std::hypot(now.x(), now.y()), expected, 1e-9 * speed));
            ++glides;
        }
        QVERIFY(glides > 0);
        // Below the stop speed the focus stays and the slow drift is kept.
        const QPointF resting = camera.focus();
        QVERIFY(!camera.glide(1.0));
        QCOMPARE(camera.focus(), resting);
        QVERIFY(camera.drift() != QPointF());
    }

    void a_flight_crosses_the_seam_the_short_way_data()
    {
        QTest::addColumn<double>("from_x");
        QTest::addColumn<double>("to_x");
        QTest::addColumn<double>("step"); // the signed x travel expected
        QTest::newRow("forward across the seam") << WIDTH - 10.0 << 10.0 << 20.0;
        QTest::newRow("backward across the seam") << 10.0 << WIDTH - 10.0 << -20.0;
        // The target 1010 is the same place as 10, so the flight from 990 still goes 20 forward
        // and not 980 back.
        QTest::newRow("target given past the width") << WIDTH - 10.0 << WIDTH + 10.0 << 20.0;
        QTest::newRow("plain, no seam") << 400.0 << 600.0 << 200.0;
    }
    void a_flight_crosses_the_seam_the_short_way()
    {
        QFETCH(double, from_x);
        QFETCH(double, to_x);
        QFETCH(double, step);
        BeltCamera camera = camera_on_belt();
        camera.focus_on(from_x, 100.0);
        camera.fly_to(to_x, 100.0, camera.zoom());
        double travelled = 0.0;
        int steps = 0;
        // The step limit turns a flight that never settles into a failed check instead of an
        // endless loop.
        while (camera.is_flying() && steps < 10000) {
            const double before = camera.focus().x();
            QVERIFY(camera.fly(1.0 / 60.0));
            const double x = camera.focus().x();
            QVERIFY2(x >= 0.0 && x < WIDTH, qPrintable(QString::number(x)));
            // delta_x gives the signed short way, so the step over the seam adds a small forward
            // amount and not nearly a whole belt width backwards.
            travelled += camera.layer()->delta_x(before, x);
            ++steps;
        }
        QVERIFY(!camera.is_flying());
        // A flight ends without snapping to its target, so the sum may fall short by less than
        // FLY_SETTLE.
        QVERIFY2(std::abs(travelled - step) < BeltCamera::FLY_SETTLE, qPrintable(QString::number(travelled)));
        QVERIFY(!camera.fly(1.0 / 60.0));
    }

    void a_flight_ends_on_the_first_step_with_all_gaps_below_one_data()
    {
        QTest::addColumn<QPointF>("gap");
        QTest::addColumn<double>("zoom_gap");
        QTest::addColumn<bool>("ends");
        QTest::newRow("aimed at the focus and zoom") << QPointF(0.0, 0.0) << 0.0 << true;
        QTest::newRow("all gaps 0.9") << QPointF(0.9, -0.9) << 0.9 << true;
        // The gaps are measured before the step moves anything. This step would bring a gap of 1
        // below 1, yet the flight goes on, and a later step ends it.
        QTest::newRow("x gap of exactly 1") << QPointF(1.0, 0.0) << 0.0 << false;
        QTest::newRow("y gap of 1.5") << QPointF(0.0, 1.5) << 0.0 << false;
        QTest::newRow("zoom gap of -1") << QPointF(0.0, 0.0) << -1.0 << false;
    }
    void a_flight_ends_on_the_first_step_with_all_gaps_below_one()
    {
        QFETCH(QPointF, gap);
        QFETCH(double, zoom_gap);
        QFETCH(bool, ends);
        BeltCamera camera = camera_on_belt();
        camera.focus_on(500.0, 100.0);
        const double zoom = camera.zoom();
        camera.aim({500.0 + gap.x(), 100.0 + gap.y()}, zoom + zoom_gap);
        // Even a flight aimed at the present focus and zoom counts as flying until a step has been
        // taken.
        QVERIFY(camera.is_flying());
        const double dt = 1.0 / 60.0;
        // The step that ends a flight still returns true, because it moved the camera. Only a call
        // made with no flight under way returns false.
        QVERIFY(camera.fly(dt));
        QCOMPARE(!camera.is_flying(), ends);
        // The step closes its share of each gap and is not snapped to the target.
        const double k = 1.0 - std::pow(BeltCamera::FLY_DAMPING, dt);
        QVERIFY(near(camera.focus().x(), 500.0 + gap.x() * k));
        QVERIFY(near(camera.focus().y(), 100.0 + gap.y() * k));
        QVERIFY(near(camera.zoom(), zoom + zoom_gap * k));
    }

    void a_flight_aimed_past_the_zoom_range_keeps_its_zoom_while_fly_to_clamps()
    {
        BeltCamera camera = camera_on_belt();
        // aim takes the zoom as given, whereas fly_to below limits it to the range from ZOOM_MIN
        // to ZOOM_MAX.
        camera.aim({500.0, 100.0}, 5000.0);
        QCOMPARE(camera.flight_zoom(), 5000.0);
        camera.fly(1.0);
        QVERIFY(camera.zoom() > BeltCamera::ZOOM_MAX);
        camera.fly_to(500.0, 100.0, 5000.0);
        QCOMPARE(camera.flight_zoom(), BeltCamera::ZOOM_MAX);
        camera.fly_to(500.0, 100.0, 1.0);
        QCOMPARE(camera.flight_zoom(), BeltCamera::ZOOM_MIN);
    }

    void the_focus_passes_the_edges_by_a_margin_of_the_zoom_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("margin");
        // The margin is 0.18 of the zoom: 0.18 × 165 = 29.7. It grows with the zoom, so a distant
        // camera may look farther past the edge.
        QTest::newRow("165") << 165.0 << 29.7;
        QTest::newRow("60") << 60.0 << 10.8;
        QTest::newRow("1650") << 1650.0 << 297.0;
    }
    void the_focus_passes_the_edges_by_a_margin_of_the_zoom()
    {
        QFETCH(double, zoom);
        QFETCH(double, margin);
        BeltCamera camera = camera_on_belt();
        zoom_to(camera, zoom);
        camera.focus_on(500.0, -1000.0);
        QVERIFY(near(camera.focus().y(), -margin));
        camera.move_focus({0.0, 5000.0});
        QVERIFY(near(camera.focus().y(), HEIGHT + margin));
        // A focus past the edge but inside the margin is kept as given; at zoom 165 this is y =
        // -29.2.
        camera.focus_on(500.0, -margin + 0.5);
        QVERIFY(near(camera.focus().y(), -margin + 0.5));
    }

    void zooming_in_leaves_the_focus_until_the_next_move_clamps_it_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("pan") << "pan";
        QTest::newRow("stick") << "stick";
        QTest::newRow("glide") << "glide";
        QTest::newRow("flight step") << "fly";
    }
    void zooming_in_leaves_the_focus_until_the_next_move_clamps_it()
    {
        QFETCH(QString, move);
        BeltCamera camera = camera_on_belt();
        camera.apply_zoom(100.0);
        QCOMPARE(camera.zoom(), 1650.0);
        // At zoom 1650 the margin is 297, so -200 is allowed. At zoom 60 it is only 10.8, which
        // leaves the focus outside once the camera has zoomed in.
        camera.focus_on(500.0, -200.0);
        QCOMPARE(camera.focus().y(), -200.0);
        camera.apply_zoom(0.001);
        QCOMPARE(camera.zoom(), 60.0);
        QCOMPARE(camera.focus().y(), -200.0);
        // Each move is too small to reach the margin by itself, and the flight is even aimed at
        // -200, so ending at -10.8 shows that the move clamped the focus.
        if (move == "pan") {
            camera.pan({0.0, -1.0});
        } else if (move == "stick") {
            QVERIFY(camera.stick({0.0, 1.0}, 0.01));
        } else if (move == "glide") {
            camera.set_drift({0.0, -100.0});
            QVERIFY(camera.glide(0.01));
        } else {
            camera.aim({500.0, -200.0}, 60.0);
            QVERIFY(camera.fly(0.01));
        }
        QVERIFY(near(camera.focus().y(), -10.8));
    }

    void zoom_steps_stop_exactly_at_the_range_ends_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("end");
        QTest::newRow("wheel closer") << 1.0 / BeltCamera::ZOOM_STEP << BeltCamera::ZOOM_MIN;
        QTest::newRow("wheel farther") << BeltCamera::ZOOM_STEP << BeltCamera::ZOOM_MAX;
        QTest::newRow("pinch by 0.5") << 0.5 << BeltCamera::ZOOM_MIN;
    }
    void zoom_steps_stop_exactly_at_the_range_ends()
    {
        QFETCH(double, factor);
        QFETCH(double, end);
        BeltCamera camera = camera_on_belt();
        // A flight is started only so that the first zoom step can be seen to end it.
        camera.fly_to(10.0, 10.0, 100.0);
        camera.apply_zoom(factor);
        QVERIFY(!camera.is_flying());
        // With the step above this makes 41 steps. Going from 165 to 1650 is a factor of 10, so
        // ZOOM_STEP must be at least about 1.058 for the far end to be reached.
        for (int i = 0; i < 40; ++i)
            camera.apply_zoom(factor);
        QCOMPARE(camera.zoom(), end);
        camera.apply_zoom(factor);
        QCOMPARE(camera.zoom(), end);
    }

    void the_stick_moves_by_camera_distances_and_ends_drift_and_flight()
    {
        BeltCamera camera = camera_on_belt();
        camera.focus_on(WIDTH - 1.0, 100.0);
        // A centred stick reports that it moved nothing.
        QVERIFY(!camera.stick({0.0, 0.0}, 0.5));
        camera.set_drift({500.0, 0.0});
        camera.fly_to(10.0, 10.0, 200.0);
        QVERIFY(camera.stick({1.0, 0.0}, 0.5));
        QVERIFY(!camera.is_flying());
        QCOMPARE(camera.drift(), QPointF());
        // 165 × 1.1 × 0.5 = 90.75 forward, across the seam.
        QVERIFY(near(camera.focus().x(), 89.75));
        // Down the screen is towards larger belt y; a longer input is taken at full deflection.
        QVERIFY(camera.stick({0.0, 3.0}, 0.1));
        // The input of length 3 counts as 1, so y grows by 18.15 and not by three times that.
        QVERIFY(near(camera.focus().y(), 100.0 + 165.0 * 1.1 * 0.1));
    }

    void a_pan_follows_the_finger_and_ends_a_flight_but_not_the_drift()
    {
        BeltCamera camera = camera_on_belt();
        camera.focus_on(500.0, 100.0);
        camera.set_drift({100.0, 0.0});
        const QPointF drift = camera.drift();
        camera.aim({700.0, 100.0}, 165.0);
        // No flight step has run, so the zoom is still 165 and the same pixel velocity gives the
        // same drift as the one stored above.
        camera.set_drift({100.0, 0.0}); // a flight goes on under a fling
        QVERIFY(camera.is_flying());
        camera.pan({10.0, 20.0});
        QVERIFY(!camera.is_flying());
        QCOMPARE(camera.drift(), drift);
        const double per_pixel = camera.world_per_pixel();
        QVERIFY(near(camera.focus().x(), 500.0 - 10.0 * per_pixel));
        // The camera looks down at 55 degrees, so a vertical pixel covers 1 / sin 55°, about 1.22
        // times the ground of a horizontal one. Here y goes from 100 to about 96.5.
        QVERIFY(near(camera.focus().y(), 100.0 - 20.0 * per_pixel / std::sin(55.0 * M_PI / 180.0)));
    }

    void pixel_maths_follow_the_zoom_and_the_frame_height()
    {
        BeltCamera camera = camera_on_belt();
        QVERIFY(near(camera.world_per_pixel(), 0.1445, 1e-4));
        const QPointF across = camera.to_world({1.0, 1.0});
        QVERIFY(near(across.y() / across.x(), 1.0 / std::sin(55.0 * M_PI / 180.0)));
        QVERIFY(near(camera.screen_radius(camera.world_per_pixel() * 7.0), 7.0));
        // The visible width at zoom 165 is about 185 units, at zoom 60 about 67.
        QVERIFY(near(camera.view_rect().width(), 185.0, 0.5));
        zoom_to(camera, 60.0);
        QVERIFY(near(camera.world_per_pixel(), 0.0525, 1e-4));
        QVERIFY(near(camera.view_rect().width(), 67.2, 0.1));
        // A frame without height has no scale to divide by; the answer is then 1 and not infinity.
        camera.set_frame_size({1280.0, 0.0});
        QCOMPARE(camera.world_per_pixel(), 1.0);
    }

    void the_view_rect_is_centred_on_the_focus_and_not_wrapped()
    {
        BeltCamera camera = camera_on_belt();
        camera.focus_on(5.0, 150.0);
        const QRectF rect = camera.view_rect();
        QVERIFY(near(rect.center().x(), 5.0) && near(rect.center().y(), 150.0));
        // The view is about 185 wide, so around x = 5 it begins near -87.5. Code that uses the
        // rect has to bring belt positions to the copy near the focus first.
        QVERIFY(rect.left() < 0.0);
        const QPointF span = camera.to_world({1280.0, 720.0});
        QVERIFY(near(rect.width(), span.x()) && near(rect.height(), span.y()));
    }

    void the_nearest_copy_of_an_x_lies_within_half_a_belt_of_the_focus_data()
    {
        QTest::addColumn<double>("focus_x");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("copy");
        QTest::newRow("past the seam forward") << 995.0 << 3.0 << 1003.0;
        // The copy may lie outside the belt: 995 seen from 3 is 8 units behind the focus, so it
        // becomes -5 and not 995.
        QTest::newRow("past the seam backward") << 3.0 << 995.0 << -5.0;
        QTest::newRow("given beyond the width") << 500.0 << 2510.0 << 510.0;
        QTest::newRow("same side") << 500.0 << 620.0 << 620.0;
    }
    void the_nearest_copy_of_an_x_lies_within_half_a_belt_of_the_focus()
    {
        QFETCH(double, focus_x);
        QFETCH(double, x);
        QFETCH(double, copy);
        BeltCamera camera = camera_on_belt();
        camera.focus_on(focus_x, 100.0);
        QVERIFY(near(camera.near_x(x), copy));
    }

    void the_camera_stands_zoom_away_looking_down_at_the_focus()
    {
        BeltCamera camera = camera_on_belt();
        camera.focus_on(400.0, 120.0);
        zoom_to(camera, 60.0);
        camera.apply();
        const CameraPose& pose = camera.pose();
        QVERIFY(near(pose.position.x, 400.0));
        // Height is 60 × sin 55° = 49.1, and the camera stands 60 × cos 55° = 34.4 towards larger
        // z. Belt y runs along the scene's z, and the scene's y is up.
        QVERIFY(near(pose.position.y, 49.1, 0.05));
        QVERIFY(near(pose.position.z, 120.0 + 34.4, 0.05));
        QVERIFY(near((pose.position - Vec3d {400.0, 0.0, 120.0}).length(), 60.0));
        QCOMPARE(pose.euler_degrees.x, -55.0);
        QCOMPARE(pose.fov_degrees, BeltCamera::FOV);
        QCOMPARE(pose.clip_far, BeltCamera::FAR);
        QCOMPARE(BeltCamera::focus_lift(), 0.0);
        // The focus shows at the screen centre; the top of the screen is farther along -z.
        const QPointF centre = camera.to_screen({400.0, 120.0});
        QVERIFY(near(centre.x(), 640.0, 1e-6) && near(centre.y(), 360.0, 1e-6));
        QVERIFY(camera.to_screen({400.0, 100.0}).y() < 360.0);
        QVERIFY(camera.to_screen({410.0, 120.0}).x() > 640.0);
    }

    void projection_and_taps_agree_across_the_seam_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("at the focus, 60") << 60.0 << QPointF(998.0, 150.0);
        // From the focus at 998 this point is taken at its copy 1020, 22 units ahead. The tap
        // finds that copy and must wrap it back to 20.
        QTest::newRow("across the seam, 165") << 165.0 << QPointF(20.0, 170.0);
        QTest::newRow("behind the seam, 165") << 165.0 << QPointF(960.0, 120.0);
        QTest::newRow("far, 1650") << 1650.0 << QPointF(300.0, 300.0);
    }
    void projection_and_taps_agree_across_the_seam()
    {
        QFETCH(double, zoom);
        QFETCH(QPointF, point);
        BeltCamera camera = camera_on_belt();
        camera.focus_on(998.0, 150.0);
        zoom_to(camera, zoom);
        camera.apply();
        const QPointF screen = camera.to_screen(point);
        const auto back = camera.belt_point_at(screen);
        QVERIFY(back);
        QVERIFY2(near(back->x(), point.x(), 1e-6) && near(back->y(), point.y(), 1e-6),
            qPrintable(QStringLiteral("%1, %2").arg(back->x()).arg(back->y())));
        QVERIFY(back->x() >= 0.0 && back->x() < WIDTH);
    }

    void a_tap_above_the_horizon_meets_no_belt()
    {
        BeltCamera camera = camera_on_belt();
        camera.apply();
        // The view's middle points 55 degrees down, which puts the horizon about 1631 pixels above
        // the centre, near y = -1271. The ray at -5000 points some 23 degrees upwards and never
        // meets the belt.
        QVERIFY(!camera.belt_point_at({640.0, -5000.0}));
        // The top edge of the frame is still 55 - 17.5 = 37.5 degrees below the horizon, so a tap
        // there meets the belt.
        QVERIFY(camera.belt_point_at({640.0, 0.0}));
        camera.set_frame_size({0.0, 0.0});
        QVERIFY(!camera.belt_point_at({0.0, 0.0}));
        // With an empty frame the projection gives NaN, so callers have to check the result before
        // placing anything by it.
        QVERIFY(std::isnan(camera.to_screen({0.0, 0.0}).x()));
    }

    void visibility_tests_the_near_plane_only()
    {
        // The belt must be wider than twice the sideways offset of 2e5 used below. On the default
        // belt that point would wrap back to the focus itself.
        BeltCamera camera = camera_on_belt(belt(1e6, 1e6));
        camera.focus_on(500.0, 500.0);
        camera.apply();
        // Far to the side, well off the screen, but in front.
        QVERIFY(camera.is_visible_point({500.0 + 2e5, 500.0}));
        QVERIFY(camera.to_screen({500.0 + 2e5, 500.0}).x() > 1e4);
        // The camera looks down, so the belt right under it is still in front; the near plane
        // cuts the belt some 190 units past the point under the camera.
        const double under = 500.0 + 165.0 * std::cos(55.0 * M_PI / 180.0);
        QVERIFY(camera.is_visible_point({500.0, under}));
        QVERIFY(camera.is_visible_point({500.0, under + 150.0}));
        // Depth along the view is about 24.7 units at 150 past the point underneath and about 4.6
        // at 185, so the near distance must lie between these two.
        QVERIFY(!camera.is_visible_point({500.0, under + 185.0}));
        QVERIFY(!camera.is_visible_point({500.0, under + 500.0}));
        // Across the seam the nearest copy counts.
        QVERIFY(camera.is_visible_point({500.0 + 1e6, 500.0}));
    }

    void without_a_belt_nothing_wraps_and_the_focus_stays_finite()
    {
        BeltCamera camera;
        camera.set_frame_size({1280.0, 720.0});
        camera.focus_on(-5000.0, 0.0);
        QCOMPARE(camera.focus().x(), -5000.0);
        QCOMPARE(camera.near_x(12345.0), 12345.0);
        camera.set_layer(std::make_shared<Layer>()); // the empty layer before any board
        camera.pan({1e6, 0.0});
        camera.fly_to(1e9, 0.0, 165.0);
        // The flight aims at 1e9 and a belt of no width wraps nothing, so the focus really travels
        // that far. It also leaves a far-off focus for the last check.
        for (int i = 0; i < 100; ++i)
            camera.fly(0.1);
        QVERIFY(camera.focus().x() > 1e8);
        // Nonsense input never reaches the focus or the zoom.
        camera.pan({NaN, 0.0});
        camera.move_focus({INF, 0.0});
        camera.apply_zoom(NaN);
        camera.aim({0.0, 0.0}, 0.0);
        camera.aim({NaN, 0.0}, 100.0);
        camera.fly_to(0.0, 0.0, NaN);
        camera.focus_on(INF, 0.0);
        camera.set_drift({INF, 0.0});
        QVERIFY(!camera.glide(INF));
        QVERIFY(!camera.stick({NaN, 1.0}, 0.1));
        // A negative time step is refused, so the flight cannot run backwards away from its
        // target.
        QVERIFY(!camera.fly(-1.0));
        QVERIFY(std::isfinite(camera.focus().x()) && std::isfinite(camera.focus().y()));
        QVERIFY(std::isfinite(camera.zoom()) && camera.zoom() > 0.0);
        // A belt that reads as infinitely wide or high is not wrapped or clamped by.
        camera.set_layer(belt(INF, NaN));
        camera.move_focus({1.0, 1.0});
        QVERIFY(std::isfinite(camera.focus().x()) && std::isfinite(camera.focus().y()));
        // The first wrap after the belt arrives brings the focus into the belt.
        camera.set_layer(belt());
        // A move of zero is enough to wrap, however many belt widths away the focus was.
        camera.move_focus({0.0, 0.0});
        QVERIFY(camera.focus().x() >= 0.0 && camera.focus().x() < WIDTH);
    }
};

// The camera is plain maths, so the tests run without a GUI application and need no display.
QTEST_GUILESS_MAIN(TestBeltCamera)
#include "test_belt_camera.moc"
