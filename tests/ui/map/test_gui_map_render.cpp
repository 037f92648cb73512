// The map drawn over the fake server's belt: planets with halos and asteroids at three zooms, the
// selected planet's ring, the top bar over the sky, and no shader fault logged. The screenshots
// land in the build folder's screenshots/.

#include "map_fixture.h"

#include "support/render_log.h"
#include "ui/looks/belt_sky.h"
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

// What a player sees of a picture, in numbers: the mean of each channel and the share of
// bright pixels (bodies, halos, rings) over the dark sky.
struct PixelStats {
    double red = 0.0, green = 0.0, blue = 0.0, bright = 0.0;

    static PixelStats of(const QImage& shot)
    {
        PixelStats stats;
        const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
        const double n = double(rgb.width()) * rgb.height();
        for (int y = 0; y < rgb.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                stats.red += qRed(line[x]) / n;
                stats.green += qGreen(line[x]) / n;
                stats.blue += qBlue(line[x]) / n;
                stats.bright += luminance(line[x]) > 80.0f ? 1.0 / n : 0.0;
            }
        }
        return stats;
    }
};

// The share of pixels that differ by more than `levels` in some channel.
double changed_share(const QImage& a, const QImage& b, int levels)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return 1.0;
    qint64 changed = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i) {
            changed += std::abs(qRed(p[i]) - qRed(q[i])) > levels || std::abs(qGreen(p[i]) - qGreen(q[i])) > levels
                || std::abs(qBlue(p[i]) - qBlue(q[i])) > levels;
        }
    }
    return double(changed) / (double(x.width()) * x.height());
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

    // Only a planet whose ground has no look is drawn as the plain sphere.
    bool grounds_shaped(const char* view)
    {
        const auto layer = _f.map->slotted_layer();
        for (int i = 0; i < int(layer->planets.size()); ++i) {
            const Planet* planet = layer->planets[i].get();
            const bool has_look = planet && !PlanetPresets::planet(planet->ground)->empty();
            if (has_look != (_f.map->grounds()->key_at(i) != BeltShapes::GENERIC)) {
                qWarning("%s: planet %d drawn as %s", view, planet ? planet->id : -1, has_look ? "the plain sphere" : "a shape");
                return false;
            }
        }
        return true;
    }

private slots:
    void the_belt_shows_planets_halos_and_asteroids_at_three_zooms()
    {
        RenderLog::install();
        QVERIFY(_f.start());
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        QVERIFY(_f.shapes_built());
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
            _f.zoom_to(s.zoom);
            const QImage shot = _f.shoot(QString::fromLatin1(s.name));
            QVERIFY(!shot.isNull());
            QVERIFY(grounds_shaped(s.name));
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

            // Handing the renderer only what can reach the frame changes nothing a player sees:
            // the same view with every body handed over gives the same picture.
            int staged = 0;
            for (BeltFields* family : {map->grounds(), map->halos(), map->rocks()}) {
                for (int key : family->keys())
                    staged += family->count_of(key);
            }
            // The far view takes in the whole small belt, with its halos faded out and not drawn;
            // closer, part of the window lies off the screen and is not handed over.
            if (s.zoom > 1100.0)
                QVERIFY2(!map->halos()->shown(), s.name);
            else
                QVERIFY2(map->grounds()->handed() + map->halos()->handed() + map->rocks()->handed() < staged, s.name);
            map->set_culling(false);
            const QImage whole = _f.shoot(QStringLiteral("uncut_") + QString::fromLatin1(s.name));
            map->set_culling(true);
            const PixelStats cut = PixelStats::of(shot);
            const PixelStats all = PixelStats::of(whole);
            const QString numbers = QStringLiteral("%1: rgb %2 %3 %4 bright %5 against %6 %7 %8 bright %9")
                .arg(QString::fromLatin1(s.name)).arg(cut.red).arg(cut.green).arg(cut.blue).arg(cut.bright)
                .arg(all.red).arg(all.green).arg(all.blue).arg(all.bright);
            QVERIFY2(std::abs(cut.red - all.red) < 1.0 && std::abs(cut.green - all.green) < 1.0
                    && std::abs(cut.blue - all.blue) < 1.0 && std::abs(cut.bright - all.bright) < 0.002,
                qPrintable(numbers));
            // The rocks turn and the sky drifts between the two shots; nothing more may differ.
            QVERIFY2(changed_share(shot, whole, 48) < 0.003, qPrintable(numbers));
        }
        // The stars come from the four cells nearest each point wherever their light reaches no
        // further, and from nine only where it does: the same sky as nine everywhere. The frame is
        // drawn twice at one shader time, so nothing else moves between the two.
        map->focus_on(home->x, home->y);
        _f.zoom_to(420.0);
        _f.shoot(QStringLiteral("map_sky_near_cells.png"));
        QObject* sky = BeltSky::shared()->material();
        QVERIFY(sky);
        const QImage near_cells = _f.window->grabWindow();
        sky->setProperty("every_star_cell", true);
        const QImage every_cell = _f.window->grabWindow();
        sky->setProperty("every_star_cell", false);
        int worst = 0;
        for (int y = 0; y < near_cells.height(); ++y) {
            for (int x = 0; x < near_cells.width(); ++x) {
                const QRgb a = near_cells.pixel(x, y), b = every_cell.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b))});
            }
        }
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
        QVERIFY(changed_share(near_cells, every_cell, 0) < 0.002);

        // The top bar over the sky: the belt plate and Back are drawn as panels of their own.
        map->focus_on(home->x, home->y);
        _f.zoom_to(420.0);
        const QImage bar = _f.shoot(QStringLiteral("map_top_bar.png"));
        QQuickItem* hud = LayoutNodes::find(map, QStringLiteral("HUD"));
        for (const char* path : {"Top/Back", "Top/Address"}) {
            QQuickItem* node = LayoutNodes::find(hud, QLatin1String(path));
            QVERIFY2(node && node->width() > 40.0 && node->height() > 40.0, path);
            // Just inside the left edge, past the border: the panel's own fill.
            const QPoint inside = node->mapToScene(QPointF(5.0, node->height() / 2.0)).toPoint();
            const QRgb fill = bar.pixel(inside);
            QVERIFY2(qBlue(fill) > 25 && qBlue(fill) < 70 && qBlue(fill) > qRed(fill), path);
        }
        QVERIFY2(RenderLog::fault().isEmpty(), qPrintable(RenderLog::fault()));
        RenderLog::uninstall();
        _f.close();
        _f.game.reset();
    }

    // The belt the hand-run fake server shows, at the far and middle zooms a new player sees
    // first: every planet drawn on its own ground, the home planet lit where it lies.
    void the_scattered_belt_shows_every_planet_on_its_ground()
    {
        ScreenStage::Opening opening;
        opening.belt = [] {
            auto belt = std::make_unique<FakeBelt>(240, 1200, 400);
            belt->scatter(FakeBelt::SCATTER_SEED);
            return belt;
        };
        QVERIFY(static_cast<ScreenStage&>(_f).start(opening));
        QVERIFY(_f.show());
        QVERIFY(_f.shapes_built());
        const auto home = _f.game->home_planet();
        for (const auto& [name, zoom] : {std::pair {"map_belt_far.png", 1650.0}, std::pair {"map_belt_middle.png", 420.0}}) {
            _f.map->focus_on(home->x, home->y);
            _f.zoom_to(zoom);
            const QImage shot = _f.shoot(QString::fromLatin1(name));
            QVERIFY(grounds_shaped(name));
            QVERIFY2(peak(shot, _f.window_point({home->x, home->y}), 3) > 60.0f, name);
        }
        _f.close();
        _f.game.reset();
    }
};

QTEST_MAIN(TestGuiMapRender)
#include "test_gui_map_render.moc"
