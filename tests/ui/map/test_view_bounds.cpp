// What the camera's frame can show: a body is handed to the renderer when its sphere reaches
// the picture, which the camera model's own projection decides pixel for pixel.

#include "ui/map/camera_fixture.h"
#include "ui/map/view_bounds.h"

#include <QTest>

#include <limits>

using namespace camera_fixture;

class TestViewBounds : public QObject {
    Q_OBJECT

private slots:
    void spheres_reach_the_frame_as_the_projection_shows_them()
    {
        BeltCamera camera;
        put_on(camera);
        camera.focus_on(500.0, 150.0);
        camera.apply();
        const ViewBounds view = ViewBounds::of(camera);
        QVERIFY(view.culls());
        // The frame's horizontal reach at the focus: half the visible width.
        const double half = 640.0 * camera.world_per_pixel();
        struct Case {
            const char* name;
            Vec3d centre;
            double radius;
            bool reaches;
        };
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (const Case& c : {
                 Case {"the focus", {500.0, 0.0, 150.0}, 1.0, true},
                 Case {"just inside the right edge", {500.0 + half - 1.0, 0.0, 150.0}, 0.5, true},
                 Case {"its rim over the edge", {500.0 + half + 2.0, 0.0, 150.0}, 3.0, true},
                 Case {"wholly past the edge", {500.0 + half + 4.0, 0.0, 150.0}, 3.0, false},
                 Case {"behind the camera", {500.0, 0.0, 150.0 + 2.0 * camera.zoom()}, 3.0, false},
                 Case {"half a belt away", {0.0, 0.0, 150.0}, 4.0, false},
                 Case {"not a number", {nan, 0.0, 150.0}, 1.0, false},
             }) {
            QVERIFY2(view.reaches(c.centre, c.radius) == c.reaches, c.name);
            // The projection agrees: a point inside lands on the screen.
            if (c.reaches && c.radius < 1.5) {
                const QPointF pixel = camera.unproject(c.centre);
                QVERIFY2(pixel.x() >= 0.0 && pixel.x() <= 1280.0 && pixel.y() >= 0.0 && pixel.y() <= 720.0, c.name);
            }
        }
    }

    void a_frame_without_area_culls_nothing()
    {
        BeltCamera camera;
        camera.set_layer(belt());
        camera.apply();
        const ViewBounds view = ViewBounds::of(camera);
        QVERIFY(!view.culls());
        QVERIFY(view.reaches({1e9, 0.0, -1e9}, 1.0));
    }
};

QTEST_MAIN(TestViewBounds)
#include "test_view_bounds.moc"
