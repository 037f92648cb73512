#include "core/json_printer.h"
#include "planetgen/log_capture.h"
#include "planetgen/planet_builder.h"
#include "planetgen/planet_presets.h"
#include "planetgen/planet_profile.h"
#include "planetgen/preset_file.h"
#include "planetgen/profile_read.h"

#include <QtTest>

#include <set>

namespace bj = boost::json;

// The presets the client ships with: they load cleanly, cover what the game asks for, build into
// sound bodies, and are kept in the printer's own form, so a lab's save changes only what changed.
class TestPlanetData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shipped_presets_load_without_complaint();
    void shipped_files_are_in_printed_form();
    void every_ground_look_builds();
};

void TestPlanetData::initTestCase()
{
    PlanetPresets::set_data_dir(QStringLiteral(QUIVERN_TEST_DATA_DIR));
}

void TestPlanetData::shipped_presets_load_without_complaint()
{
    LogCapture log;
    PlanetPresets::reload();
    const std::vector<int> grounds = PlanetPresets::planet_ids();
    log.release();
    QCOMPARE(LogCapture::lines(), QStringList {});

    std::set<std::string> types;
    for (const int id : grounds) {
        const PresetDoc ground = PlanetPresets::planet(id);
        types.insert(ProfileRead::text(*ground, "type", ""));
        QVERIFY(!ProfileRead::text(*ground, "display_name", "").empty());
        for (const auto& glow : ProfileRead::list(*ground, "halo_presets"))
            QVERIFY(!PlanetPresets::atmosphere(ProfileRead::whole(glow, 0))->empty());
        for (const auto& weather : ProfileRead::list(*ground, "clouds_presets"))
            QVERIFY(PlanetPresets::weather_fits(id, ProfileRead::whole(weather, 0)) || !ProfileRead::flag(*ground, "possible_clouds", false));
    }
    QCOMPARE(types, (std::set<std::string> {"C", "M", "S"}));
    QVERIFY(grounds.size() >= 9);
    for (const int res : {PlanetPresets::NO_RES, 0, 1, 2})
        QVERIFY2(!PlanetPresets::asteroid_for_res(res)->empty(), qPrintable(QString::number(res)));
    QVERIFY(PlanetPresets::atmosphere_ids().size() >= 3);
    QVERIFY(PlanetPresets::cloud_ids().size() >= 3);
    QVERIFY(!PlanetPresets::water(1)->empty());
}

void TestPlanetData::shipped_files_are_in_printed_form()
{
    for (const std::string_view family : PlanetPresets::FAMILIES) {
        const QString dir = PlanetPresets::dir_of(family);
        for (const QString& file : QDir(dir).entryList({QStringLiteral("*.json")}, QDir::Files)) {
            const QString path = QDir(dir).filePath(file);
            bj::object preset;
            QCOMPARE(PresetFile::read_object(path, preset), PresetFile::READ);
            QFile raw(path);
            QVERIFY(raw.open(QIODevice::ReadOnly));
            QCOMPARE(QByteArray::fromStdString(JsonPrinter::print(preset)), raw.readAll());
            // Files are named after their preset.
            QCOMPARE(QString::fromStdString(ProfileRead::text(preset, "name", "")) + QStringLiteral(".json"), file);
        }
    }
}

void TestPlanetData::every_ground_look_builds()
{
    for (const int id : PlanetPresets::planet_ids()) {
        bj::object near = PlanetProfile::at_size(*PlanetPresets::planet(id), 1.0);
        near["mesher"] = "coast";
        near["shape"].as_object()["refine_levels"] = 2;
        const PlanetBuilder body = PlanetBuilder::build(near, 1000 + id);
        QVERIFY(body.surface && body.surface->triangle_count() > 1000);
        const bool wet = ProfileRead::real(ProfileRead::section(near, "shape"), "ocean_fraction", 0.0) > 0.0;
        QCOMPARE(body.ocean.has_value(), wet);
        // Some colour variety on every world: at least four bands show.
        std::set<std::int32_t> shown(body.face_bands.begin(), body.face_bands.end());
        QVERIFY2(shown.size() >= 4, qPrintable(QString::number(id)));
    }
    for (const int id : PlanetPresets::asteroid_ids()) {
        const PlanetBuilder rock = PlanetBuilder::build(*PlanetPresets::asteroid(id), 5);
        QVERIFY(rock.surface && !rock.ocean);
    }
}

QTEST_GUILESS_MAIN(TestPlanetData)
#include "test_planet_data.moc"
