/*
 * Checks how planet profiles are merged, loaded from a folder, scaled to another body size and
 * reduced to one map colour. The slots share no state: each builds its JSON documents from
 * literals or from a fresh copy of the defaults, calls PlanetProfile, and reads the result back
 * directly or through ProfileRead. The expected numbers depend on the values of the built-in
 * defaults, so changing those defaults means changing numbers here too. Where a call should warn,
 * the expected message is registered before the call, because QtTest matches only messages that
 * come afterwards and fails the test if one never arrives.
 */
#include "planetgen/planet_profile.h"
#include "planetgen/profile_read.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QtTest>

#include <cmath>
#include <limits>

namespace bj = boost::json;

namespace {
// NAN is passed as the fallback so that a missing section or key cannot match an expected number
// by accident, as a fallback of 0 might.
double at(const bj::object& p, const char* section, const char* key)
{
    return ProfileRead::real(ProfileRead::section(p, section), key, NAN);
}

// Colours are compared with a tolerance because the expected values are built from rounded float
// sums. Alpha counts too, and a NaN channel makes the result false.
bool near(const Rgba& a, const Rgba& b)
{
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f && std::abs(a.a - b.a) < 1e-6f;
}

// The file is closed when it goes out of scope, so its text is on disk before the caller loads it.
// A failed QVERIFY returns only from this helper; the calling test runs on, though it is already
// marked as failed.
void write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}
}

class TestPlanetProfile : public QObject {
    Q_OBJECT

private slots:
    void merge_keeps_order_and_replaces_lists();
    void load_profile_and_available();
    void at_size_scales_features();
    void added_levels();
    void map_color_blends_bands_sea_and_caps();
    void colours_and_bands();
};

void TestPlanetProfile::merge_keeps_order_and_replaces_lists()
{
    const bj::object base = bj::parse(R"({"a": 1, "s": {"x": 1, "y": 2}, "l": [1, 2, 3]})").as_object();
    const bj::object over = bj::parse(R"({"z": true, "s": {"y": 5, "w": 0}, "l": [9], "a": {"m": 1}})").as_object();
    // Covers four cases at once: "s" is merged key by key, "l" is replaced whole, the number "a"
    // gives way to an object but keeps its place, and the new key "z" goes to the end.
    const bj::object merged = PlanetProfile::merged(base, over);
    // The serialized text is compared because equality of Boost.JSON objects ignores key order,
    // which is part of what is checked here.
    QCOMPARE(QString::fromStdString(bj::serialize(merged)),
             QStringLiteral(R"({"a":{"m":1},"s":{"x":1,"y":5,"w":0},"l":[9],"z":true})"));
    // The inputs are untouched.
    QCOMPARE(base.at("s").as_object().size(), std::size_t {2});
    // The defaults never change through a copy.
    bj::object copy = PlanetProfile::defaults();
    copy["shape"].as_object()["terraces"] = 0;
    QCOMPARE(PlanetProfile::defaults_document().at("shape").as_object().at("terraces").as_int64(), std::int64_t {10});
}

void TestPlanetProfile::load_profile_and_available()
{
    QTemporaryDir dir;
    write(dir.filePath("x.json"), R"({"name": "x"})");
    write(dir.filePath("b.json"), R"({"name": "b", "bands": [{"id": "only", "upto": 99.0, "color": "#112233"}], "sea": {"enabled": false}})");
    write(dir.filePath("list.json"), "[1, 2]");
    write(dir.filePath("broken.json"), "{\"name\": ");
    write(dir.filePath("notes.txt"), "{}");
    write(dir.filePath("ice+fire.json"), R"({"name": "ice+fire"})");

    // The listing is sorted, drops the .json ending and skips notes.txt. It does not judge
    // content: "broken" and "list" appear although loading them fails further down.
    QCOMPARE(PlanetProfile::available(dir.path()), (QStringList {"b", "broken", "ice+fire", "list", "x"}));
    // A listed file loads under its own name, whatever characters that name holds.
    QCOMPARE(ProfileRead::text(PlanetProfile::load_profile("ice+fire", dir.path()), "name", ""), std::string("ice+fire"));

    bj::object expected = PlanetProfile::defaults();
    expected["name"] = "x";
    // A file is laid over the defaults, so one that holds nothing but a name equals the defaults
    // with that name set.
    QVERIFY(PlanetProfile::load_profile("x", dir.path()) == expected);

    const bj::object b = PlanetProfile::load_profile("b", dir.path());
    QCOMPARE(ProfileRead::list(b, "bands").size(), std::size_t {1});
    QCOMPARE(ProfileRead::flag(ProfileRead::section(b, "sea"), "enabled", true), false);
    // The file's "sea" sets only "enabled", so the relief still comes from the defaults, while
    // "bands" above was replaced by the file's single entry.
    QCOMPARE(at(b, "sea", "relief"), 0.004);

    const QString missing = QDir(dir.path()).filePath("nothing.json");
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("planetgen: no profile at %1").arg(missing)));
    QVERIFY(PlanetProfile::load_profile("nothing", dir.path()).empty());
    // One file parses to an array and the other does not parse at all; both end in the same
    // warning and an empty object.
    for (const char* name : {"list", "broken"}) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name) + ".json");
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("planetgen: %1 is not a JSON object").arg(path)));
        QVERIFY(PlanetProfile::load_profile(name, dir.path()).empty());
    }
    // A name cannot walk out of its folder.
    QTemporaryDir outside;
    write(outside.filePath("secret.json"), R"({"name": "secret"})");
    // Both temporary folders normally share a parent, so this relative path leads to a file that
    // exists. The empty result therefore comes from the name being turned down, not from an absent
    // file.
    const QString escape = QStringLiteral("../") + QFileInfo(outside.path()).fileName() + QStringLiteral("/secret");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^planetgen: no profile at "));
    QVERIFY(PlanetProfile::load_profile(escape, dir.path()).empty());
}

void TestPlanetProfile::at_size_scales_features()
{
    const bj::object defaults = PlanetProfile::defaults();
    bj::object deep = defaults;
    deep["shape"].as_object()["subdivisions"] = 9;
    bj::object capped = defaults;
    capped["shape"].as_object()["subdivisions"] = 6;
    // Even at ratio 1, where no level is added, a level of 9 is brought down to the highest one,
    // 6.
    QVERIFY(PlanetProfile::at_size(deep, 1.0) == capped);
    QVERIFY(PlanetProfile::at_size(defaults, 1.0) == defaults);

    const bj::object twice = PlanetProfile::at_size(defaults, 2.0);
    // Doubling the size adds one level, 4 + 1 = 5, while the relief is divided by the ratio: 0.09
    // / 2 = 0.045.
    QCOMPARE(ProfileRead::section(twice, "shape").at("subdivisions").as_int64(), std::int64_t {5});
    QCOMPARE(at(twice, "shape", "relief_land"), 0.045);
    QCOMPARE(at(twice, "shape", "continent_frequency"), 2.7);
    // The count must stay an integer in the JSON after scaling, since as_int64 throws on a value
    // stored as a double.
    QVERIFY(ProfileRead::section(twice, "craters").at("count").is_int64());
    QCOMPARE(ProfileRead::section(twice, "craters").at("count").as_int64(), std::int64_t {0});
    QCOMPARE(at(twice, "props", "density"), 1.0);
    const auto& grass = twice.at("bands").as_array()[3].as_object().at("props").as_array()[0].as_object();
    QCOMPARE(grass.at("scale").as_array()[0].as_double(), 0.008);
    QCOMPARE(grass.at("scale").as_array()[1].as_double(), 0.015);

    bj::object cratered = defaults;
    cratered["craters"].as_object()["count"] = 14;
    // Counts grow with the surface, the square of the ratio: 14 * 1.5 * 1.5 = 31.5, rounded to 32.
    QCOMPARE(ProfileRead::section(PlanetProfile::at_size(cratered, 1.5), "craters").at("count").as_int64(), std::int64_t {32});

    // Ratios of 0 or below count as 0.001; the level is never lowered.
    const bj::object tiny = PlanetProfile::at_size(defaults, -4.0);
    QCOMPARE(at(tiny, "shape", "relief_land"), 0.09 / 0.001);
    QCOMPARE(ProfileRead::section(tiny, "shape").at("subdivisions").as_int64(), std::int64_t {4});
    // Absurd ratios stay defined: not a number scales nothing; an endless one adds every level
    // there is and holds counts to what an int can hold.
    QVERIFY(PlanetProfile::at_size(cratered, NAN) == PlanetProfile::at_size(cratered, 1.0));
    for (const double huge : {1e200, double(INFINITY)}) {
        const bj::object vast = PlanetProfile::at_size(cratered, huge);
        QCOMPARE(ProfileRead::section(vast, "shape").at("subdivisions").as_int64(), std::int64_t {6});
        QCOMPARE(ProfileRead::section(vast, "craters").at("count").as_int64(), std::int64_t {std::numeric_limits<int>::max()});
        // A count of 0 has to stay 0 here, although 0 times infinity is NaN in floating point.
        // Squaring 1e200 overflows to infinity as well, so both ratios reach this case.
        QCOMPARE(ProfileRead::section(PlanetProfile::at_size(defaults, huge), "craters").at("count").as_int64(), std::int64_t {0});
    }
    // Missing sections are skipped, and a profile without "shape" gets one.
    const bj::object bare = PlanetProfile::at_size(bj::object {{"name", "bare"}}, 3.0);
    // With no "shape" to read, the level starts from the default 4, and a ratio of 3 adds two: 4 +
    // 2 = 6.
    QCOMPARE(ProfileRead::section(bare, "shape").at("subdivisions").as_int64(), std::int64_t {6});
}

void TestPlanetProfile::added_levels()
{
    const bj::object level0 = bj::parse(R"({"shape": {"subdivisions": 0}})").as_object();
    // The levels added are the smallest n for which 2^n reaches the ratio: 3 needs 2 because 2^1
    // is too small, and 1.0001 already needs 1. A ratio of 100 would need 7 and is held at 6.
    // Starting from level 0 makes the result equal to the levels added.
    const std::pair<double, int> cases[] = {{2.0, 1}, {3.0, 2}, {4.0, 2}, {8.0, 3}, {100.0, 6}, {1.0001, 1}, {1.0, 0}, {0.5, 0},
                                            {1e200, 6}, {INFINITY, 6}, {NAN, 0}};
    for (const auto& [ratio, added] : cases)
        QCOMPARE(PlanetProfile::subdivisions_for(level0, ratio), added);
    // A level at the top of the int range plus added levels is still only the highest level.
    QCOMPARE(PlanetProfile::subdivisions_for(bj::parse(R"({"shape": {"subdivisions": 2147483647}})").as_object(), 2.0), 6);
    QCOMPARE(PlanetProfile::subdivisions_for(bj::object {}, 2.0), 5);
}

void TestPlanetProfile::map_color_blends_bands_sea_and_caps()
{
    const bj::object defaults = PlanetProfile::defaults();
    const auto c = [](const char* hex) { return PlanetProfile::color_of(hex); };
    // Land bands by their spans above the sea, 62 % toward the water, 20 % toward the snow.
    const std::pair<const char*, double> spans[] = {{"#E0D2A2", 0.07}, {"#5C9B41", 0.27}, {"#3E7A31", 0.28}, {"#7A6E60", 0.24}, {"#F2F4F6", 0.14}};
    Rgba land {0, 0, 0, 1};
    for (const auto& [hex, span] : spans) {
        land.r += static_cast<float>(c(hex).r * span);
        land.g += static_cast<float>(c(hex).g * span);
        land.b += static_cast<float>(c(hex).b * span);
    }
    const Rgba water {(c("#4EA8DC").r + c("#123E7A").r) / 2, (c("#4EA8DC").g + c("#123E7A").g) / 2, (c("#4EA8DC").b + c("#123E7A").b) / 2, 1};
    // The order matters: the sea is mixed in first and the caps tint the result. The final weights
    // are land 0.38 * 0.8 = 0.304, water 0.62 * 0.8 = 0.496 and snow 0.2.
    const Rgba expected = land.mixed(water, 0.62f).mixed(c("#F2F4F6"), 0.2f);
    QVERIFY(near(PlanetProfile::map_color(defaults), expected));

    // A wet body whose bands all end below the sea shows plain water.
    bj::object sunken = bj::parse(R"({"bands": [{"id": "a", "upto": -0.5, "color": "#FF0000"}, {"id": "b", "upto": -0.1, "color": "#00FF00"}],
                                      "caps": {"enabled": false}})").as_object();
    // The profile has no "sea" section, so it counts as wet and takes the default water colours.
    QVERIFY(near(PlanetProfile::map_color(sunken), water));
    // A dry body counts its sea-floor bands too.
    bj::object dry = bj::parse(R"({"sea": {"enabled": false}, "caps": {"enabled": false},
                                   "bands": [{"id": "a", "upto": -0.5, "color": "#FFFFFF"}, {"id": "b", "upto": 99.0, "color": "#000000"}]})").as_object();
    // Heights run from -1 to 1. White fills -1 to -0.5, a quarter of that range, and black the
    // rest, its end of 99 being cut at 1; hence 0.25.
    QVERIFY(near(PlanetProfile::map_color(dry), Rgba {0.25f, 0.25f, 0.25f, 1.0f}));
    // No bands: grey. A cap band that matches nothing leaves the colour untinted.
    QVERIFY(near(PlanetProfile::map_color(bj::object {}), Rgba {0.5f, 0.5f, 0.5f, 1.0f}));
    dry["caps"] = bj::object {{"enabled", true}, {"band", "ice"}, {"start", 0.0}};
    QVERIFY(near(PlanetProfile::map_color(dry), Rgba {0.25f, 0.25f, 0.25f, 1.0f}));
    dry["caps"].as_object()["band"] = "a";
    // A cap that starts at 0 covers everything, so the 0.25 grey turns fully into the white of
    // band "a".
    QVERIFY(near(PlanetProfile::map_color(dry), Rgba {1.0f, 1.0f, 1.0f, 1.0f}));
}

void TestPlanetProfile::colours_and_bands()
{
    QVERIFY(near(PlanetProfile::color_of("#FFFFFF"), Rgba {1, 1, 1, 1}));
    QVERIFY(near(PlanetProfile::color_of("#000000"), Rgba {0, 0, 0, 1}));
    QVERIFY(near(PlanetProfile::color_of("#808080"), PlanetProfile::color_of("#808080")));
    // Channels are decoded from sRGB to linear light: 128 / 255 = 0.502 becomes ((0.502 + 0.055) /
    // 1.055)^2.4, about 0.216.
    QVERIFY(std::abs(PlanetProfile::color_of("#808080").r - 0.2158605f) < 1e-6f);
    // Below the knee the decoding is linear: 10 / 255 / 12.92.
    QVERIFY(std::abs(PlanetProfile::color_of("#0a0A0a").g - static_cast<float>(10.0 / 255.0 / 12.92)) < 1e-7f);
    for (const char* bad : {"#12345", "123456", "#GG0000", ""}) {
        // Each registration covers one message, so it is repeated for every bad text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^planetgen: .* is not a colour of the form #RRGGBB, drawing black$"));
        QVERIFY(near(PlanetProfile::color_of(bad), Rgba {0, 0, 0, 1}));
    }

    const bj::object defaults = PlanetProfile::defaults();
    const bj::array& bands = defaults.at("bands").as_array();
    QCOMPARE(PlanetProfile::band_index(bands, "forest"), 4);
    QCOMPARE(PlanetProfile::band_index(bands, "lava"), -1);
    QVERIFY(PlanetProfile::painted(defaults, {}) == defaults);
    // Colours go to the bands by position. Two colours change bands 0 and 1, band 2 keeps its own,
    // and the profile passed in is left as it was.
    const bj::object painted = PlanetProfile::painted(defaults, {"#000001", "#000002"});
    QCOMPARE(painted.at("bands").as_array()[1].as_object().at("color").as_string(), "#000002");
    QCOMPARE(painted.at("bands").as_array()[2].as_object().at("color").as_string(), "#E0D2A2");
    QCOMPARE(defaults.at("bands").as_array()[0].as_object().at("color").as_string(), "#2E3540");
    const bj::object overlong = PlanetProfile::painted(defaults, std::vector<std::string>(12, "#FFFFFF"));
    // Twelve colours for seven bands: the surplus is dropped and no band is added.
    QCOMPARE(overlong.at("bands").as_array().size(), std::size_t {7});
}

QTEST_GUILESS_MAIN(TestPlanetProfile)
#include "test_planet_profile.moc"
