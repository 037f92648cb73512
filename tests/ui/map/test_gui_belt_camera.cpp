/*
 * Checks the belt camera's arithmetic against a live Qt Quick 3D view. One window is opened for
 * the whole suite, and its view and camera are shared by the cases, so a case must place its own
 * pose before asking Qt anything. A case sets up a BeltCamera with the view's real size, applies
 * it, hands its pose to the QML camera through place(), and then compares the model's answers with
 * those of the view's own mapping calls.
 */
#include "net/layer.h"
#include "ui/map/belt_camera.h"
#include "ui/map/camera_mount.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QVector3D>

namespace {
// Belt x wraps at this width, so focus x 995 and 4 in the rows below lie only 9 apart, across the
// seam.
constexpr double WIDTH = 1000.0;
}

// The camera model computes projection, rays and picking on its own; this suite holds it to
// what Qt's own camera does with the same placement.
class TestGuiBeltCamera : public QObject {
    Q_OBJECT

    QQuickView* _window = nullptr;
    // Both pointers belong to the window's QML tree and die with it in cleanupTestCase.
    QQuickItem* _view = nullptr;
    QObject* _camera = nullptr;

    // Places the 3D camera the way the map does and waits until the view has drawn with it.
    void place(const BeltCamera& model)
    {
        CameraMount::place(_camera, model.pose());
        QSignalSpy drawn(_window, &QQuickWindow::frameSwapped);
        // Asks for a frame explicitly: a still scene might draw none, and the wait would then run
        // out.
        _window->update();
        QVERIFY(drawn.wait(5000));
    }

    QVector3D qt_from_scene(const QVector3D& scene)
    {
        QVector3D screen;
        const bool called = QMetaObject::invokeMethod(_view, "mapFrom3DScene", Q_RETURN_ARG(QVector3D, screen),
            Q_ARG(QVector3D, scene));
        // NaN makes every comparison false, so a call that failed to go through fails the checks
        // on its result.
        return called ? screen : QVector3D(qQNaN(), qQNaN(), qQNaN());
    }

    QVector3D qt_to_scene(const QVector3D& screen)
    {
        QVector3D scene;
        const bool called = QMetaObject::invokeMethod(_view, "mapTo3DScene", Q_RETURN_ARG(QVector3D, scene),
            Q_ARG(QVector3D, screen));
        return called ? scene : QVector3D(qQNaN(), qQNaN(), qQNaN());
    }

private slots:
    void initTestCase()
    {
        _window = new QQuickView;
        _window->setResizeMode(QQuickView::SizeRootObjectToView);
        _window->resize(900, 500); // not square: the aspect must follow the frame
        _window->setSource(QUrl::fromLocalFile(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/map/fixtures/camera_view.qml")));
        QCOMPARE(_window->status(), QQuickView::Ready);
        _view = _window->rootObject();
        _camera = _view->findChild<QObject*>(QStringLiteral("camera"));
        QVERIFY(_camera);
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window));
    }

    void cleanupTestCase()
    {
        delete _window;
    }

    void the_model_projects_as_the_drawn_camera_does_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("focus");
        QTest::newRow("closest, middle of the belt") << 60.0 << QPointF(500.0, 150.0);
        QTest::newRow("start, at the seam") << 165.0 << QPointF(995.0, 150.0);
        QTest::newRow("middle, just past the seam") << 600.0 << QPointF(4.0, 40.0);
        QTest::newRow("farthest, past the top edge") << 1650.0 << QPointF(990.0, -250.0);
    }
    void the_model_projects_as_the_drawn_camera_does()
    {
        QFETCH(double, zoom);
        QFETCH(QPointF, focus);
        auto layer = std::make_shared<Layer>();
        layer->width = WIDTH;
        layer->height = 300.0;
        BeltCamera model;
        model.set_layer(layer);
        model.set_frame_size(QSizeF(_view->width(), _view->height()));
        // apply_zoom takes a factor, so dividing by the current zoom lands on the row's value
        // whatever the model started with.
        model.apply_zoom(zoom / model.zoom());
        model.focus_on(focus.x(), focus.y());
        model.apply();
        place(model);

        // Points spread over the screen at this zoom, some across the seam from the focus.
        const QRectF seen = model.view_rect();
        // The last two points step over the seam in some rows: 995 + 12 wraps to 7, and 4 - 9
        // wraps to 995.
        const QList<QPointF> points = {
            model.focus(),
            {seen.left() + seen.width() * 0.1, seen.top() + seen.height() * 0.15},
            {seen.right() - 1.0, seen.bottom() - 1.0},
            {seen.center().x() + seen.width() * 0.3, seen.top() + seen.height() * 0.8},
            {layer->wrap_x(focus.x() + 12.0), focus.y() - 7.0},
            {layer->wrap_x(focus.x() - 9.0), focus.y() + 5.0},
        };
        for (const QPointF& point : points) {
            const QPointF belt {layer->wrap_x(point.x()), point.y()};
            const QPointF ours = model.to_screen(belt);
            // Qt's scene does not wrap, so x goes in as the copy near the camera: with the focus
            // at 995, belt x 7 has to become 1007. Belt y is scene z, and the belt lies at scene y
            // 0.
            const QVector3D theirs = qt_from_scene(QVector3D(float(model.near_x(belt.x())), 0.0f, float(belt.y())));
            const QString where = QStringLiteral("belt (%1, %2): ours (%3, %4), Qt's (%5, %6)")
                                      .arg(belt.x()).arg(belt.y()).arg(ours.x()).arg(ours.y())
                                      .arg(theirs.x()).arg(theirs.y());
            QVERIFY2(std::abs(ours.x() - theirs.x()) <= 0.5 && std::abs(ours.y() - theirs.y()) <= 0.5, qPrintable(where));
            QVERIFY2(theirs.z() > 0.0f && model.is_visible_point(belt), qPrintable(where));

            // The tap ray: Qt's points along the ray through that pixel, met with the belt plane.
            const QVector3D a = qt_to_scene(QVector3D(float(ours.x()), float(ours.y()), 0.0f));
            const QVector3D b = qt_to_scene(QVector3D(float(ours.x()), float(ours.y()), float(zoom)));
            // Solves a.y + (b.y - a.y) * t = 0 for the belt plane. With a.y = 50 and b.y = -10, t
            // is 50 / 60, about 0.83 of the way from a to b.
            const double t = a.y() / (a.y() - b.y());
            const QPointF qt_hit {layer->wrap_x(a.x() + (b.x() - a.x()) * t), a.z() + (b.z() - a.z()) * t};
            const auto hit = model.belt_point_at(ours);
            // Must stay ahead of the checks below, which dereference hit.
            QVERIFY2(hit, qPrintable(where));
            // Both rays meet the belt under the same pixel, to within half of one.
            const QPointF qt_hit_seen = model.to_screen(qt_hit);
            QVERIFY2(std::abs(qt_hit_seen.x() - ours.x()) <= 0.5 && std::abs(qt_hit_seen.y() - ours.y()) <= 0.5,
                qPrintable(where + QStringLiteral(" hit (%1, %2), Qt's (%3, %4)").arg(hit->x()).arg(hit->y()).arg(qt_hit.x()).arg(qt_hit.y())));
            // delta_x measures across the seam, so 999.9999999 and 0 count as neighbours, not as a
            // belt's width apart.
            QVERIFY(std::abs(layer->delta_x(hit->x(), belt.x())) < 1e-6);
        }
    }

    void a_point_behind_the_camera_is_behind_for_both()
    {
        BeltCamera model;
        model.set_frame_size(QSizeF(_view->width(), _view->height()));
        model.focus_on(500.0, 150.0);
        model.apply();
        place(model);
        // Belt y 150 + 165 is the scene z of 315 given to Qt below: both are asked about the same
        // point.
        const QPointF behind {500.0, 150.0 + 165.0};
        QVERIFY(!model.is_visible_point(behind));
        QVERIFY(qt_from_scene(QVector3D(500.0f, 0.0f, 315.0f)).z() < 0.0f);
    }
};

int main(int argc, char** argv)
{
    // Set before the application and any window exist, because Qt Quick picks its graphics backend
    // once, when it first sets up rendering.
    qputenv("QSG_RHI_BACKEND", "opengl");
    QGuiApplication app(argc, argv);
    TestGuiBeltCamera suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "test_gui_belt_camera.moc"
