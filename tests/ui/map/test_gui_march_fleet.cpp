// The squads of the fake server's fleets under way, drawn by the map: one instanced mesh per
// class and part, a model per composed ship at its formation place around the fleet's point.

#include "map_fixture.h"

#include "core/empire_state.h"
#include "core/mission.h"

#include <boost/json.hpp>
#include "ui/map/march_fleet.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)

class TestGuiMarchFleet : public QObject {
    Q_OBJECT

    MapFixture _f;

private slots:
    void cleanup()
    {
        _f.close();
        _f.game.reset();
    }

    void each_fleet_with_a_route_flies_its_squad_and_the_tables_only_grow()
    {
        // The project's own ship classes, so that the fleets have models.
        _f.definitions = QStringLiteral(QUIVERN_TEST_DATA_DIR "/game_data.json");
        _f.ships = QStringLiteral(QUIVERN_TEST_DATA_DIR "/ships");
        QVERIFY(_f.start());
        QVERIFY(_f.show());
        MapScreen* map = _f.map;
        MarchFleet* fleets = map->fleets();
        QVERIFY(fleets && fleets->node());
        QCOMPARE(fleets->node()->objectName(), QStringLiteral("Fleets"));
        map->frame_step(1.0 / 60.0);

        QHash<QString, int> models;
        int drawn = 0;
        for (const std::shared_ptr<Mission>& m : _f.game->empire().missions) {
            const QPointF at = map->mission_point(*m, _f.game->now());
            if (!std::isfinite(at.x())) {
                QCOMPARE(map->fleet_squad_pixels(*m), 0.0);
                continue;
            }
            ++drawn;
            QVERIFY(fleets->rise_of(m->id) > 0.0);
            QVERIFY(map->fleet_squad_pixels(*m) > 0.0);
            for (const QString& id : MarchFleet::compose(m->ships, MarchFleet::SQUAD_MAX))
                ++models[id];
        }
        QVERIFY2(drawn > 0, "no fleet of the fake world has a route on the map");
        for (auto it = models.cbegin(); it != models.cend(); ++it) {
            const MarchFleet::Rig* rig = fleets->rig_of(it.key());
            QVERIFY2(rig && rig->hull && rig->hull->node, qPrintable(it.key()));
            // The fixtures' classes have no hull mesh: each flies as its box, in the box material.
            QCOMPARE(rig->hull->node->property("visible").toBool(), true);
            QCOMPARE(rig->hull->table->instanceCountOverride(), it.value());
            QCOMPARE(rig->hull->wanted(), it.value());
        }

        // A frame without fleets hides every part and keeps the tables as large as they were.
        const QString some = models.cbegin().key();
        const int held = int(fleets->rig_of(some)->hull->held.size());
        _f.world->edit_account([](boost::json::object& state) { state["missions"] = boost::json::array(); });
        _f.world->push_state(*_f.server);
        QVERIFY(_f.pump([&] { return _f.game->empire().missions.isEmpty(); }));
        map->frame_step(1.0 / 60.0);
        const MarchFleet::Rig* rig = fleets->rig_of(some);
        QCOMPARE(rig->hull->node->property("visible").toBool(), false);
        QCOMPARE(rig->hull->table->instanceCountOverride(), 0);
        QCOMPARE(int(rig->hull->held.size()), held);
        QCOMPARE(fleets->rigs(), int(models.size()));
    }
};

QTEST_MAIN(TestGuiMarchFleet)
#include "test_gui_march_fleet.moc"
