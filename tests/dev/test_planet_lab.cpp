/*
 * Drives the planet bench through its knobs and button methods, and compares what it logs, what it
 * keeps in its working copy and what it writes to disk with exact expected text. Most tests set up
 * a fixture project, set plain fields on a PlanetLab, and then let a BenchStage make the scene.
 * From there they change knobs through set_knob or call a button's method directly. LabLog gathers
 * the messages through static calls, so a test that reads them by position clears them first or
 * creates its log late. File checks compare bytes, which makes key order, tabs and number spelling
 * part of the contract.
 */
#include "bench_stage.h"
#include "lab_log.h"
#include "lab_project.h"

#include "dev/layer_patch.h"
#include "dev/planet_knobs.h"
#include "dev/planet_lab.h"

#include "planetgen/planet_presets.h"
#include "planetgen/profile_read.h"
#include "ui/looks/belt_light.h"

#include <QGuiApplication>
#include <QQmlListReference>
#include <QQuick3DObject>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// These macros pull statically linked QML plugins into the test program. Without the reference the
// linker may drop a plugin, and its types would then be missing when the scene loads.
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

namespace bj = boost::json;

namespace {
// Both paths are relative to the fixture project's root; project.path() turns them into full paths
// for the log checks.
const QString LAYER = QStringLiteral("server/tables/layer.json");
const QString ALPHA = QStringLiteral("data/planets/alpha.json");

// Keeps the lines that begin with the prefix, in their logged order. Tests use it where other
// messages may stand between the ones they check.
QStringList starting(const QStringList& lines, const QString& prefix)
{
    QStringList out;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            out.append(line);
    }
    return out;
}
}

// Qt Test runs the private slots in the order of declaration. A slot ending in _data fills the
// rows for the slot of the same name, which then runs once per row. The static helpers above the
// slots section are not run as tests.
class TestPlanetLab : public QObject {
    Q_OBJECT

    // The fixture project with a bench on one of its grounds, the bench's scene made.
    struct OnGround {
        // The order matters: the files must exist and the ground must be chosen before BenchStage
        // is constructed, because the stage makes the scene from the lab as it stands then.
        explicit OnGround(int at)
        {
            _project(project);
            lab.ground = at;
            stage = std::make_unique<BenchStage>(lab);
        }
        // Members are destroyed in reverse order, so the stage goes first, then the lab it refers
        // to, and the project last. Moving stage above lab would leave it holding a dead reference
        // during teardown.
        LabProject project;
        PlanetLab lab;
        std::unique_ptr<BenchStage> stage;
    };

    // A project with the fixture presets and a layer table of three size classes.
    static void _project(LabProject& project, const QByteArray& layer = "{\"sector_size\": 20, \"object_gap\": 1.5, "
                                                                      "\"planet_sizes\": [{\"radius\": 7.5}, {\"radius\": 10}, {\"radius\": 15}]}")
    {
        // The layer table's radii 7.5, 10 and 15 are size classes 0, 1 and 2. Tests that need
        // another table pass their own bytes as the second argument.
        project.copy_presets();
        project.write(LAYER, layer);
        project.copy_fixture(QStringLiteral("appearance.json"), QStringLiteral("server/tables/appearance.json"));
    }

    // Every section knob at the profile default, with the one build at the lowest detail for speed.
    static void _all_at_defaults(PlanetLab& lab)
    {
        // Detail comes down first so that the changes in the loop work on a small sphere: 20 × 4²
        // = 320 faces, against 20 × 4⁴ = 5120 at detail 4. The loop skips this knob, since setting
        // it there would undo the saving.
        lab.set_knob(QStringLiteral("subdivisions"), 2);
        for (const PlanetKnobs::Row& row : PlanetKnobs::rows()) {
            // A failed QVERIFY here returns from this helper alone. The failure is recorded, but
            // the calling test runs on with the knobs half set.
            if (row.knob != "subdivisions")
                QVERIFY(lab.set_knob(QString::fromLatin1(row.knob.data(), qsizetype(row.knob.size())),
                                     PlanetKnobs::shown_of(row, PlanetKnobs::default_of(row.section, row.key))));
        }
        lab.set_knob(QStringLiteral("subdivisions"), 4);
    }

private slots:
    void every_section_knob_stands_for_a_key_of_the_profile_defaults()
    {
        QStringList names;
        for (const PlanetKnobs::Row& row : PlanetKnobs::rows()) {
            const QString name = QString::fromLatin1(row.knob.data(), qsizetype(row.knob.size()));
            const bj::value fallback = PlanetKnobs::default_of(row.section, row.key);
            // A null fallback means that the row names a section and key which the profile
            // defaults do not have, such as after a key was renamed on one side.
            QVERIFY2(!fallback.is_null(), qPrintable(name));
            // The knob's own default is the profile's, shown in percent where the row says so.
            const QVariant shown = PlanetKnobs::knob_default(row);
            QVERIFY2(shown.isValid(), qPrintable(name));
            // Going from the shown value back to the stored one must give the profile's default
            // again, so a percent row shown as 62 has to return to 0.62. The props_density row is
            // exempt from this round trip, though its default must still be valid.
            if (row.knob != "props_density")
                QVERIFY2(PlanetPresets::same(PlanetKnobs::stored_of(row, shown), fallback), qPrintable(name));
            // Knobs are addressed by name alone, across all sections, so two rows may not share
            // one.
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.append(name);
        }
        // An exact count, so adding or removing a row in the knob table means changing this number
        // too.
        QCOMPARE(names.size(), 43);
        QCOMPARE(PlanetKnobs::knob_default(*PlanetKnobs::row_for("ocean_fraction")).toDouble(), 62.0);
        QCOMPARE(PlanetKnobs::knob_default(*PlanetKnobs::row_for("sea_relief")).toDouble(), 0.4);
    }

    void number_texts_follow_the_old_number_data()
    {
        // The old text decides the form of the new one. Without a point or exponent the number
        // stays whole, with halves going away from zero: 22.5 becomes 23 and -2.5 becomes -3,
        // where rounding to even would give 22 and -2. Otherwise it stays a real with one to four
        // decimals, so 2e1 gives 20.0 and not 20.
        QTest::addColumn<QString>("was");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("whole number rounds") << "20" << 22.5 << "23";
        QTest::newRow("negative half away from zero") << "-3" << -2.5 << "-3";
        QTest::newRow("real keeps its decimals") << "20.0" << 22.5 << "22.5";
        QTest::newRow("at most four decimals") << "7.25" << 7.33333 << "7.3333";
        QTest::newRow("exponent written plainly") << "2e1" << 20.0 << "20.0";
    }

    void number_texts_follow_the_old_number()
    {
        QFETCH(QString, was);
        QFETCH(double, value);
        QFETCH(QString, written);
        QCOMPARE(QString::fromStdString(LayerPatch::number_text(value, was.toStdString())), written);
    }

    void save_sizes_patches_the_first_keys_and_the_class_radius_byte_for_byte()
    {
        LabProject project;
        project.copy_fixture(QStringLiteral("layer_nested.json"), LAYER);
        // No stage is made: _save_sector works from the plain fields, so the test can do without a
        // scene.
        PlanetLab lab;
        lab.sector_size = 22.5;
        lab.object_gap = 2.0;
        // The class counts from zero, so 1 addresses the second entry of planet_sizes.
        lab.size_class = 1;
        lab.planet_radius = 7.33333;
        LabLog log;
        lab._save_sector();
        // The keys inside the earlier nested object are the ones patched; the class's radius is
        // the second in the list.
        QCOMPARE(project.read(LAYER), LabProject::fixture(QStringLiteral("layer_nested_saved.json")));
        // The whole log is compared, so one extra message fails the test. The log shortens the
        // radius to 7.33, apart from the four decimals that number_text allows.
        QCOMPARE(LabLog::lines(),
                 (QStringList {QStringLiteral("info: planet_lab: sector 22.5, radius 7.33 (class 1), gap 2.0 → %1").arg(project.path(LAYER)),
                               QStringLiteral("info: planet_lab: restart the server (tables are read once, at startup) and "
                                              "regenerate the test vectors — the table fingerprint moved")}));
    }

    void save_sizes_refuses_a_table_not_shaped_as_expected_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<int>("size_class");
        QTest::addColumn<QString>("error");
        // This table has classes 0 and 1, so the row asking for class 2 points one past the end.
        const QByteArray two = "{\"sector_size\": 20, \"object_gap\": 1.5, \"planet_sizes\": [{\"radius\": 5}, {\"radius\": 7.5}]}";
        QTest::newRow("class 2 of two entries") << two << 2 << "planet_lab: %1 is not shaped as expected, nothing was written";
        QTest::newRow("no gap") << QByteArray("{\"sector_size\": 20, \"planet_sizes\": [{\"radius\": 5}]}") << 0
                                << "planet_lab: %1 is not shaped as expected, nothing was written";
        QTest::newRow("a list") << QByteArray("[1]") << 0 << "planet_lab: %1 is not shaped as expected, nothing was written";
        // An empty file counts as unreadable and gets its own message, while valid JSON of the
        // wrong shape gets the other one.
        QTest::newRow("empty") << QByteArray() << 0 << "planet_lab: cannot read %1";
    }

    void save_sizes_refuses_a_table_not_shaped_as_expected()
    {
        QFETCH(QByteArray, table);
        QFETCH(int, size_class);
        QFETCH(QString, error);
        LabProject project;
        project.write(LAYER, table);
        PlanetLab lab;
        lab.size_class = size_class;
        lab.sector_size = 24.0;
        LabLog log;
        lab._save_sector();
        // The refusal has to come before the first write: the table keeps its old bytes, although
        // sector_size was changed to 24, and the error is the sole line logged.
        QCOMPARE(project.read(LAYER), table);
        QCOMPARE(LabLog::lines(), QStringList {QStringLiteral("error: ") + error.arg(project.path(LAYER))});
    }

    void the_report_counts_faces_detail_and_the_area_a_face_covers()
    {
        LabProject project;
        _project(project);
        PlanetLab lab;
        lab.ground = 0;
        LabLog log;
        BenchStage stage(lab);
        const QStringList first = LabLog::of("info");
        QCOMPARE(first.size(), 3);
        QVERIFY2(first[0].startsWith(QStringLiteral("planet_lab: alpha — ")), qPrintable(first[0]));
        // An icosphere starts from 20 triangles and each level splits every one into four, so
        // detail 4 gives 20 × 4⁴ = 5120.
        QCOMPARE(first[1], QStringLiteral("             carved from 5120 faces — detail 4 plus 0 rounds of boundary refinement"));
        // The sphere's area shared among its faces: 4π × 7.5² ≈ 706.86, divided by 5120 ≈ 0.138.
        QCOMPARE(first[2], QStringLiteral("             class small, radius 7.5 — one face covers 0.138 square units of belt"));
        // The first line's total is the sum of its parts.
        const QRegularExpression parts(QStringLiteral("— (\\d+) tris: land (\\d+), sea (\\d+), props (\\d+) \\((\\d+) in (\\d+) uploads\\), shells (\\d+)$"));
        const QRegularExpressionMatch m = parts.match(first[0]);
        QVERIFY2(m.hasMatch(), qPrintable(first[0]));
        // Groups 5 and 6 are the figures inside the props parentheses. They describe the props
        // further and stay out of the sum.
        QCOMPARE(m.captured(1).toInt(), m.captured(2).toInt() + m.captured(3).toInt() + m.captured(4).toInt() + m.captured(7).toInt());
        QVERIFY(m.captured(2).toInt() > 0 && m.captured(7).toInt() > 0);

        // Clearing makes the next report start at index 0 again. The checks below use value(),
        // which gives an empty string when a line is absent, so a lacking report fails the
        // comparison instead of reading past the list.
        LabLog::lines().clear();
        lab.set_knob(QStringLiteral("refine_levels"), 1);
        QVERIFY(LabLog::of("info").value(1).endsWith(QStringLiteral("detail 4 plus 1 round of boundary refinement")));

        // The large class is twice the small one: one icosphere level more, and its radius.
        LabLog::lines().clear();
        // Refinement goes back to 0 before the classes are compared, because its rounds would
        // change the report. The clear after it drops the report of this step.
        lab.set_knob(QStringLiteral("refine_levels"), 0);
        LabLog::lines().clear();
        lab.set_knob(QStringLiteral("size_class"), 1);
        QCOMPARE(lab.planet_radius, 10.0);
        LabLog::lines().clear();
        lab.set_knob(QStringLiteral("size_class"), 2);
        QCOMPARE(lab.planet_radius, 15.0);
        // Detail 5 gives 20 × 4⁵ = 20480 faces. Doubling the radius makes the area four times as
        // large, and so is the face count, which is why the next line again expects 0.138.
        QCOMPARE(LabLog::of("info").value(1), QStringLiteral("             carved from 20480 faces — detail 5 plus 0 rounds of boundary refinement"));
        QCOMPARE(LabLog::of("info").value(2), QStringLiteral("             class large, radius 15.0 — one face covers 0.138 square units of belt"));
    }

    void the_sector_label_measures_the_neighbours_data()
    {
        // The figures fit 20 − 7.5 − mine − shift, with shift = max(0, 20/2 − mine − 1/2). Mine
        // 0.5 shifts by 9 and leaves 3.0; mine 9.5 shifts by 0 and leaves 3.0 as well. While a
        // mine can move, its size cancels out. Mine 12 has no room to shift, which leaves 20 − 7.5
        // − 12 = 0.5.
        QTest::addColumn<double>("mine");
        QTest::addColumn<QString>("to_mine");
        QTest::newRow("a small mine") << 0.5 << "to a mine 3.0 (clearance 1.0)";
        QTest::newRow("the largest mine that still moves") << 9.5 << "to a mine 3.0 (clearance 1.0)";
        QTest::newRow("a mine that cannot move") << 12.0 << "to a mine 0.5 (clearance 1.0)";
    }

    void the_sector_label_measures_the_neighbours()
    {
        QFETCH(double, mine);
        QFETCH(QString, to_mine);
        PlanetLab lab;
        lab.sector_size = 20.0;
        lab.planet_radius = 7.5;
        lab.object_gap = 1.0;
        // The other figures follow from the fields above: 20 − 2 × 7.5 = 5.0 to the next planet,
        // and a diameter of 15 is 75% of the sector's 20.
        QCOMPARE(lab._sector_text(mine), (QStringList {QStringLiteral("sector 20.0 · planet r=7.5"), QStringLiteral("to the next planet 5.0"),
                                                       to_mine, QStringLiteral("the planet takes 75% of the sector")}));
    }

    void the_sheet_takes_its_ranges_from_the_appearance_table()
    {
        OnGround bench(0);
        PlanetLab& lab = bench.lab;
        const QList<BenchKnob> knobs = lab.knobs();
        // A name not found gives a default BenchKnob, so a misspelt knob shows up as wrong values
        // rather than as a lookup error.
        const auto find = [&](const char* name) {
            for (const BenchKnob& k : knobs) {
                if (k.name == QLatin1String(name))
                    return k;
            }
            return BenchKnob {};
        };
        const BenchKnob radius = find("crater_radius_max");
        QCOMPARE(radius.min, 0.0);
        QCOMPARE(radius.max, 50.0);
        QCOMPARE(radius.step, 1.0);
        QCOMPARE(radius.suffix, QStringLiteral("%"));
        const BenchKnob count = find("crater_count");
        QCOMPARE(count.max, 120.0);
        QCOMPARE(count.step, 1.0);
        // A raw knob with a table entry loses its own suffix; one without keeps it.
        QCOMPARE(find("smooth_angle").suffix, QStringLiteral("°"));
        QVERIFY(!find("ocean_fraction").stored);
        QVERIFY(find("ground").stored);
        // Labels and values run in parallel. The values are variant ids and not list positions:
        // the ids skip 2, so the third choice stands for 3. Id 0 is the terrain's own paint.
        QCOMPARE(find("colours").labels, (QStringList {QStringLiteral("0 · своя"), QStringLiteral("1 · alpha 1"), QStringLiteral("3 · dusk")}));
        QCOMPARE(find("colours").values, (QVariantList {0, 1, 3}));
        // The weather pulled: shell radius 1.15 is about 107.69 percent.
        QVERIFY2(std::abs(lab.cloud_scale - 107.6923) < 0.001, qPrintable(QString::number(lab.cloud_scale)));
        QCOMPARE(find("colour_land").kind, BenchKnob::COLOUR);
    }

    void save_terrain_at_defaults_erases_the_section_keys_and_keeps_the_rest()
    {
        OnGround bench(0);
        LabProject& project = bench.project;
        PlanetLab& lab = bench.lab;
        _all_at_defaults(lab);
        // A percent knob whose value came back from a sum a hair off its default (7 percent as
        // 0.07 × 100) is its default, and erased with the others.
        QVERIFY(lab.set_knob(QStringLiteral("relief_ocean"), 0.07 * 100.0));
        // Created after the knobs are set, so the first info line checked below belongs to the
        // save.
        LabLog log;
        lab._save_ground();
        QCOMPARE(project.read(ALPHA), LabProject::fixture(QStringLiteral("alpha_at_defaults.json")));
        QCOMPARE(LabLog::of("info").value(0), QStringLiteral("planet_lab: terrain alpha saved"));
    }

    void a_percent_knob_is_written_as_its_own_short_fraction()
    {
        OnGround bench(0);
        LabProject& project = bench.project;
        PlanetLab& lab = bench.lab;
        // In doubles this product lands a hair above 55. The file must still read 0.55, not a long
        // fraction carrying the rounding error.
        QVERIFY(lab.set_knob(QStringLiteral("ocean_fraction"), 0.55 * 100.0));
        QVERIFY(lab.set_knob(QStringLiteral("sea_color_deep"), QColor(0x12, 0xab, 0x3c)));
        // The working copy changes as soon as the knob is set, before any save. Colours are
        // written with upper-case hex digits, whereas QColor::name() would give lower case.
        QCOMPARE(lab._ground().at("sea").at("color_deep").as_string(), "#12AB3C");
        lab._save_ground();
        const QByteArray saved = project.read(ALPHA);
        QVERIFY2(saved.contains("\t\t\"ocean_fraction\": 0.55,\n"), saved.constData());
        QVERIFY(saved.contains("\"color_deep\": \"#12AB3C\""));
    }

    void add_colours_takes_the_smallest_free_id_and_selects_it()
    {
        OnGround bench(0);
        LabProject& project = bench.project;
        PlanetLab& lab = bench.lab;
        LabLog log;
        lab._add_colours();
        QCOMPARE(project.read(ALPHA), LabProject::fixture(QStringLiteral("alpha_colours_added.json")));
        // Alpha comes with variants 1 and 3 beside its own paint 0, so 2 is the smallest free id.
        // The field holds that id, not a position in the list.
        QCOMPARE(lab.colours, 2);
        QCOMPARE(lab._working_colours(), (std::vector<std::string> {"#204060", "#507030", "#F0F0F0"}));
        QCOMPARE(starting(LabLog::of("info"), QStringLiteral("planet_lab: alpha — colour")),
                 QStringList {QStringLiteral("planet_lab: alpha — colour variant 2 added")});
    }

    void a_short_variant_leaves_the_other_bands_their_own_paint()
    {
        OnGround bench(0);
        PlanetLab& lab = bench.lab;
        lab.set_knob(QStringLiteral("colours"), 1);
        QCOMPARE(lab.knob(QStringLiteral("colour_land")).value<QColor>(), QColor(0x40, 0x50, 0x60));
        // Variant 1 has colours for the first two bands alone, and the knob of the uncovered ice
        // band reads magenta. Setting it lengthens the variant's list to three, and _painted()
        // then carries the new colour into the third band.
        QCOMPARE(lab.knob(QStringLiteral("colour_ice")).value<QColor>(), QColor(Qt::magenta));
        QVERIFY(lab.set_knob(QStringLiteral("colour_ice"), QColor(0x11, 0x22, 0x33)));
        QCOMPARE(lab._working_colours(), (std::vector<std::string> {"#102030", "#405060", "#112233"}));
        QCOMPARE(lab._painted().at("bands").as_array()[2].as_object().at("color").as_string(), "#112233");
    }

    void colour_buttons_with_nothing_to_write_warn_and_write_nothing()
    {
        OnGround bench(0);
        LabProject& project = bench.project;
        PlanetLab& lab = bench.lab;
        LabLog log;
        lab._reset_colours();
        // Set on the field directly, past set_knob, to reach an id that alpha does not have.
        lab.colours = 4;
        lab._save_colours();
        QCOMPARE(LabLog::of("warning"),
                 (QStringList {QStringLiteral("planet_lab: variant 0 **is** the terrain's own paint — there is nothing to reset it to. "
                                              "Pick a variant, or edit the bands and press `Save colours`"),
                               QStringLiteral("planet_lab: alpha has no colour variant 4 to save into")}));
        QCOMPARE(project.read(ALPHA), LabProject::fixture(QStringLiteral("project/planets/alpha.json")));
    }

    void add_terrain_fills_the_gap_in_the_ids_and_selects_it()
    {
        LabProject project;
        _project(project);
        PlanetLab lab;
        BenchStage stage(lab);
        LabLog log;
        lab._add_ground();
        // The fixture grounds have ids 1, 2 and 4. The new one takes id 3 and lands between them,
        // so its position in the list is 2: ground is an index, not an id.
        QCOMPARE(lab.ground, 2);
        QCOMPARE(ProfileRead::integer(lab._ground(), "id", 0), 3);
        QVERIFY(QFile::exists(project.path(QStringLiteral("data/planets/ground_3.json"))));
        QVERIFY(LabLog::of("info").contains(QStringLiteral("planet_lab: ground preset 3 added")));
    }

    void new_seeds_without_a_save_leave_the_file_alone()
    {
        OnGround bench(0);
        LabProject& project = bench.project;
        PlanetLab& lab = bench.lab;
        LabLog log;
        lab._new_seed();
        lab._new_seed();
        // A new seed reaches the working ground and the terrain_seed field together, but the file
        // waits for a save. The seed is checked by range, 1 to 99999, rather than against a fixed
        // number.
        QCOMPARE(project.read(ALPHA), LabProject::fixture(QStringLiteral("project/planets/alpha.json")));
        QCOMPARE(ProfileRead::integer(lab._ground(), "seed", 0), lab.terrain_seed);
        QVERIFY(lab.terrain_seed >= 1 && lab.terrain_seed <= 99999);
        QCOMPARE(starting(LabLog::of("info"), QStringLiteral("planet_lab: seed ")).size(), 2);
    }

    void a_preset_name_that_leaves_its_folder_is_refused()
    {
        LabProject project;
        _project(project);
        project.write(QStringLiteral("data/planets/evil.json"), "{\"id\": 7, \"name\": \"../../escape\", \"seed\": 3}\n");
        // The preset file was added behind the loader's back, so the presets are read again before
        // the bench opens. Id 7 sorts after 1, 2 and 4, which makes it index 3.
        PlanetPresets::reload();
        PlanetLab lab;
        lab.ground = 3;
        BenchStage stage(lab);
        QCOMPARE(ProfileRead::integer(lab._ground(), "id", 0), 7);
        LabLog log;
        lab._save_ground();
        lab._add_colours();
        // One error for each button, so both ways of writing a preset check the name.
        QCOMPARE(LabLog::of("error").size(), 2);
        QVERIFY(LabLog::of("error")[0].startsWith(QStringLiteral("planet_lab: \"../../escape\" is not a file name inside ")));
        // From data/planets the name climbs two folders, so an unchecked write would land in the
        // project's root as escape.json.
        QVERIFY(!QFile::exists(project.path(QStringLiteral("escape.json"))));
        QCOMPARE(project.read(QStringLiteral("data/planets/evil.json")), QByteArray("{\"id\": 7, \"name\": \"../../escape\", \"seed\": 3}\n"));
    }

    void the_presets_in_view_hold_the_choices_within_their_lists()
    {
        LabProject project;
        _project(project);
        PlanetLab lab;
        lab.ground = 7;
        lab.weather = 9;
        BenchStage stage(lab);
        // Past the end is the last ground.
        QCOMPARE(ProfileRead::integer(lab._ground(), "id", 0), 4);
        // A weather choice past the list rolls, and gamma cannot have clouds.
        QVERIFY(lab._weather_preset().empty());
        // On alpha the rolled weather is wisps, and pinning weather 1 next gives the same preset.
        lab.set_knob(QStringLiteral("ground"), 0);
        QCOMPARE(ProfileRead::text(lab._weather_preset(), "name", ""), "wisps");
        lab.set_knob(QStringLiteral("weather"), 1);
        QCOMPARE(ProfileRead::text(lab._weather_preset(), "name", ""), "wisps");
        // Hiding the clouds empties what _weather() returns, even though a preset is pinned.
        lab.set_knob(QStringLiteral("show_clouds"), false);
        QVERIFY(lab._weather().empty());
    }

    void the_water_shader_switch_swaps_the_ocean_material()
    {
        OnGround bench(0);
        PlanetLab& lab = bench.lab;
        QQuick3DObject* ocean = lab._body() ? lab._body()->findChild<QQuick3DObject*>(QStringLiteral("Ocean")) : nullptr;
        // Stops the test here when the body or its ocean is absent, since the lambda below would
        // otherwise work on a null object.
        QVERIFY(ocean);
        // Reads the list afresh on each call, because the switch puts another material in the slot
        // and a kept pointer would go on showing the old one.
        const auto material = [&] { return QQmlListReference(ocean, "materials").at(0); };
        QVERIFY(lab.set_knob(QStringLiteral("reflection_strength"), 2.5));
        QCOMPARE(material()->property("reflection_strength").toDouble(), 2.5);
        QVERIFY(lab.set_knob(QStringLiteral("show_water_shader"), false));
        QCOMPARE(material()->objectName(), QStringLiteral("PlainSea"));
        QVERIFY(lab.set_knob(QStringLiteral("show_water_shader"), true));
        // The strength set before the switch must survive turning the shader off and on again.
        QCOMPARE(material()->property("reflection_strength").toDouble(), 2.5);
    }

    void a_light_slot_holding_a_copy_warns_once_and_still_lights_the_preview()
    {
        OnGround bench(0);
        PlanetLab& lab = bench.lab;
        // A local object declared after the bench, so it is destroyed before it. That is why the
        // last line of the test empties the slot: otherwise the lab would still point to a dead
        // light during teardown.
        BeltLight copy;
        LabLog log;
        QVERIFY(lab.set_knob(QStringLiteral("light"), QVariant::fromValue(static_cast<QObject*>(&copy))));
        // These edits come after the light is in the slot. They must reach the preview's direction
        // and brightness without repeating the warning.
        copy.set_sun_yaw(120.0f);
        copy.set_sun_energy(3.0f);
        QCOMPARE(LabLog::of("warning"), QStringList {QStringLiteral("planet_lab: the light slot holds a copy, not data/belt_light — "
                                                                    "edits will not reach the belt")});
        QCOMPARE(lab._sun_direction(), copy.direction());
        QCOMPARE(bench.stage->root()->findChild<QQuick3DObject*>(QStringLiteral("Sun"))->property("brightness").toFloat(), 3.0f);
        lab.set_knob(QStringLiteral("light"), QVariant::fromValue(static_cast<QObject*>(nullptr)));
    }

    void save_all_on_a_clear_sky_saves_the_rest_and_warns_once_for_the_weather()
    {
        OnGround bench(1); // beta: no clouds possible, no glow pool
        LabProject& project = bench.project;
        PlanetLab& lab = bench.lab;
        LabLog log;
        lab._save_presets();
        // The order is part of the check: terrain, own colours, then the sea. The weather has
        // nothing to save and adds a warning, but it does not stop the other saves.
        QCOMPARE(starting(LabLog::of("info"), QStringLiteral("planet_lab: ")).filter(QStringLiteral("saved")),
                 (QStringList {QStringLiteral("planet_lab: terrain beta saved"), QStringLiteral("planet_lab: beta — own colours saved"),
                               QStringLiteral("planet_lab: sea still saved")}));
        QCOMPARE(LabLog::of("warning").size(), 1);
        QVERIFY(project.read(QStringLiteral("data/planets/beta.json")).contains("\"bands\": ["));
    }

    void add_weather_wires_the_new_preset_into_the_ground_and_pins_it()
    {
        OnGround bench(0);
        LabProject& project = bench.project;
        PlanetLab& lab = bench.lab;
        LabLog log;
        lab._add_weather();
        // The new preset is selected at once, and its id is also appended to alpha's
        // clouds_presets after the 1 already there. The ground file is therefore written along
        // with the weather preset.
        QCOMPARE(lab.weather, 2);
        QCOMPARE(ProfileRead::integer(lab._weather_preset(), "id", 0), 2);
        QVERIFY(project.read(ALPHA).contains("\"clouds_presets\": [\n\t\t1,\n\t\t2\n\t]"));
        QVERIFY(LabLog::of("info").contains(QStringLiteral("planet_lab: weather 2 added to clouds_presets of alpha")));
        QVERIFY(LabLog::of("info").contains(QStringLiteral("planet_lab: weather preset 2 added")));
    }

    void reset_terrain_keeps_the_identity_and_drops_the_rest()
    {
        OnGround bench(0);
        LabProject& project = bench.project;
        PlanetLab& lab = bench.lab;
        LabLog log;
        lab._reset_ground();
        QVERIFY(LabLog::of("info").contains(QStringLiteral("planet_lab: ground preset 1 reset to defaults")));
        const QByteArray reset = project.read(ALPHA);
        // The seed and the colour variants count as identity and stay, while the Cyrillic name is
        // dropped with the remaining keys.
        QVERIFY(reset.contains("\"seed\": 11") && reset.contains("\"palettes\"") && !reset.contains("Альфа"));
        // The knobs are pulled again from the reset preset.
        QCOMPARE(lab.knob(QStringLiteral("terraces")).toInt(), 10);
    }

    void save_weather_on_a_clear_sky_warns()
    {
        OnGround bench(1); // beta: no clouds possible
        PlanetLab& lab = bench.lab;
        QVERIFY(lab._weather_preset().empty());
        LabLog log;
        lab._save_weather();
        // Beta cannot have clouds and no weather is pinned, so there is no preset to write to. The
        // message names the way out, which is to pin one.
        QCOMPARE(LabLog::of("warning"),
                 QStringList {QStringLiteral("planet_lab: nothing to save — beta rolls a clear sky. Pin a preset in `weather` to edit one on this rock anyway")});
    }
};

// The tests build Qt Quick scenes and need a running GUI application, which this macro creates
// before it runs the slots. The class lives in a .cpp file, so the moc file included below must
// keep this file's name.
QTEST_MAIN(TestPlanetLab)
#include "test_planet_lab.moc"
