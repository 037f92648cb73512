/*
 * Checks what PlanetLab stores in its state file and how Inspector lays out the lab's knobs and
 * buttons. The first test saves one lab and loads the file into a second, comparing what returns
 * with what must stay out; the second flattens the sheet's rows into strings and compares their
 * order. No scene is built, so a main without a GUI is enough.
 */
#include "lab_project.h"

#include "dev/inspector.h"
#include "dev/lab_files.h"
#include "dev/planet_lab.h"

#include "ui/looks/belt_light.h"
#include "ui/looks/look_file.h"

#include <QTest>

class TestBenchState : public QObject {
    Q_OBJECT

private slots:
    void the_state_file_keeps_only_the_stored_knobs_with_project_relative_slots()
    {
        LabProject project;
        project.copy_fixture(QStringLiteral("belt_light_with_uid.json"), QStringLiteral("data/belt_light.json"));
        // LabProject does not make this folder, and the state file is written into it.
        QDir().mkpath(project.path(QStringLiteral("scenes/dev")));
        BeltLight light;
        LookFile::read(&light, project.path(QStringLiteral("data/belt_light.json")), "belt_light");
        {
            // This lab is gone before the second one loads, so whatever the second one knows comes
            // from the file or its own defaults.
            PlanetLab lab;
            lab.ground = 2;
            lab.explode = 2.5;
            lab.show_sector = true;
            lab.sector_size = 44.0;
            lab.light = &light;
            QVERIFY(lab.save_state());
        }
        const QByteArray text = project.read(QStringLiteral("scenes/dev/planet_lab.state.json"));
        QVERIFY(text.contains("\"light\": \"data/belt_light.json\""));
        // Values that come from the presets and the layer table are never kept with the bench.
        for (const char* external : {"sector_size", "ocean_fraction", "terrain_seed", "glow_inner", "cloud_scale"})
            QVERIFY2(!text.contains(external), external);

        PlanetLab again;
        again.load_state();
        QCOMPARE(again.ground, 2);
        QCOMPARE(again.explode, 2.5);
        QVERIFY(again.show_sector);
        // The 44.0 set above was not stored, so the new lab keeps its own 20.0.
        QCOMPARE(again.sector_size, 20.0);
        // The file names the light by path, but load_state by itself leaves the slot empty.
        QCOMPARE(again.light, nullptr);
    }

    void the_sheet_heads_each_group_with_its_buttons()
    {
        PlanetLab lab;
        Inspector sheet(&lab);
        QStringList seen;
        for (const QVariant& row : sheet.rows()) {
            const QVariantMap map = row.toMap();
            // Rows with a name are listed by it and the others by their label, giving strings such
            // as "knob:ground" and "heading:Terrain".
            seen.append(map.value(QStringLiteral("kind")).toString() + QLatin1Char(':')
                        + map.value(map.contains(QStringLiteral("name")) ? QStringLiteral("name") : QStringLiteral("label")).toString());
        }
        // Only the first nine rows are pinned exactly. The later ones are compared by relative
        // position, so knobs can be added there without changing this test.
        QCOMPARE(seen.mid(0, 9), (QStringList {"button:Save all", "knob:ground", "knob:weather", "knob:halo", "heading:Preset", "heading:Terrain",
                                               "button:Save terrain", "button:Add terrain", "button:Reset terrain"}));
        // The section knobs stand in their subgroups, before the view and the global slots.
        QVERIFY(seen.indexOf("knob:ocean_fraction") > seen.indexOf("heading:Shape"));
        QVERIFY(seen.indexOf("knob:ocean_fraction") < seen.indexOf("heading:Glow"));
        QVERIFY(seen.indexOf("button:Save sizes") > seen.indexOf("heading:Sector"));
        QVERIFY(seen.indexOf("knob:light") > seen.indexOf("heading:Global"));
        QCOMPARE(seen.count("heading:Preset"), 1);
    }
};

QTEST_GUILESS_MAIN(TestBenchState)
#include "test_bench_state.moc"
