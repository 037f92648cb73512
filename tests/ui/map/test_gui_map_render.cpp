// The map drawn over the fake server's belt: planets with halos and asteroids at three zooms, the
// selected planet's ring, the top bar over the sky, and no shader fault logged. The screenshots
// land in the build folder's screenshots/.

#include "map_fixture.h"

#include "support/render_log.h"
#include "ui/looks/belt_shapes.h"
#include "ui/map/belt_rings.h"
#include "ui/map/selection_ring.h"
#include "ui/shell/layout_nodes.h"

#include "planetgen/planet_presets.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

namespace {
float luminance(QRgb c)
{
    return 0.2126f * float(qRed(c)) + 0.7152f * float(qGreen(c)) + 0.0722f * float(qBlue(c));
}

// Some pixel within a few pixels of a point is clearly green (the own ring's colour).
bool green_near(const QImage& shot, QPoint at, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!shot.rect().contains(p))
                continue;
            const QRgb c = shot.pixel(p);
            if (qGreen(c) > 90 && qGreen(c) > qRed(c) + 30 && qGreen(c) > qBlue(c) + 10)
                return true;
        }
    }
    return false;
}

// The brightest pixel within a few pixels of a point.
float peak(const QImage& shot, QPoint at, int reach)
{
    float best = 0.0f;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (shot.rect().contains(p))
                best = std::max(best, luminance(shot.pixel(p)));
        }
    }
    return best;
}
}

class TestGuiMapRender : public QObject {
    Q_OBJECT

    MapFixture _f;

    QImage shoot(const QString& name)
    {
        for (int i = 0; i < 3; ++i) {
            _f.map->frame_step(1.0 / 60.0);
            QSignalSpy drawn(_f.window.get(), &QQuickWindow::frameSwapped);
            _f.window->update();
            drawn.wait(5000);
        }
        const QImage shot = _f.window->grabWindow();
        const QString dir = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(dir);
        shot.save(dir + "/" + name);
        return shot;
    }

    void zoom_to(double zoom)
    {
        _f.map->camera().apply_zoom(zoom / _f.map->camera().zoom());
        _f.map->apply_camera();
    }

private slots:
    void the_belt_shows_planets_halos_and_asteroids_at_three_zooms()
    {
        RenderLog::install();
        QVERIFY(_f.start());
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        // The shape caches build on workers; the frames hand their meshes over. The shots wait
        // for every look asked for, so that no planet shows its stand-in sphere for want of time.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            map->frame_step(1.0 / 60.0);
            return map->planet_shapes()->started() > 0 && map->planet_shapes()->pending() == 0
                && map->rock_shapes()->started() > 0 && map->rock_shapes()->pending() == 0;
        }()), 120000);
        map->frame_step(1.0 / 60.0);
        QVERIFY(map->rock_shapes()->ready_for(map->rock_shapes()->stand_in_key()));
        int halos = 0;
        for (const auto& [key, node] : map->halos()->buffers())
            halos += map->halos()->count_of(key);
        QVERIFY(halos > 0);
        int shaped = 0;
        for (int key : map->grounds()->keys()) {
            if (key != BeltShapes::GENERIC)
                shaped += map->grounds()->count_of(key);
        }
        QVERIFY(shaped > 0); // planets drawn with their own ground shapes
        QVERIFY(!map->rocks()->keys().isEmpty());

        const auto home = _f.game->home_planet();
        struct Shot {
            const char* name;
            double zoom;
        };
        for (const Shot s : {Shot {"map_far.png", 1650.0}, Shot {"map_middle.png", 420.0}, Shot {"map_near.png", 60.0}}) {
            map->focus_on(home->x, home->y);
            zoom_to(s.zoom);
            const QImage shot = shoot(QString::fromLatin1(s.name));
            QVERIFY(!shot.isNull());
            // Only a planet whose ground has no look is drawn as the plain sphere.
            const auto layer = map->slotted_layer();
            for (int i = 0; i < int(layer->planets.size()); ++i) {
                const Planet* planet = layer->planets[i].get();
                const bool has_look = planet && !PlanetPresets::planet(planet->ground)->empty();
                QVERIFY2(has_look == (map->grounds()->key_at(i) != BeltShapes::GENERIC),
                    qPrintable(QStringLiteral("%1: planet %2").arg(s.name).arg(planet ? planet->id : -1)));
            }
            // The home planet stands out from the sky at its place on the screen.
            const QPoint at = _f.window_point({home->x, home->y});
            QVERIFY2(peak(shot, at, 3) > 60.0f, s.name);
            // The selection ring shows around it, in the own colour, left and right of it.
            QCOMPARE(map->selected(), home);
            const double radius = _f.game->layer().planet_radius(home->size);
            const double band = SelectionRing::shared()->world_thickness(map->frame_world_per_pixel());
            const double middle = map->rings()->outer_radius(radius) - band / 2.0;
            QVERIFY2(green_near(shot, _f.window_point({home->x + middle, home->y}), 2), s.name);
            QVERIFY2(green_near(shot, _f.window_point({home->x - middle, home->y}), 2), s.name);
        }
        // The top bar over the sky: the belt plate and Back are drawn as panels of their own.
        map->focus_on(home->x, home->y);
        zoom_to(420.0);
        const QImage bar = shoot(QStringLiteral("map_top_bar.png"));
        QQuickItem* hud = LayoutNodes::find(map, QStringLiteral("HUD"));
        for (const char* path : {"Top/Back", "Top/Address"}) {
            QQuickItem* node = LayoutNodes::find(hud, QLatin1String(path));
            QVERIFY2(node && node->width() > 40.0 && node->height() > 40.0, path);
            // Just inside the left edge, past the border: the panel's own fill.
            const QPoint inside = node->mapToScene(QPointF(5.0, node->height() / 2.0)).toPoint();
            const QRgb fill = bar.pixel(inside);
            QVERIFY2(qBlue(fill) > 25 && qBlue(fill) < 70 && qBlue(fill) > qRed(fill), path);
        }
        for (const QString& line : RenderLog::lines()) {
            QVERIFY2(!line.contains("shader", Qt::CaseInsensitive) && !line.contains("failed", Qt::CaseInsensitive)
                    && !line.contains("error", Qt::CaseInsensitive),
                qPrintable(line));
        }
        RenderLog::uninstall();
        _f.close();
        _f.game.reset();
    }
};

QTEST_MAIN(TestGuiMapRender)
#include "test_gui_map_render.moc"
