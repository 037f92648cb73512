// The near-planet detail over the fake server's world: at the widest zoom the sixty nearest planets
// are promoted and the rest stay on their far copies; closing in on the home planet, every planet in
// view is drawn by a generated body with land, sea and clouds while its halo stays, and the map's
// name plates follow the detail. Screenshots land in the build folder's screenshots/.

#include "map_fixture.h"

#include "support/render_log.h"
#include "ui/looks/belt_shapes.h"
#include "ui/map/belt_asteroid_detail.h"
#include "ui/map/belt_detail.h"
#include "ui/map/belt_fields.h"

#include <QDir>
#include <QImage>
#include <QQuick3DObject>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

namespace {
QQuick3DObject* child_named(QQuick3DObject* node, const QString& name)
{
    for (QQuick3DObject* child : node ? node->childItems() : QList<QQuick3DObject*>()) {
        if (child->objectName() == name)
            return child;
    }
    return nullptr;
}
}

class TestGuiMapDetail : public QObject {
    Q_OBJECT

    MapFixture _f;

    // Frame steps until every build the detail ordered has landed and nothing more is ordered.
    bool settle()
    {
        BeltDetail* detail = _f.map->detail();
        QDeadlineTimer deadline(120000);
        int quiet = 0;
        while (!deadline.hasExpired()) {
            _f.map->frame_step(1.0 / 60.0);
            quiet = detail->in_flight() == 0 ? quiet + 1 : 0;
            if (quiet >= 2)
                return true;
            QTest::qWait(5);
        }
        return false;
    }

private slots:
    void planets_are_promoted_as_the_camera_closes_in()
    {
        RenderLog::install();
        QVERIFY(_f.start());
        QVERIFY(_f.show({1280, 720}));
        MapScreen* map = _f.map;
        BeltDetail* detail = map->detail();
        QVERIFY(detail && detail->node());
        QCOMPARE(detail->node()->objectName(), QStringLiteral("Detail"));
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            map->frame_step(1.0 / 60.0);
            return map->planet_shapes()->pending() == 0 && map->rock_shapes()->pending() == 0;
        }()), 120000);
        const auto home = _f.game->home_planet();
        QVERIFY(home);
        const auto layer = map->slotted_layer();

        // Widest zoom: the whole belt is in view, the sixty nearest planets hold detail.
        map->focus_on(home->x, home->y);
        _f.zoom_to(BeltCamera::ZOOM_MAX);
        QVERIFY(settle());
        _f.shoot(QStringLiteral("map_detail_far.png"));
        QCOMPARE(map->named_planets().size(), BeltDetail::MID_MAX);
        int drawn = 0;
        for (const auto& p : layer->planets)
            drawn += detail->draws(p->id) ? 1 : 0;
        QCOMPARE(drawn, BeltDetail::MID_MAX);
        QVERIFY(layer->planets.size() > BeltDetail::MID_MAX);

        // Middle zoom: still more planets in view than the cap; the named ones are all drawn.
        _f.zoom_to(420.0);
        QVERIFY(settle());
        _f.shoot(QStringLiteral("map_detail_middle.png"));
        QCOMPARE(map->named_planets().size(), BeltDetail::MID_MAX);
        for (const auto& p : map->named_planets())
            QVERIFY(detail->draws(p->id));

        // Close in on the home planet: every planet in view is drawn by its own body.
        _f.zoom_to(BeltCamera::ZOOM_MIN);
        QVERIFY(settle());
        const QImage near = _f.shoot(QStringLiteral("map_detail_near.png"));
        QVERIFY(detail->draws(home->id));
        // The name plates follow the detail, nearest the camera first.
        QVERIFY(map->named_planets().contains(home));
        const Vec3d eye = map->camera().pose().position;
        double last = 0.0;
        for (const auto& p : map->named_planets()) {
            const double d = (Vec3d {map->camera().near_x(p->x), 0.0, p->y} - eye).length();
            QVERIFY(d >= last - 1e-9);
            last = d;
        }
        int in_view = 0;
        for (int i = 0; i < layer->planets.size(); ++i) {
            const auto& p = layer->planets[i];
            const QPointF at = map->to_screen({p->x, p->y});
            if (!QRectF(0, 0, 1280, 720).contains(at))
                continue;
            ++in_view;
            QVERIFY2(detail->draws(p->id), qPrintable(p->name));
            // The far copy shrinks away; the halo stays at full size.
            QCOMPARE(map->grounds()->instance(i)->transform(0, 0), 0.0f);
            if (map->halos()->key_at(i) != BeltFields::NO_FIELD)
                QVERIFY(map->halos()->instance(i)->transform(0, 0) > 0.0f);
        }
        QVERIFY(in_view >= 3);
        QQuick3DObject* root = child_named(detail->node(), QStringLiteral("Planet%1").arg(home->id));
        QVERIFY(root);
        QQuick3DObject* body = child_named(root, QStringLiteral("Generated"));
        QVERIFY(child_named(body, QStringLiteral("Surface")));
        QVERIFY(child_named(root, QStringLiteral("Clouds")));

        // The body shows where the planet stands: lit pixels, not the sky.
        const QPoint centre = _f.window_point({home->x, home->y});
        int lit = 0;
        for (int dy = -6; dy <= 6; ++dy) {
            for (int dx = -6; dx <= 6; ++dx) {
                const QColor c = near.pixelColor(centre + QPoint(dx, dy));
                lit += c.lightness() > 40 ? 1 : 0;
            }
        }
        QVERIFY2(lit > 100, qPrintable(QString::number(lit)));
        // The cloud shells given back wait at the detail node's origin, the belt's corner: none shows.
        const QPoint corner = _f.window_point({0.0, 0.0}) + QPoint(0, 8);
        QVERIFY(near.rect().contains(corner));
        int bright = 0;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx)
                bright += near.pixelColor(corner + QPoint(dx, dy)).lightness() > 150 ? 1 : 0;
        }
        QCOMPARE(bright, 0);

        QVERIFY2(RenderLog::fault().isEmpty(), qPrintable(RenderLog::fault()));
        RenderLog::uninstall();
        _f.close();
        _f.game.reset();
    }

    void leaving_the_map_while_builds_run()
    {
        QVERIFY(_f.start());
        QVERIFY(_f.show({1280, 720}));
        MapScreen* map = _f.map;
        const auto home = _f.game->home_planet();
        map->focus_on(home->x, home->y);
        _f.zoom_to(BeltCamera::ZOOM_MAX);
        map->frame_step(1.0 / 60.0);
        QCOMPARE(map->detail()->in_flight(), BeltDetail::BUILDS_IN_FLIGHT);
        // Taken out of its window, then freed, with its builds under way: they are joined on
        // the way out, and nothing they hand back is written anywhere.
        map->setParentItem(nullptr);
        QCOMPARE(map->detail()->in_flight(), 0);
        _f.close();
        _f.game.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
};

QTEST_MAIN(TestGuiMapDetail)
#include "test_gui_map_detail.moc"
