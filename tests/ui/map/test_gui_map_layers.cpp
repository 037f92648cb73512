// The belt map's layers over the fake server's world with its fleets under way, its alliance
// seated across the belt and its scanned mines: squads on their routes, the territory plane
// beneath rings and routes, and the minimap with its frame, at far, middle and near zoom, with
// no shader fault logged. The screenshots land in the build folder's screenshots/.

#include "map_fixture.h"

#include "core/empire_state.h"
#include "core/mission.h"
#include "support/render_log.h"
#include "ui/looks/belt_shapes.h"
#include "ui/map/belt_borders.h"
#include "ui/map/march_fleet.h"
#include "ui/map/minimap.h"
#include "ui/map/minimap_look.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/ui_kit.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

namespace {
// How far a pixel's colour lies from a wanted one, channel by channel.
int distance(QRgb a, const QColor& b)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

// Some pixel within `reach` of a point is close to the colour.
bool colour_near(const QImage& shot, QPoint at, int reach, const QColor& colour, int within)
{
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (shot.rect().contains(p) && distance(shot.pixel(p), colour) <= within)
                return true;
        }
    }
    return false;
}
}

class TestGuiMapLayers : public QObject {
    Q_OBJECT

    MapFixture _f;

private slots:
    void squads_territory_and_the_minimap_show_at_three_zooms()
    {
        RenderLog::install();
        _f.definitions = QStringLiteral(QUIVERN_TEST_DATA_DIR "/game_data.json");
        _f.ships = QStringLiteral(QUIVERN_TEST_DATA_DIR "/ships");
        QVERIFY(_f.start([](FakeBelt& belt) { FakeWorld::add_known_places(belt); }));
        _f.world->add_fleets_in_flight();
        _f.world->push_state(*_f.server);
        _f.world->push_alliance_changed(*_f.server);
        QVERIFY(_f.pump([&] { return _f.game->empire().missions.size() == 7 && _f.game->alliance_seats().size() >= 8; }));
        QVERIFY(_f.show({1280, 720}));
        MapScreen* map = _f.map;
        QVERIFY(_f.shapes_built());

        // The territory plane is shown, drawn before every other blended layer.
        QQuick3DObject* plane = map->borders()->plane();
        QVERIFY(plane && plane->property("visible").toBool());
        QVERIFY(plane->property("depthBias").toDouble() >= BeltBorders::DEPTH_BIAS);
        QQuickItem* hud = LayoutNodes::find(map, QStringLiteral("HUD"));
        auto* mini = qobject_cast<Minimap*>(LayoutNodes::find(hud, QStringLiteral("Minimap")));
        QVERIFY(mini);

        const auto home = _f.game->home_planet();
        struct Shot {
            const char* name;
            double zoom;
        };
        for (const Shot s : {Shot {"map_layers_far.png", 1650.0}, Shot {"map_layers_middle.png", 420.0}}) {
            map->focus_on(home->x, home->y);
            _f.zoom_to(s.zoom);
            const QImage shot = _f.shoot(QString::fromLatin1(s.name));
            QVERIFY(!shot.isNull());
            // The minimap shows with its camera frame in the frame's colour.
            const QRect strip = mini->mapRectToScene(QRectF(0, 0, mini->width(), mini->height())).toAlignedRect();
            int framed = 0;
            for (int y = strip.top(); y <= strip.bottom(); ++y) {
                for (int x = strip.left(); x <= strip.right(); ++x)
                    framed += distance(shot.pixel(x, y), MinimapLook::shared()->frame) <= 60 ? 1 : 0;
            }
            QVERIFY2(framed > 40, s.name);
        }

        // Near: the camera over the colony ship under way; its squad shows in the mission's colour.
        std::shared_ptr<Mission> flying;
        for (const std::shared_ptr<Mission>& m : _f.game->empire().missions) {
            if (m->is_colony())
                flying = m;
        }
        QVERIFY(flying);
        const QPointF at = map->mission_point(*flying, _f.game->now());
        map->focus_on(at.x(), at.y());
        _f.zoom_to(60.0);
        const QImage near = _f.shoot(QStringLiteral("map_layers_near.png"));
        QVERIFY(map->fleet_squad_pixels(*flying) > 4.0);
        const QColor paint = UiKit::march_color(int(flying->march_kind(_f.game->now())));
        QVERIFY2(colour_near(near, _f.window_point(at), 30, paint, 90), "no squad in its colour at its point");

        QVERIFY2(RenderLog::fault().isEmpty(), qPrintable(RenderLog::fault()));
        RenderLog::uninstall();
        _f.close();
        _f.game.reset();
    }
};

QTEST_MAIN(TestGuiMapLayers)
#include "test_gui_map_layers.moc"
