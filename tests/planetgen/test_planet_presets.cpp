#include "planetgen/log_capture.h"
#include "planetgen/planet_presets.h"
#include "planetgen/profile_read.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QtTest>

#include <type_traits>

namespace bj = boost::json;

static_assert(std::is_const_v<PresetDoc::element_type>, "the catalogue hands out read-only documents");

namespace {
QByteArray flat(const bj::object& defaults, int id, const char* name, std::initializer_list<const char*> drop = {})
{
    bj::object preset = defaults;
    for (const char* key : drop)
        preset.stable_erase(key);
    if (id >= 0)
        preset["id"] = id;
    preset["name"] = name;
    return QByteArray::fromStdString(bj::serialize(preset));
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
}

class TestPlanetPresets : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bad_files_cost_only_themselves();
    void lookups_and_ids();
    void hash_picks();
    void small_lookups();
    void documents_are_read_only_and_outlive_reloads();
    void sparse_rewrites_are_byte_exact();
    void whole_writes_create_and_reset();
    void refused_writes();
    void create_never_replaces_another_file_data();
    void create_never_replaces_another_file();
    void create_steps_past_a_link_that_leads_nowhere();
    void flat_presets_keep_their_own_file_data();
    void flat_presets_keep_their_own_file();

private:
    void put(const QString& relative, const QByteArray& text);
    QString path(const QString& relative) const { return QDir(_dir->path()).filePath(relative); }

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<LogCapture> _log;
};

void TestPlanetPresets::put(const QString& relative, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile file(path(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void TestPlanetPresets::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    put("planets/a.json", R"({"id": 3, "name": "a", "type": "M", "possible_clouds": true, "clouds_presets": [1, 2, 99],
                              "halo_presets": [1, 2, 4], "shape": {"ocean_fraction": 0.4}, "sea": {"color_deep": "#000000"}})");
    put("planets/b.json", R"({"id": 3, "name": "b"})");
    put("planets/c.json", R"({"name": "c"})");
    put("planets/d.json", R"({"id": 5, "name": "d", "mesher": "voxel"})");
    put("planets/e.json", R"([1, 2])");
    put("planets/f.json", R"({"id": 2.8, "name": "f", "possible_clouds": false, "clouds_presets": [1],
                              "palettes": [{"id": 1.9, "name": "dusk", "colors": ["#111111", "#222222"]}]})");
    put("planets/trim.json", R"({"id": 7, "name": "trim", "mesher": "coast", "shape": {"terraces": 4}, "sea": {"steps": 3.7}})");
    put("asteroids/r1.json", R"({"id": 1, "name": "r1", "res": 0})");
    put("asteroids/r2.json", R"({"id": 2, "name": "r2", "res": -1})");
    put("asteroids/r3.json", R"({"id": 4, "name": "r3", "res": -1})");
    put("asteroids/nores.json", R"({"id": 3, "name": "rockless"})");
    const bj::object& glow = PlanetPresets::atmosphere_defaults();
    put("atmospheres/g1.json", flat(glow, 1, "g1"));
    put("atmospheres/g2.json", flat(glow, 2, "g2"));
    put("atmospheres/g4.json", flat(glow, 4, "g4"));
    put("atmospheres/half.json", flat(glow, 5, "half", {"sun_boost", "strength"}));
    put("atmospheres/nid.json", flat(glow, -1, "nid"));
    put("atmospheres/twin.json", flat(glow, 1, "twin"));
    const bj::object& cloud = PlanetPresets::cloud_defaults();
    put("clouds/calm.json", flat(cloud, 0, "calm"));
    put("clouds/rain.json", flat(cloud, 2, "rain"));
    put("clouds/storm.json", flat(cloud, 1, "storm"));
    put("clouds/storm2.json", flat(cloud, 1, "storm2"));
    const bj::object& water = PlanetPresets::water_defaults();
    put("waters/w1.json", flat(water, 1, "w1"));
    put("waters/w1b.json", flat(water, 1, "w1b"));
    PlanetPresets::set_data_dir(_dir->path());
    _log = std::make_unique<LogCapture>();
}

void TestPlanetPresets::cleanup()
{
    _log.reset();
    PlanetPresets::set_data_dir(QString());
    _dir.reset();
}

void TestPlanetPresets::bad_files_cost_only_themselves()
{
    QCOMPARE(PlanetPresets::planet_ids(), (std::vector<int> {2, 3, 7}));
    const QStringList expected {
        QStringLiteral("planetgen: ground id 3 used twice, second is b"),
        QStringLiteral("planetgen: ground preset c has no id"),
        QStringLiteral("planetgen: ground preset d asks for mesher voxel, which does not exist"),
        QStringLiteral("planetgen: %1 is not a JSON object").arg(path("planets/e.json")),
        QStringLiteral("planetgen: asteroid preset rockless does not say which resource it is for"),
        QStringLiteral("planetgen: %1 is missing strength, sun_boost").arg(path("atmospheres/half.json")),
        QStringLiteral("planetgen: glow id 1 used twice"),
        QStringLiteral("planetgen: calm claims id 0, which means a clear sky"),
        QStringLiteral("planetgen: weather id 1 used twice"),
        QStringLiteral("planetgen: sea id 1 used twice"),
    };
    QCOMPARE(LogCapture::lines(), expected);
    // The first of two files with one id stays; the second lookup does not read again.
    QCOMPARE(ProfileRead::text(*PlanetPresets::planet(3), "name", ""), std::string("a"));
    PlanetPresets::planet(3);
    QCOMPARE(LogCapture::lines().size(), expected.size());
}

void TestPlanetPresets::lookups_and_ids()
{
    QCOMPARE(PlanetPresets::asteroid_ids(), (std::vector<int> {1, 2, 4}));
    QCOMPARE(PlanetPresets::atmosphere_ids(), (std::vector<int> {0, 1, 2, 4}));
    QCOMPARE(PlanetPresets::cloud_ids(), (std::vector<int> {1, 2}));
    QCOMPARE(PlanetPresets::water_ids(), (std::vector<int> {1}));
    QCOMPARE(PlanetPresets::ids_of("sea"), PlanetPresets::water_ids());
    QVERIFY(PlanetPresets::ids_of("moon").empty());
    QVERIFY(PlanetPresets::of("moon", 1)->empty());
    QVERIFY(PlanetPresets::dir_of("moon").isEmpty());
    QCOMPARE(PlanetPresets::dir_of("weather"), path("clouds"));
    QVERIFY(PlanetPresets::clouds(0)->empty());
    QCOMPARE(ProfileRead::text(*PlanetPresets::atmosphere(0), "name", ""), std::string("nid"));

    // Ground presets are full profiles with their integers pinned.
    const PresetDoc f = PlanetPresets::of("ground", 2);
    QVERIFY(f->at("id").is_int64());
    QCOMPARE(ProfileRead::section(*f, "shape").at("terraces").as_int64(), std::int64_t {10});
    const PresetDoc trim = PlanetPresets::planet(7);
    QVERIFY(ProfileRead::section(*trim, "sea").at("steps") == bj::value(3));

    // The rock look per resource: the lowest id wins, misses stay misses.
    QCOMPARE(ProfileRead::text(*PlanetPresets::asteroid_for_res(-1), "name", ""), std::string("r2"));
    QCOMPARE(ProfileRead::text(*PlanetPresets::asteroid_for_res(0), "name", ""), std::string("r1"));
    QVERIFY(PlanetPresets::asteroid_for_res(2)->empty());
    QVERIFY(PlanetPresets::asteroid_for_res(2)->empty());
    QVERIFY(PlanetPresets::template_of("moon").empty());
    QCOMPARE(PlanetPresets::template_of("asteroid").at("craters").as_object().at("count").as_int64(), std::int64_t {14});
}

void TestPlanetPresets::hash_picks()
{
    QCOMPARE(PlanetPresets::look_hash(1, 17) % 3, std::uint64_t {0});
    QCOMPARE(PlanetPresets::look_hash(2, 17) % 3, std::uint64_t {1});
    QCOMPARE(PlanetPresets::look_hash(3, 17) % 3, std::uint64_t {2});
    QCOMPARE(PlanetPresets::look_hash(-1, 17) % 3, std::uint64_t {2});
    // The most negative wrapped value has the magnitude 2^63, not undefined behaviour.
    QCOMPARE(PlanetPresets::look_hash(0, std::numeric_limits<std::int64_t>::min()), std::uint64_t {1} << 63);
    QCOMPARE(PlanetPresets::look_hash(0, -5), std::uint64_t {5});
    QCOMPARE(PlanetPresets::look_hash(std::numeric_limits<std::int64_t>::max(), 101),
             static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) * PlanetPresets::KNUTH + 101u);

    const PresetDoc a = PlanetPresets::planet(3);
    const auto glow = [&](std::int64_t planet) { return ProfileRead::text(*PlanetPresets::roll_atmosphere(*a, planet), "name", ""); };
    QCOMPARE(glow(1), std::string("g1"));
    QCOMPARE(glow(2), std::string("g2"));
    QCOMPARE(glow(3), std::string("g4"));
    QCOMPARE(glow(-1), std::string("g4"));
    const auto weather = [&](std::int64_t planet) { return ProfileRead::text(*PlanetPresets::roll_clouds(*a, planet), "name", ""); };
    QCOMPARE(weather(1), std::string("storm"));
    QCOMPARE(weather(2), std::string("rain"));
    QCOMPARE(weather(3), std::string(""));
    // Clouds are off for a ground without possible clouds; an empty pool picks id 0.
    QVERIFY(PlanetPresets::roll_clouds(*PlanetPresets::planet(2), 1)->empty());
    QCOMPARE(ProfileRead::text(*PlanetPresets::roll_atmosphere(*PlanetPresets::planet(2), 1), "name", ""), std::string("nid"));
}

void TestPlanetPresets::small_lookups()
{
    QVERIFY(PlanetPresets::weather_fits(2, 0));
    QVERIFY(PlanetPresets::weather_fits(3, 1));
    QVERIFY(!PlanetPresets::weather_fits(2, 1));
    QVERIFY(!PlanetPresets::weather_fits(3, 9));
    QVERIFY(!PlanetPresets::weather_fits(99, 1));
    QCOMPARE(PlanetPresets::halo_scale(bj::object {{"shell_radius", 0.5}}), 1.001);
    QCOMPARE(PlanetPresets::halo_scale(bj::object {{"shell_radius", 0.5}}, 2.0), 2.0);
    QCOMPARE(PlanetPresets::halo_scale(bj::object {}), 1.45);
    QVERIFY(PlanetPresets::palette_colors(2, 0).empty());
    QCOMPARE(PlanetPresets::palette_colors(2, 1), (std::vector<std::string> {"#111111", "#222222"}));
    QVERIFY(PlanetPresets::palette_colors(2, 2).empty());
    QCOMPARE(PlanetPresets::palettes(2).size(), std::size_t {1});
    QVERIFY(PlanetPresets::palettes(99).empty());
    QCOMPARE(ProfileRead::integer(*PlanetPresets::planet_named("trim"), "id", 0), 7);
    QVERIFY(PlanetPresets::planet_named("nowhere")->empty());
    const Rgba unknown = PlanetPresets::map_color(99);
    QVERIFY(unknown.r == 0.0f && unknown.a == 0.0f);
    QCOMPARE(PlanetPresets::map_colors().size(), std::size_t {3});
    QVERIFY(PlanetPresets::map_color(7).a == 1.0f);
    QCOMPARE(PlanetPresets::next_id("asteroid"), 3);
    QCOMPARE(PlanetPresets::next_id("ground"), 1);
    QCOMPARE(PlanetPresets::next_id("weather"), 3);
}

void TestPlanetPresets::documents_are_read_only_and_outlive_reloads()
{
    const PresetDoc before = PlanetPresets::planet(3);
    PlanetPresets::reload();
    put("planets/a.json", R"({"id": 3, "name": "renamed"})");
    const PresetDoc after = PlanetPresets::planet(3);
    QCOMPARE(ProfileRead::text(*before, "name", ""), std::string("a"));
    QCOMPARE(ProfileRead::text(*after, "name", ""), std::string("renamed"));
    // A caller's copy can change; the catalogue's cannot.
    bj::object copy = *after;
    copy["name"] = "mine";
    QCOMPARE(ProfileRead::text(*PlanetPresets::planet(3), "name", ""), std::string("renamed"));
}

void TestPlanetPresets::sparse_rewrites_are_byte_exact()
{
    PlanetPresets::planet_ids();
    QVERIFY(PlanetPresets::save_planet("trim", bj::object {{"mesher", nullptr}}, bj::object {{"shape", bj::object {{"terraces", nullptr}}}}));
    QCOMPARE(read(path("planets/trim.json")), QByteArray("{\n\t\"id\": 7,\n\t\"name\": \"trim\",\n\t\"sea\": {\n\t\t\"steps\": 3\n\t}\n}\n"));
    // The catalogue reads the folder again after a save.
    QCOMPARE(ProfileRead::text(*PlanetPresets::planet(7), "mesher", ""), std::string("simple"));

    QVERIFY(PlanetPresets::save_planet("trim", bj::object {{"display_name", "Дюны"}},
                                       bj::object {{"caps", bj::object {{"start", 0.75}, {"band", "ice"}}}, {"sea", bj::object {{"steps", nullptr}}}}));
    QCOMPARE(read(path("planets/trim.json")),
             QByteArray("{\n\t\"id\": 7,\n\t\"name\": \"trim\",\n\t\"display_name\": \"Дюны\",\n"
                        "\t\"caps\": {\n\t\t\"start\": 0.75,\n\t\t\"band\": \"ice\"\n\t}\n}\n"));

    // A hand-named file is rewritten in place, under its own name.
    put("planets/ice+fire.json", R"({"id": 11, "name": "ice+fire"})");
    QVERIFY(PlanetPresets::save_planet("ice+fire", bj::object {{"seed", 4}}, bj::object {}));
    QCOMPARE(read(path("planets/ice+fire.json")), QByteArray("{\n\t\"id\": 11,\n\t\"name\": \"ice+fire\",\n\t\"seed\": 4\n}\n"));
    QCOMPARE(ProfileRead::integer(*PlanetPresets::planet(11), "seed", 0), 4);
    // A reset rewrites that same file.
    QVERIFY(PlanetPresets::reset("ground", 11));
    QVERIFY(read(path("planets/ice+fire.json")).contains("\"display_name\": \"Новый мир\""));
    QVERIFY(!QFile::exists(path("planets/ice_fire.json")));

    QVERIFY(PlanetPresets::save_palettes("f", bj::array {}));
    QVERIFY(!read(path("planets/f.json")).contains("palettes"));
    QVERIFY(PlanetPresets::palettes(2).empty());
    QVERIFY(PlanetPresets::save_asteroid("r1", bj::object {{"seed", 12}}, bj::object {}));
    QCOMPARE(read(path("asteroids/r1.json")), QByteArray("{\n\t\"id\": 1,\n\t\"name\": \"r1\",\n\t\"res\": 0,\n\t\"seed\": 12\n}\n"));
}

void TestPlanetPresets::whole_writes_create_and_reset()
{
    bj::object aurora = PlanetPresets::atmosphere_defaults();
    aurora["id"] = 6;
    aurora["name"] = "aurora";
    QVERIFY(PlanetPresets::save_atmosphere(aurora));
    QCOMPARE(read(path("atmospheres/aurora.json")),
             QByteArray("{\n\t\"glow_inner\": \"#9ED1FF\",\n\t\"glow_outer\": \"#294D9E\",\n\t\"gradient_power\": 3.2,\n"
                        "\t\"strength\": 0.45,\n\t\"sun_boost\": 0.35,\n\t\"shell_radius\": 1.45,\n\t\"id\": 6,\n\t\"name\": \"aurora\"\n}\n"));
    QCOMPARE(ProfileRead::text(*PlanetPresets::atmosphere(6), "name", ""), std::string("aurora"));

    QCOMPARE(PlanetPresets::create("weather"), 3);
    const QByteArray weather = read(path("clouds/weather_3.json"));
    QVERIFY(weather.startsWith("{\n\t\"shell_radius\": 1.15,\n\t\"coverage\": 0.42,"));
    QVERIFY(weather.endsWith("\t\"spin_seconds\": 470.0,\n\t\"id\": 3,\n\t\"name\": \"weather_3\"\n}\n"));
    QCOMPARE(PlanetPresets::cloud_ids(), (std::vector<int> {1, 2, 3}));

    QCOMPARE(PlanetPresets::create("ground"), 1);
    QCOMPARE(read(path("planets/ground_1.json")),
             QByteArray("{\n\t\"display_name\": \"Новый мир\",\n\t\"type\": \"S\",\n\t\"possible_clouds\": false,\n"
                        "\t\"clouds_presets\": [],\n\t\"halo_presets\": [\n\t\t0\n\t],\n\t\"seed\": 1,\n\t\"id\": 1,\n\t\"name\": \"ground_1\"\n}\n"));

    QVERIFY(PlanetPresets::reset("ground", 3));
    QCOMPARE(read(path("planets/a.json")),
             QByteArray("{\n\t\"display_name\": \"Новый мир\",\n\t\"type\": \"M\",\n\t\"possible_clouds\": true,\n"
                        "\t\"clouds_presets\": [\n\t\t1,\n\t\t2,\n\t\t99\n\t],\n\t\"halo_presets\": [\n\t\t1,\n\t\t2,\n\t\t4\n\t],\n"
                        "\t\"seed\": 1,\n\t\"id\": 3,\n\t\"name\": \"a\",\n\t\"shape\": {\n\t\t\"ocean_fraction\": 0.4\n\t},\n"
                        "\t\"sea\": {\n\t\t\"color_deep\": \"#000000\"\n\t}\n}\n"));

    // An asteroid reset keeps its template's own sections around the kept keys.
    QVERIFY(PlanetPresets::reset("asteroid", 4));
    const bj::object rock = bj::parse(read(path("asteroids/r3.json")).toStdString()).as_object();
    QCOMPARE(rock.at("res").as_int64(), std::int64_t {-1});
    QCOMPARE(rock.at("shape").as_object().at("relief_land").as_double(), 0.34);

    // A file read and written back unchanged keeps its bytes.
    const QByteArray before = read(path("planets/ground_1.json"));
    QVERIFY(PlanetPresets::save_planet("ground_1", bj::object {}, bj::object {}));
    QCOMPARE(read(path("planets/ground_1.json")), before);
}

void TestPlanetPresets::refused_writes()
{
    QCOMPARE(PlanetPresets::create("moon"), 0);
    QVERIFY(!PlanetPresets::reset("moon", 1));
    QVERIFY(!PlanetPresets::reset("ground", 99));
    QVERIFY(!PlanetPresets::save_planet("ghost", bj::object {{"seed", 2}}, bj::object {}));
    QVERIFY(!PlanetPresets::save_water(bj::object {{"id", 5}}));
    QDir().mkpath(path("atmospheres/blocked.json"));
    QVERIFY(!PlanetPresets::save_atmosphere(bj::object {{"id", 8}, {"name", "blocked"}}));
    LogCapture::lines().clear();

    // A name that tries to leave its folder is written inside it under a safe name.
    bj::object escaping = PlanetPresets::atmosphere_defaults();
    escaping["id"] = 9;
    escaping["name"] = "../../escape";
    QVERIFY(PlanetPresets::save_atmosphere(escaping));
    QVERIFY(QFile::exists(path("atmospheres/_.._escape.json")));
    QVERIFY(!QFile::exists(path("escape.json")));
    QVERIFY(!QFile::exists(QDir(_dir->path()).filePath("../escape.json")));

    _log->release();
    QTest::ignoreMessage(QtWarningMsg, "planetgen: unknown preset family moon");
    PlanetPresets::create("moon");
    QTest::ignoreMessage(QtWarningMsg, "planetgen: no ground preset with id 99");
    PlanetPresets::reset("ground", 99);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("planetgen: cannot read %1").arg(path("planets/ghost.json"))));
    PlanetPresets::save_planet("ghost", bj::object {}, bj::object {});
    QTest::ignoreMessage(QtWarningMsg, "planetgen: a preset with no name cannot be saved");
    PlanetPresets::save_clouds(bj::object {{"name", ""}});
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^planetgen: cannot write %1 \\(.+\\)$").arg(QRegularExpression::escape(path("atmospheres/blocked.json")))));
    PlanetPresets::save_atmosphere(bj::object {{"id", 8}, {"name", "blocked"}});
    // Nothing refused reached the catalogue.
    QCOMPARE(PlanetPresets::atmosphere_ids(), (std::vector<int> {0, 1, 2, 4, 9}));
}

void TestPlanetPresets::create_never_replaces_another_file_data()
{
    QTest::addColumn<QByteArray>("family");
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("id");
    const bj::object& glow = PlanetPresets::atmosphere_defaults();
    const bj::object& water = PlanetPresets::water_defaults();
    // The file under the name the next id would get holds: a preset that repeats a used id, a
    // broken file, a stored preset of another id.
    QTest::newRow("ground, repeated id") << QByteArray("ground") << "planets/ground_1.json" << QByteArray(R"({"id": 3, "name": "a2"})") << 1;
    QTest::newRow("asteroid, broken") << QByteArray("asteroid") << "asteroids/asteroid_3.json" << QByteArray("[") << 3;
    QTest::newRow("glow, other preset") << QByteArray("glow") << "atmospheres/glow_3.json" << flat(glow, 8, "eight") << 3;
    QTest::newRow("weather, broken") << QByteArray("weather") << "clouds/weather_3.json" << QByteArray("{") << 3;
    QTest::newRow("sea, other preset") << QByteArray("sea") << "waters/sea_2.json" << flat(water, 5, "five") << 2;
}

void TestPlanetPresets::create_never_replaces_another_file()
{
    QFETCH(QByteArray, family);
    QFETCH(QString, blocker);
    QFETCH(QByteArray, text);
    QFETCH(int, id);
    put(blocker, text);
    const std::vector<int> before = PlanetPresets::ids_of(family.toStdString());

    QCOMPARE(PlanetPresets::create(family.toStdString()), id);
    QCOMPARE(read(path(blocker)), text);
    const QString moved = QStringLiteral("%1_%2_2").arg(QString::fromLatin1(family)).arg(id);
    const QString file = QFileInfo(path(blocker)).dir().filePath(moved + QStringLiteral(".json"));
    QVERIFY2(QFile::exists(file), qPrintable(file));
    // The new preset carries the name of its file, and what was stored before stays.
    QCOMPARE(ProfileRead::text(*PlanetPresets::of(family.toStdString(), id), "name", ""), moved.toStdString());
    std::vector<int> after = PlanetPresets::ids_of(family.toStdString());
    after.erase(std::find(after.begin(), after.end(), id));
    QCOMPARE(after, before);
}

void TestPlanetPresets::create_steps_past_a_link_that_leads_nowhere()
{
    // A link under the next name whose target is gone: the new preset takes the next free name
    // and nothing is written where the link points.
    const int id = PlanetPresets::next_id("glow");
    const QString link = path(QStringLiteral("atmospheres/glow_%1.json").arg(id));
    const QString target = path(QStringLiteral("gone/glow.json"));
    QVERIFY(QFile::link(target, link));
    QVERIFY(!QFileInfo::exists(link));

    QCOMPARE(PlanetPresets::create("glow"), id);
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(target));
    const QString moved = QStringLiteral("glow_%1_2").arg(id);
    QVERIFY(QFile::exists(path(QStringLiteral("atmospheres/%1.json").arg(moved))));
    QCOMPARE(ProfileRead::text(*PlanetPresets::atmosphere(id), "name", ""), moved.toStdString());

    // A saved preset under a name the dangling link holds is refused, not written through it.
    bj::object named = PlanetPresets::atmosphere_defaults();
    named["id"] = id + 40;
    named["name"] = QStringLiteral("glow_%1").arg(id).toStdString();
    LogCapture::lines().clear();
    QVERIFY(!PlanetPresets::save_atmosphere(named));
    QCOMPARE(LogCapture::lines(), QStringList { QStringLiteral("planetgen: cannot write %1 (already there and not this preset's file)").arg(link) });
    QVERIFY(!QFileInfo::exists(target));
}

void TestPlanetPresets::flat_presets_keep_their_own_file_data()
{
    QTest::addColumn<QByteArray>("family");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("taken");
    QTest::newRow("glow") << QByteArray("glow") << "atmospheres" << QByteArray("strength") << "g1";
    QTest::newRow("weather") << QByteArray("weather") << "clouds" << QByteArray("coverage") << "rain";
    QTest::newRow("sea") << QByteArray("sea") << "waters" << QByteArray("rim_power") << "w1";
}

void TestPlanetPresets::flat_presets_keep_their_own_file()
{
    QFETCH(QByteArray, family);
    QFETCH(QString, folder);
    QFETCH(QByteArray, key);
    QFETCH(QString, taken);
    const std::string fam = family.toStdString();
    const auto save = [&fam](const bj::object& preset) {
        return fam == "glow" ? PlanetPresets::save_atmosphere(preset)
            : fam == "weather" ? PlanetPresets::save_clouds(preset)
                               : PlanetPresets::save_water(preset);
    };
    const bj::object defaults = PlanetPresets::template_of(fam);
    // A hand-named file whose name the safe-name rule would change, and files whose ending is
    // not ".json" exactly.
    const QString own = folder + QStringLiteral("/Hand made+.json");
    put(own, flat(defaults, 30, "Hand made+"));
    put(folder + QStringLiteral("/UPPER.JSON"), flat(defaults, 31, "UPPER"));
    put(QStringLiteral("planets/UPPER.JSON"), R"({"id": 32, "name": "UPPER"})");
    const int files = QDir(path(folder)).entryList(QDir::Files).size();
    const std::vector<int> ids = PlanetPresets::ids_of(fam);
    QVERIFY(std::find(ids.begin(), ids.end(), 30) != ids.end());
    QVERIFY(std::find(ids.begin(), ids.end(), 31) == ids.end());
    const std::vector<int> grounds = PlanetPresets::planet_ids();
    QVERIFY(std::find(grounds.begin(), grounds.end(), 32) == grounds.end());
    QVERIFY(!LogCapture::lines().join('\n').contains(QStringLiteral("UPPER")));

    const auto value_in_file = [&] { return bj::parse(read(path(own)).toStdString()).as_object().at(key.toStdString()).to_number<double>(); };
    bj::object edited = *PlanetPresets::of(fam, 30);
    edited[key.toStdString()] = 0.77;
    QVERIFY(save(edited));
    QCOMPARE(value_in_file(), 0.77);
    QCOMPARE(ProfileRead::real(*PlanetPresets::of(fam, 30), key.toStdString(), 0.0), 0.77);
    QVERIFY(PlanetPresets::reset(fam, 30));
    const double authored = ProfileRead::real(defaults, key.toStdString(), -1.0);
    QCOMPARE(value_in_file(), authored);
    QCOMPARE(ProfileRead::real(*PlanetPresets::of(fam, 30), key.toStdString(), 0.0), authored);
    QCOMPARE(QDir(path(folder)).entryList(QDir::Files).size(), files);

    // A preset the catalogue does not hold is not written over a stored preset's file.
    const QString taken_file = folder + QLatin1Char('/') + taken + QStringLiteral(".json");
    const QByteArray held = read(path(taken_file));
    bj::object stranger = defaults;
    stranger["id"] = 40;
    stranger["name"] = taken.toStdString();
    QVERIFY(!save(stranger));
    QCOMPARE(read(path(taken_file)), held);
    QVERIFY(PlanetPresets::of(fam, 40)->empty());
}

QTEST_GUILESS_MAIN(TestPlanetPresets)
#include "test_planet_presets.moc"
