/*
 * Checks how the benches find the project folder, read its layer table and write edited looks back
 * to their files. Tests that touch files make a LabProject first, put a fixture or a text into it,
 * and then call LabFiles, which takes no folder of its own and works under the current project.
 * Results are compared byte for byte with fixture files, and refusals by the lines a LabLog
 * collects, so the wording of the messages and the layout of the saved files are both part of what
 * is fixed here.
 */
#include "dev/lab_files.h"
#include "dev/project_root.h"
#include "lab_log.h"
#include "lab_project.h"

#include "ui/looks/belt_light.h"
#include "ui/looks/look_file.h"
#include "ui/looks/planet_surface.h"

#include <QTest>

class TestLabFiles : public QObject {
    Q_OBJECT

    static QString table_error(const LabProject& project)
    {
        // The message names the full path inside the temporary project, so it has to be built at
        // run time from the project in use.
        return QStringLiteral("lab_files: cannot read %1").arg(project.path(QStringLiteral("server/tables/layer.json")));
    }

private slots:
    void the_project_root_comes_from_the_arguments_else_the_source_tree()
    {
        // An empty root stands for no choice, and dir then falls back to the source tree. The last
        // line of the test returns to this state, because the root is shared by the tests that
        // follow.
        ProjectRoot::set(QString());
        QCOMPARE(ProjectRoot::dir(), QDir::cleanPath(QStringLiteral(QUIVERN_TEST_SOURCE_DIR)));
        QTemporaryDir other;
        QStringList arguments {QStringLiteral("planet"), QStringLiteral("--project"), other.path(), QStringLiteral("-x")};
        // Takes out the option together with its value and keeps the others in order, so four
        // arguments become two and the bench can read the rest without knowing about --project.
        QVERIFY(ProjectRoot::take_arguments(arguments));
        QCOMPARE(arguments, (QStringList {QStringLiteral("planet"), QStringLiteral("-x")}));
        QCOMPARE(ProjectRoot::file(QStringLiteral("server/tables/layer.json")), other.path() + QStringLiteral("/server/tables/layer.json"));
        QCOMPARE(ProjectRoot::relative(other.path() + QStringLiteral("/scenes/dev/a.json")), QStringLiteral("scenes/dev/a.json"));
        // A path outside the project comes back unchanged and is not turned into one with leading
        // dots.
        QCOMPARE(ProjectRoot::relative(QStringLiteral("/elsewhere/a.json")), QStringLiteral("/elsewhere/a.json"));
        QStringList missing {QStringLiteral("--project")};
        QString error;
        QVERIFY(!ProjectRoot::take_arguments(missing, &error));
        QCOMPARE(error, QStringLiteral("--project needs a folder"));
        // The form with an equals sign is accepted as well, so this is refused for the folder that
        // does not exist and not for its spelling.
        QStringList nowhere {QStringLiteral("--project=/no/such/folder")};
        QVERIFY(!ProjectRoot::take_arguments(nowhere, &error));
        ProjectRoot::set(QString());
    }

    void a_layer_table_that_is_not_an_object_is_an_empty_map_at_every_call_data()
    {
        // The missing and the empty file carry the same empty text; only present tells them apart.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("a list") << QByteArray("[1, 2]") << true;
        QTest::newRow("broken") << QByteArray("{\"sector_size\": ") << true;
    }

    void a_layer_table_that_is_not_an_object_is_an_empty_map_at_every_call()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, present);
        // Has to exist before layer_table is called, since that call is given no path and reads
        // from the project in force.
        LabProject project;
        if (present)
            project.write(QStringLiteral("server/tables/layer.json"), text);
        LabLog log;
        QVERIFY(LabFiles::layer_table().empty());
        QVERIFY(LabFiles::layer_table().empty());
        // Two calls give two equal lines: the failure is neither remembered nor reported only
        // once.
        QCOMPARE(LabLog::of("error"), (QStringList {table_error(project), table_error(project)}));
    }

    void the_layer_table_is_read_afresh()
    {
        LabProject project;
        project.write(QStringLiteral("server/tables/layer.json"), "{\"sector_size\": 20}");
        QCOMPARE(LabFiles::layer_table().at("sector_size").to_number<double>(), 20.0);
        // Overwrites the file between two reads in one process. A kept copy of the table would
        // still answer 20 here.
        project.write(QStringLiteral("server/tables/layer.json"), "{\"sector_size\": 24}");
        QCOMPARE(LabFiles::layer_table().at("sector_size").to_number<double>(), 24.0);
    }

    void a_save_keeps_the_identifiers_and_changes_only_the_edited_lines()
    {
        LabProject project;
        project.copy_fixture(QStringLiteral("belt_light_with_uid.json"), QStringLiteral("data/belt_light.json"));
        BeltLight light;
        // The look has to be read from the file first, which ties it to that file; save is given
        // no path and relies on this tie.
        QCOMPARE(LookFile::read(&light, project.path(QStringLiteral("data/belt_light.json")), "belt_light"), LookFile::READ);
        light.set_sun_energy(3.15f);
        light.set_sun_yaw(80.0f);
        LabLog log;
        QVERIFY(LabFiles::save(&light, QStringLiteral("planet_lab: light")));
        // Compares the whole file and not just the two values, so a lost identifier or a reordered
        // or reformatted line fails as well.
        QCOMPARE(project.read(QStringLiteral("data/belt_light.json")), LabProject::fixture(QStringLiteral("belt_light_saved.json")));
        QCOMPARE(LabLog::lines(), (QStringList {QStringLiteral("info: planet_lab: light: saved → %1")
                                                   .arg(project.path(QStringLiteral("data/belt_light.json")))}));
    }

    void a_look_that_belongs_to_no_file_is_refused_data()
    {
        QTest::addColumn<bool>("empty_slot");
        QTest::addColumn<QString>("line");
        // The expected line begins with the level, as LabLog::lines gives it, while LabLog::of
        // takes the level as its argument.
        QTest::newRow("empty slot") << true << QStringLiteral("error: sky_lab: the slot is empty, there is nothing to save");
        QTest::newRow("defaults fallback") << false
                                           << QStringLiteral("error: sky_lab: the slot holds a copy, not a file — it is tied to nothing "
                                                             "and carries the script's defaults. Put the resource itself in the slot");
    }

    void a_look_that_belongs_to_no_file_is_refused()
    {
        QFETCH(bool, empty_slot);
        QFETCH(QString, line);
        LabProject project;
        // The file cannot be read, so the look runs on its defaults and belongs to no file.
        BeltLight light;
        LookFile::read_kept(&light, project.path(QStringLiteral("data/belt_light.json")), "belt_light", "belt_light: %s cannot be read");
        LabLog log;
        // One body serves both rows: a null pointer for the empty slot, otherwise a look that
        // exists but has no file behind it.
        QVERIFY(!LabFiles::save(empty_slot ? nullptr : &light, QStringLiteral("sky_lab")));
        QCOMPARE(LabLog::lines(), QStringList {line});
        // The refusal must not create the file either, which would fill the project with default
        // values.
        QVERIFY(!QFile::exists(project.path(QStringLiteral("data/belt_light.json"))));
    }

    void a_file_broken_since_it_was_read_is_not_written_over()
    {
        LabProject project;
        project.copy_fixture(QStringLiteral("belt_light_with_uid.json"), QStringLiteral("data/belt_light.json"));
        BeltLight light;
        LookFile::read(&light, project.path(QStringLiteral("data/belt_light.json")), "belt_light");
        // The file is cut off in the middle of an object after a good read, as if someone were
        // editing it by hand. The look in memory is still whole, so only a fresh look at the file
        // can stop the save.
        project.write(QStringLiteral("data/belt_light.json"), "{\"uid\": \"look:7h2kq\", ");
        LabLog log;
        QVERIFY(!LabFiles::save(&light, QStringLiteral("ring_lab")));
        // The broken text has to survive byte for byte, so that whoever was editing it loses
        // nothing.
        QCOMPARE(project.read(QStringLiteral("data/belt_light.json")), QByteArray("{\"uid\": \"look:7h2kq\", "));
        QCOMPARE(LabLog::of("error").size(), 1);
    }

    void push_copies_the_fields_and_saves_the_target()
    {
        LabProject project;
        project.copy_fixture(QStringLiteral("belt_light_with_uid.json"), QStringLiteral("data/belt_light.json"));
        BeltLight into;
        LookFile::read(&into, project.path(QStringLiteral("data/belt_light.json")), "belt_light");
        // This look is never read from a file. Only the target needs one, because the target is
        // what gets saved.
        BeltLight from;
        from.set_sun_energy(3.15f);
        from.set_sun_yaw(80.0f);
        int notices = 0;
        // Connected after the read, so notices from loading the file do not enter the count.
        connect(&into, &BeltLight::changed, this, [&] { ++notices; });
        QVERIFY(LabFiles::push(&from, &into, QStringLiteral("ring_lab: card → game")));
        QCOMPARE(into.sun_energy(), 3.15f);
        // Each field set as any edit sets it: the changed fields notified, one by one.
        QCOMPARE(notices, 2);
        // The values are the same two as in the save test, so the same fixture is expected: a push
        // ends in an ordinary save of the target.
        QCOMPARE(project.read(QStringLiteral("data/belt_light.json")), LabProject::fixture(QStringLiteral("belt_light_saved.json")));
    }

    void push_of_a_look_into_itself_saves_it_unchanged()
    {
        LabProject project;
        project.copy_fixture(QStringLiteral("belt_light_with_uid.json"), QStringLiteral("data/belt_light.json"));
        BeltLight light;
        LookFile::read(&light, project.path(QStringLiteral("data/belt_light.json")), "belt_light");
        // Source and target are one object here. Nothing differs, so the file has to come out
        // exactly as it went in, identifier included.
        QVERIFY(LabFiles::push(&light, &light, QStringLiteral("sky_lab")));
        QCOMPARE(project.read(QStringLiteral("data/belt_light.json")), LabProject::fixture(QStringLiteral("belt_light_with_uid.json")));
    }

    void push_across_kinds_or_from_nothing_is_refused()
    {
        LabProject project;
        project.copy_fixture(QStringLiteral("belt_light_with_uid.json"), QStringLiteral("data/belt_light.json"));
        BeltLight light;
        LookFile::read(&light, project.path(QStringLiteral("data/belt_light.json")), "belt_light");
        PlanetSurface surface;
        LabLog log;
        // The two looks are of different classes, so their fields do not correspond. The call with
        // a null source follows, and each refusal logs its own line in this order.
        QVERIFY(!LabFiles::push(&surface, &light, QStringLiteral("sky_lab")));
        QVERIFY(!LabFiles::push(nullptr, &light, QStringLiteral("sky_lab")));
        QCOMPARE(LabLog::lines(), (QStringList {QStringLiteral("error: sky_lab: these are not the same kind of resource"),
                                               QStringLiteral("error: sky_lab: nothing to send — one of the two is empty")}));
        // Neither refusal may reach the saving step, so the target's file is still the untouched
        // fixture.
        QCOMPARE(project.read(QStringLiteral("data/belt_light.json")), LabProject::fixture(QStringLiteral("belt_light_with_uid.json")));
    }
};

// Runs with a core application only, so this test needs no display.
QTEST_GUILESS_MAIN(TestLabFiles)
#include "test_lab_files.moc"
