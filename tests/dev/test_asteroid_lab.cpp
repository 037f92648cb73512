/*
 * Drives AsteroidLab on a headless stage and checks the bodies it places, the knobs it accepts and
 * the preset files it writes. Each test first fills a temporary project with presets and a layer
 * table, then makes the lab, and then a BenchStage, whose constructor loads the scene and attaches
 * the bench. Fields set before the stage are the starting state, while set_knob and the button
 * methods called afterwards exercise changes to a running bench. Results are read from the scene
 * nodes, the lab's working document, the captured log and the project folder.
 */
#include "bench_stage.h"
#include "lab_log.h"
#include "lab_project.h"

#include "dev/asteroid_lab.h"

#include "planetgen/planet_profile.h"
#include "planetgen/profile_read.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/planet_look.h"

#include <QGuiApplication>
#include <QQuick3DObject>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has to be referenced from the executable to be linked in and
// registered. BenchStage loads its scene from the Quivern/Dev resources.
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

namespace bj = boost::json;

namespace {
const QString LAYER = QStringLiteral("server/tables/layer.json");
// A body's radius is base + level * step, so level 3 gives 1 + 3 * 0.5 = 2.5.
const QByteArray FOUR_LEVELS = "{\"mine_radius_base\": 1, \"mine_radius_per_level\": 0.5, \"mine_level_max\": 4}";

// The properties of a body that can be checked without drawing it.
struct Placed {
    QString name;
    float radius;
    float x;
};

// Reads the nodes in the lab's own order. The x scale stands for the radius.
QList<Placed> placed(const AsteroidLab& lab)
{
    QList<Placed> out;
    for (QQuick3DObject* body : lab._bodies())
        out.append({body->objectName(), body->property("scale").value<QVector3D>().x(), body->property("position").value<QVector3D>().x()});
    return out;
}
}

class TestAsteroidLab : public QObject {
    Q_OBJECT

    static void _project(LabProject& project, const QByteArray& layer = FOUR_LEVELS)
    {
        // Has to run before the stage is made, since attaching the bench builds from these files.
        // Tests of the level limits pass a table of their own.
        project.copy_presets();
        project.write(LAYER, layer);
    }

private slots:
    void the_ladder_shows_every_level_side_by_side()
    {
        LabProject project;
        _project(project);
        AsteroidLab lab;
        lab.ladder = true;
        // Installed before the stage so that the line logged while the bench attaches is caught.
        LabLog log;
        BenchStage stage(lab);
        const QList<Placed> bodies = placed(lab);
        // The size is checked first because the loop indexes four entries, and a failed QCOMPARE
        // leaves the test here.
        QCOMPARE(bodies.size(), 4);
        // The rungs stand 7 apart and are centred on the origin: with four of them, x is (i - 1.5)
        // * 7, from -10.5 to 10.5.
        const QList<Placed> expected {{"Built1", 1.5f, -10.5f}, {"Built2", 2.0f, -3.5f}, {"Built3", 2.5f, 3.5f}, {"Built4", 3.0f, 10.5f}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(bodies[i].name, expected[i].name);
            QCOMPARE(bodies[i].radius, expected[i].radius);
            QCOMPARE(bodies[i].x, expected[i].x);
        }
        const QStringList out = LabLog::of("info");
        // Exactly one line means a single report for the whole ladder. The triangle count in the
        // middle is left open, and only the text around it is pinned.
        QVERIFY2(out.size() == 1 && out[0].startsWith(QStringLiteral("asteroid_lab: rock_1 · seed 11 · "))
                     && out[0].endsWith(QStringLiteral(" tris · CARD · levels [1, 2, 3, 4] of 1…4")),
                 qPrintable(out.join(QLatin1Char('\n'))));
    }

    void one_level_stands_at_the_origin_and_moves_to_a_new_level_without_a_build()
    {
        LabProject project;
        _project(project);
        AsteroidLab lab;
        lab.level = 3;
        BenchStage stage(lab);
        QCOMPARE(placed(lab).size(), 1);
        QCOMPARE(placed(lab)[0].name, QStringLiteral("Built3"));
        QCOMPARE(placed(lab)[0].radius, 2.5f);
        QCOMPARE(placed(lab)[0].x, 0.0f);
        // Kept to compare identity: after the knob the same node must be there, renamed and
        // rescaled, not a new one in its place.
        QQuick3DObject* body = lab._bodies().value(0);
        // Starts with an empty capture after the first build, so any info line found below would
        // come from the level change.
        LabLog log;
        lab.set_knob(QStringLiteral("level"), 2);
        QCOMPARE(lab._bodies().value(0), body);
        QCOMPARE(body->objectName(), QStringLiteral("Built2"));
        QCOMPARE(placed(lab)[0].radius, 2.0f);
        QVERIFY(LabLog::of("info").isEmpty());
    }

    void the_level_holds_within_the_table_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("held");
        QTest::newRow("above the highest") << QByteArray("{\"mine_level_max\": 6}") << 9 << 6;
        // Without a highest level in the table, or with one of 0, only level 1 is left, so the
        // lower limit holds even when the table would allow none.
        QTest::newRow("no highest level") << QByteArray("{\"mine_radius_base\": 1}") << 3 << 1;
        QTest::newRow("a highest level of 0") << QByteArray("{\"mine_level_max\": 0}") << 3 << 1;
        QTest::newRow("below the lowest") << QByteArray("{\"mine_level_max\": 6}") << -2 << 1;
    }

    void the_level_holds_within_the_table()
    {
        QFETCH(QByteArray, table);
        QFETCH(int, asked);
        QFETCH(int, held);
        LabProject project;
        _project(project, table);
        AsteroidLab lab;
        BenchStage stage(lab);
        // Goes through the knob because the limit is applied when the level is set. With a highest
        // level of 6, asking for 9 stores 6 and asking for -2 stores 1.
        lab.set_knob(QStringLiteral("level"), asked);
        QCOMPARE(lab.level, held);
    }

    void the_cheap_tier_turns_every_rung_of_the_ladder_in_step()
    {
        LabProject project;
        _project(project);
        AsteroidLab lab;
        lab.ladder = true;
        lab.level = 2;
        lab.shown = AsteroidLab::CHEAP;
        BenchStage stage(lab);
        QCOMPARE(lab._bodies().size(), 4);
        // The phase comes from the seed plus the chosen level, 2 here, and not from each rung's
        // own level, so all four bodies must carry the same number.
        const float phase = float(PlanetLook::phase_of(lab.look_seed + 2));
        for (QQuick3DObject* body : lab._bodies()) {
            // The cast gives null if the body has no instance table of this type, so it is checked
            // before the first entry is read.
            auto* table = qobject_cast<BodyInstances*>(body->property("instancing").value<QObject*>());
            QVERIFY(table);
            QCOMPARE(table->instances().at(0).custom.w(), phase);
        }
    }

    void band_knobs_paint_and_glow_the_first_band_of_their_id()
    {
        LabProject project;
        _project(project);
        AsteroidLab lab;
        BenchStage stage(lab);
        // The id is taken from the working copy, so the test does not depend on how the preset
        // names its first band.
        const QString band = QString::fromStdString(ProfileRead::text(lab._working().at("bands").as_array()[0].as_object(), "id", ""));
        QVERIFY(lab.set_knob(QStringLiteral("emission/") + band, 0.4));
        QCOMPARE(lab._working().at("bands").as_array()[0].as_object().at("emissive").as_double(), 0.4);
        QVERIFY(lab.set_knob(QStringLiteral("emission/") + band, 0.0));
        // A glow of 0 removes the key instead of storing a zero.
        QVERIFY(!lab._working().at("bands").as_array()[0].as_object().contains("emissive"));
        QVERIFY(lab.set_knob(QStringLiteral("paint/") + band, QColor(0x0a, 0xbc, 0xde)));
        // The colour is stored as upper-case hex with leading zeros kept: 0x0a, 0xbc, 0xde becomes
        // #0ABCDE.
        QCOMPARE(lab._working().at("bands").as_array()[0].as_object().at("color").as_string(), "#0ABCDE");
        // A knob refuses a value of the wrong type and an id that no band has, and reports it by
        // returning false.
        QVERIFY(!lab.set_knob(QStringLiteral("paint/") + band, 0.5));
        QVERIFY(!lab.set_knob(QStringLiteral("paint/no_such_band"), QColor(Qt::red)));
        // Only keys the defaults hold are knobs.
        QVERIFY(!lab.set_knob(QStringLiteral("shape/no_such_key"), 1.0));
        QVERIFY(!lab.set_knob(QStringLiteral("caps/enabled"), true));
    }

    void save_at_defaults_erases_the_known_keys_and_keeps_the_seed()
    {
        LabProject project;
        _project(project);
        AsteroidLab lab;
        lab.look = 2;
        BenchStage stage(lab);
        const bj::object& defaults = PlanetProfile::defaults_document();
        // Sets every key of the lab's sections to its default, so that the save has nothing of its
        // own left to write for them.
        for (const std::string_view section : AsteroidLab::SECTIONS) {
            for (const auto& member : ProfileRead::section(defaults, section)) {
                // The keys are string views without a terminating zero, so the length is passed
                // along. The knob name is section/key.
                const QString name = QString::fromUtf8(section.data(), qsizetype(section.size())) + QLatin1Char('/')
                    + QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
                const bj::value& v = member.value();
                // The variant takes the kind the document stores: flag, integer or real. to_number
                // throws on anything that is not a number, so a default of another kind would stop
                // the test.
                QVERIFY(lab.set_knob(name, v.is_bool() ? QVariant(v.get_bool()) : v.is_int64() ? QVariant(int(v.get_int64())) : QVariant(v.to_number<double>())));
            }
        }
        LabLog log;
        lab._save();
        // Compared byte for byte, so key order and formatting count as well as the values.
        QCOMPARE(project.read(QStringLiteral("data/asteroids/rock_2.json")), LabProject::fixture(QStringLiteral("rock_2_at_defaults.json")));
        QVERIFY(LabLog::of("info").contains(QStringLiteral("asteroid_lab: saved rock_2")));
    }

    void add_look_fills_the_gap_in_the_ids_and_shows_it()
    {
        LabProject project;
        _project(project);
        AsteroidLab lab;
        BenchStage stage(lab);
        LabLog log;
        lab._add();
        // The fixtures hold asteroids 1, 2 and 4, so the first free id is 3, not 5.
        QCOMPARE(lab.look, 3);
        QCOMPARE(QString::fromStdString(ProfileRead::text(lab._working(), "name", "")), QStringLiteral("asteroid_3"));
        QVERIFY(QFile::exists(project.path(QStringLiteral("data/asteroids/asteroid_3.json"))));
        QVERIFY(LabLog::of("info").contains(QStringLiteral("asteroid_lab: added asteroid look 3 — it is for no resource until you say so")));
    }

    void new_seeds_stay_within_their_range_and_reach_the_working_copy()
    {
        LabProject project;
        _project(project);
        AsteroidLab lab;
        BenchStage stage(lab);
        // The seed is random, so the range is checked over twenty draws.
        for (int i = 0; i < 20; ++i) {
            lab._new_seed();
            QVERIFY(lab.look_seed >= 1 && lab.look_seed <= 999999);
            // The fallback 0 lies outside the allowed range, so a seed missing from the document
            // cannot pass.
            QCOMPARE(ProfileRead::integer(lab._working(), "seed", 0), lab.look_seed);
        }
    }
};

QTEST_MAIN(TestAsteroidLab)
#include "test_asteroid_lab.moc"
