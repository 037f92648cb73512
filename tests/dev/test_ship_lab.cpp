/*
 * Drives a ShipLab through its fields, knobs, Bake button and frame clock, and checks the scene
 * nodes, remembered settings and log lines that come out. A test makes a ShipProject, then a lab,
 * then a BenchStage over that lab, after which the preview can be read. Results are found by
 * object name among the children of the lab's holder and compared through their QML properties.
 * Locals go away in reverse order, so the stage ends before its lab and the lab before its
 * project.
 */
#include "dev/ship_lab.h"

#include "bench_stage.h"
#include "lab_log.h"
#include "ship_project.h"

#include "core/ship_def.h"
#include "ui/looks/ship_parts.h"
#include "ui/looks/ship_studio.h"

#include <QQuick3DObject>
#include <QQmlListReference>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

// A QML plugin linked statically has to be imported by name, or the linker may drop it and its QML
// types would not be found at run time.
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

namespace {

// Looks only at direct children of the holder, so a node nested deeper is not counted. The
// pointers are borrowed from the scene, so the tests ask again after a knob has changed the
// preview.
QList<QQuick3DObject*> parts_named(const ShipLab& lab, const char* name)
{
    QList<QQuick3DObject*> out;
    // The holder is null when nothing stands, which then reads as zero parts instead of a crash.
    if (!lab.holder())
        return out;
    for (QQuick3DObject* node : lab.holder()->childItems()) {
        if (node->objectName() == QLatin1String(name))
            out.append(node);
    }
    return out;
}

// The x of every ore that shows, nose first.
QList<float> open_ores(const ShipLab& lab)
{
    QList<float> out;
    for (QQuick3DObject* ore : parts_named(lab, "Ore")) {
        // A property that does not exist reads as false, so renaming `open` in the QML would make
        // the crates look shut.
        if (ore->property("open").toBool())
            out.append(ore->property("position").value<QVector3D>().x());
    }
    // Sorting by falling x makes the result independent of the order in which the nodes were
    // created.
    std::sort(out.begin(), out.end(), std::greater<float>());
    return out;
}

// An absolute tolerance. It also serves for angles, as floats near 90 lie less than 1e-5 apart.
bool near(float a, float b) { return std::abs(a - b) < 1e-4f; }

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot it is named after, which then runs once per row.
class TestShipLab : public QObject {
    Q_OBJECT

private slots:
    void crates_show_ore_by_loaded_nose_first_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("markers");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("bays");
        // Each crate stands at its slot's offset from the crate's own modelled place.
        QTest::addColumn<QList<float>>("open_x");
        QTest::newRow("three bays, none loaded") << "along_x" << "Cargo" << 0 << 3 << QList<float> {};
        // More loaded than there are bays opens all three and no more.
        QTest::newRow("three bays, all loaded") << "along_x" << "Cargo" << 8 << 3 << QList<float> {0.4f, 0.0f, -0.4f};
        // Filling starts at the nose: the bays at 0.6, 0.3 and 0.0 open, and the two behind them
        // stay shut.
        QTest::newRow("five bays, three loaded") << "five_bays" << "Cargo" << 3 << 5 << QList<float> {0.6f, 0.3f, 0.0f};
        // Without markers there is one bay, at the crate's own place, so a load of 3 still opens a
        // single ore.
        QTest::newRow("a crate, no markers") << "along_x" << "Hold" << 3 << 1 << QList<float> {0.0f};
    }
    void crates_show_ore_by_loaded_nose_first()
    {
        QFETCH(QString, model);
        QFETCH(QString, markers);
        QFETCH(int, loaded);
        QFETCH(int, bays);
        QFETCH(QList<float>, open_x);
        ShipProject project(2.0);
        ShipLab lab;
        // Set as plain fields because the stage does the first build from them. Changes after that
        // go through set_knob, which also updates the preview.
        lab.source = ShipProject::model(model);
        lab.part_slots = markers;
        lab.loaded = loaded;
        BenchStage stage(lab);
        QCOMPARE(parts_named(lab, "Crate").size(), bays);
        // There is an ore node for each bay whatever is loaded; loading only changes which ones
        // are open. With none loaded, three ores still exist.
        QCOMPARE(parts_named(lab, "Ore").size(), bays);
        const QList<float> shown = open_ores(lab);
        // Comes before the loop because a failed QCOMPARE leaves the test, which keeps open_x[i]
        // within its range.
        QCOMPARE(shown.size(), open_x.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            QVERIFY2(near(shown[i], open_x[i]), qPrintable(QString::number(shown[i])));
        // In the first row the knob is already 0, so set_knob must also return true for a value
        // that changes nothing.
        QVERIFY(lab.set_knob(QStringLiteral("loaded"), 0));
        QVERIFY(open_ores(lab).isEmpty());
    }

    void a_squad_stands_seven_in_formation()
    {
        ShipProject project(2.0);
        ShipLab lab;
        lab.source = ShipProject::model(QStringLiteral("along_x"));
        BenchStage stage(lab);
        QCOMPARE(parts_named(lab, "Hull").size(), 1);
        QVERIFY(lab.set_knob(QStringLiteral("squad"), true));
        QList<QVector3D> places;
        for (QQuick3DObject* hull : parts_named(lab, "Hull"))
            places.append(hull->property("position").value<QVector3D>());
        // Rows of three centred across, 0.7 hull lengths apart, trailing 1.4 hull lengths a row.
        const QList<QVector3D> expected {{0.0f, 0.0f, -1.4f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.4f},
                                         {-2.8f, 0.0f, -1.4f}, {-2.8f, 0.0f, 0.0f}, {-2.8f, 0.0f, 1.4f},
                                         {-5.6f, 0.0f, 0.0f}};
        // With equal sizes and seven distinct places, finding each expected place means the ships
        // match them one to one. For a hull of 2.0 the spacing is 0.7 * 2.0 = 1.4 across and 1.4 *
        // 2.0 = 2.8 back, and the seventh ship is centred in a row of its own.
        QCOMPARE(places.size(), expected.size());
        for (const QVector3D& place : expected)
            QVERIFY(std::any_of(places.begin(), places.end(), [&](const QVector3D& p) { return (p - place).length() < 1e-4f; }));
        // Each ship brings its flame and its three bays.
        QCOMPARE(parts_named(lab, "Flame").size(), 7);
        QCOMPARE(parts_named(lab, "Crate").size(), 21);
    }

    void without_a_model_the_class_stands_as_a_box_and_without_a_class_nothing_stands()
    {
        ShipProject project(2.0);
        ShipLab lab;
        BenchStage stage(lab);
        const QList<QQuick3DObject*> boxes = parts_named(lab, "Box");
        QCOMPARE(boxes.size(), 1);
        // The box is placed at half its height, so a box centred on its position has its underside
        // at y = 0.
        QVERIFY(near(boxes.first()->property("position").value<QVector3D>().y(), float(2.0 * ShipParts::BOX_HEIGHT * 0.5)));
        // This test writes no data file for `tug`, so the knob is accepted but there is no class
        // to stand up.
        QVERIFY(lab.set_knob(QStringLiteral("ship_class"), QStringLiteral("tug")));
        QVERIFY(!lab.holder());
    }

    void each_class_remembers_its_model_folder_and_turn_and_takes_back_its_baked_knobs()
    {
        ShipProject project(2.0);
        project.write(QStringLiteral("data/ships/tug.json"), "{\"id\": \"tug\", \"hull_length\": 1.0}\n");
        QDir().mkpath(project.path(QStringLiteral("scenes/dev")));
        LabLog log;
        ShipLab lab;
        BenchStage stage(lab);
        // No class has been chosen yet, so these settings are remembered under the default one,
        // `barge`.
        QVERIFY(lab.set_knob(QStringLiteral("source"), ShipProject::model(QStringLiteral("along_x"))));
        QVERIFY(lab.set_knob(QStringLiteral("maps_dir"), ShipProject::maps(QStringLiteral("maps_full"))));
        QVERIFY(lab.set_knob(QStringLiteral("yaw_degrees"), 90.0));
        QVERIFY(lab.set_knob(QStringLiteral("paint_flat"), 0.6));
        // Baking writes 0.6 into the hull material, which is where the return to `barge` below
        // takes the paint from.
        QVERIFY(lab.press(QStringLiteral("Bake")));
        QCOMPARE(lab.sources.value(QStringLiteral("barge")).toString(), ShipProject::model(QStringLiteral("along_x")));
        QCOMPARE(lab.yaws.value(QStringLiteral("barge")).toDouble(), 90.0);

        // Emptied so that the messages checked below can only come from the change of class.
        LabLog::lines().clear();
        QVERIFY(lab.set_knob(QStringLiteral("ship_class"), QStringLiteral("tug")));
        // A class with nothing remembered gets empty values; it must not inherit those of `barge`.
        QCOMPARE(lab.source, QString());
        QCOMPARE(lab.maps_dir, QString());
        QCOMPARE(lab.yaw_degrees, 0.0);
        QVERIFY(LabLog::of("info").contains(QStringLiteral(
            "ship_lab: `tug` has no model yet — drop its .glb in `source` and it will be remembered against the class")));
        QVERIFY(LabLog::of("info").contains(QStringLiteral(
            "ship_lab: `tug` has no maps folder yet — point `maps_dir` at one and it will be remembered against the class")));
        // Resetting the fields during the switch must not itself be recorded as a choice for
        // `tug`.
        QVERIFY(!lab.sources.contains(QStringLiteral("tug")));
        QVERIFY(lab.set_knob(QStringLiteral("source"), ShipProject::model(QStringLiteral("along_z"))));
        // Left unbaked and different from 0.6, so the later check shows that the value was read
        // back and not left over.
        QVERIFY(lab.set_knob(QStringLiteral("paint_flat"), 0.1));

        QVERIFY(lab.set_knob(QStringLiteral("ship_class"), QStringLiteral("barge")));
        QCOMPARE(lab.source, ShipProject::model(QStringLiteral("along_x")));
        QCOMPARE(lab.maps_dir, ShipProject::maps(QStringLiteral("maps_full")));
        QCOMPARE(lab.yaw_degrees, 90.0);
        // The remembered turn has to reach the baker as well as the knob, or the hull would be
        // baked at the wrong angle.
        QCOMPARE(lab.baker().settings.yaw_degrees, 90.0);
        QCOMPARE(lab.paint_flat, 0.6); // from the baked hull material
        QVERIFY(lab.baker().mesh(ShipBaker::HULL));

        // The memories go into the bench's state file and come back from it.
        QVERIFY(lab.save_state());
        // A second lab without a stage, so what it knows can only come from the state file.
        ShipLab again;
        again.load_state();
        QCOMPARE(again.sources.value(QStringLiteral("tug")).toString(), ShipProject::model(QStringLiteral("along_z")));
        QCOMPARE(again.map_dirs.value(QStringLiteral("barge")).toString(), ShipProject::maps(QStringLiteral("maps_full")));

        // A turn of zero and an empty folder remove the class's entries.
        QVERIFY(lab.set_knob(QStringLiteral("yaw_degrees"), 0.0));
        QVERIFY(lab.set_knob(QStringLiteral("maps_dir"), QString()));
        QVERIFY(!lab.yaws.contains(QStringLiteral("barge")));
        QVERIFY(!lab.map_dirs.contains(QStringLiteral("barge")));
        // The memories are cleared one by one: dropping the turn and the folder leaves the model
        // in place.
        QVERIFY(lab.sources.contains(QStringLiteral("barge")));
    }

    void belt_lighting_shows_one_lamp_without_shadows_and_studio_all_three()
    {
        ShipProject project(2.0);
        ShipLab lab;
        lab.source = ShipProject::model(QStringLiteral("along_x"));
        BenchStage stage(lab);
        auto lamp = [&](const char* name) { return lab.node(name); };
        for (const char* name : ShipLab::LAMP_NAMES)
            QVERIFY(lamp(name) && lamp(name)->property("visible").toBool());
        QVERIFY(lab.set_knob(QStringLiteral("lighting"), int(ShipLab::BELT)));
        QVERIFY(lamp("Key")->property("visible").toBool());
        QVERIFY(!lamp("Key")->property("castsShadow").toBool());
        QVERIFY(!lamp("Fill")->property("visible").toBool());
        QVERIFY(!lamp("Rim")->property("visible").toBool());
        QVERIFY(lab.set_knob(QStringLiteral("lighting"), int(ShipLab::STUDIO)));
        for (const char* name : ShipLab::LAMP_NAMES)
            QVERIFY(lamp(name)->property("visible").toBool());
        // Going back to the studio restores the studio's own shadow setting, which is not
        // necessarily on.
        QCOMPARE(lamp("Key")->property("castsShadow").toBool(), ShipStudio::studio()->key_shadow);
        // Lamps stay when the preview is rebuilt.
        QObject* key = lamp("Key");
        QVERIFY(lab.set_knob(QStringLiteral("squad"), true));
        QCOMPARE(lamp("Key"), key);
    }

    void the_preview_turns_once_every_spin_period()
    {
        ShipProject project(2.0);
        ShipLab lab;
        lab.source = ShipProject::model(QStringLiteral("along_x"));
        BenchStage stage(lab);
        QVERIFY(lab.moving());
        lab.frame(6.0);
        // A quarter turn in 6 seconds makes the period 24 seconds.
        QVERIFY(near(lab.holder()->property("eulerRotation").value<QVector3D>().y(), 90.0f));
        lab.frame(24.0);
        // frame() takes the time passed since the last call, so the clock is now at 6 + 24 = 30,
        // one whole turn past the same angle.
        QVERIFY(near(lab.holder()->property("eulerRotation").value<QVector3D>().y(), 90.0f));
        // The flame's flicker runs on the same clock.
        const QList<QQuick3DObject*> flames = parts_named(lab, "Flame");
        QCOMPARE(flames.size(), 1);
        QQmlListReference materials(flames.first(), "materials");
        QVERIFY(materials.count() == 1 && materials.at(0));
        // The flicker clock keeps the full 30 seconds and does not wrap with the turn.
        QCOMPARE(materials.at(0)->property("flicker_clock").toDouble(), 30.0);
        QVERIFY(lab.set_knob(QStringLiteral("spinning"), false));
        // The flame alone does not count as movement once spinning is off.
        QVERIFY(!lab.moving());
    }
};

QTEST_MAIN(TestShipLab)
#include "test_ship_lab.moc"
