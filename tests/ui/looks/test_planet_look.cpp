/*
 * Pins the pure arithmetic of the looks: spin angles, seed phases, cloud offsets, halo fade,
 * albedo ceiling and sun direction. Everything here works from arguments, preset files and local
 * look objects, without a QML engine. Expected values are written as numbers or worked out in the
 * check, so a changed formula fails even if it still looks right on one screen. Slots that point
 * the presets at a temporary folder set the path back before they end.
 */
#include "ui/looks/belt_body.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/planet_look.h"

#include "planetgen/planet_presets.h"
#include "planetgen/planet_profile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <boost/json/parse.hpp>

#include <cmath>
#include <limits>
#include <numbers>

namespace bj = boost::json;

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

// The tolerance is absolute, which suits values around 1. A NaN on either side compares false and
// so fails the check.
bool near(double a, double b, double tolerance = 1e-4)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

// The numbers of spin, phase, clouds and halos that every player's client must agree on.
class TestPlanetLook : public QObject {
    Q_OBJECT
private slots:
    // Rows for the angle at a given time: the time is reduced to one period, made into a fraction
    // of a turn, and the phase is added. So 450 s with a period of 300 leaves 150, which is half a
    // turn.
    void turn_at_data()
    {
        QTest::addColumn<double>("now");
        QTest::addColumn<double>("period");
        QTest::addColumn<double>("phase");
        QTest::addColumn<double>("turn");
        QTest::newRow("half a day") << 450.0 << 300.0 << 0.0 << std::numbers::pi;
        QTest::newRow("whole days vanish") << 900.0 << 300.0 << 0.0 << 0.0;
        QTest::newRow("phase adds") << 75.0 << 300.0 << 1.0 << TAU / 4.0 + 1.0;
        // Periods under a second count as one second, which also rules out a division by zero:
        // 10.25 leaves 0.25, a quarter turn.
        QTest::newRow("short period is one second") << 10.25 << 0.5 << 0.0 << TAU / 4.0;
        QTest::newRow("zero period is one second") << 3.5 << 0.0 << 0.0 << std::numbers::pi;
        QTest::newRow("before the epoch keeps its sign") << -75.0 << 300.0 << 0.0 << -TAU / 4.0;
        // Leaves 0.5 of 300 seconds, a turn of about 0.0105. Held in a float, a clock this large
        // would move in steps of 128 seconds, so the reduction has to be done in double.
        QTest::newRow("server clock in seconds") << 1767139200.5 << 300.0 << 0.0 << std::fmod(1767139200.5, 300.0) / 300.0 * TAU;
    }
    void turn_at()
    {
        QFETCH(double, now);
        QFETCH(double, period);
        QFETCH(double, phase);
        QFETCH(double, turn);
        QVERIFY2(near(PlanetLook::turn_at(now, period, phase), turn, 1e-9), qPrintable(QString::number(PlanetLook::turn_at(now, period, phase))));
    }

    // A seed picks one of 1024 equal steps of a turn: seed 0 lands on step 37 and seed 1 on step
    // 470.
    void phase_of_takes_1024_steps_and_stays_in_a_turn()
    {
        QVERIFY(near(PlanetLook::phase_of(0), 0.2270));
        QVERIFY(near(PlanetLook::phase_of(1), 2.8839));
        QCOMPARE(PlanetLook::phase_of(0), 37.0 / 1024.0 * TAU);
        QCOMPARE(PlanetLook::phase_of(1), 470.0 / 1024.0 * TAU);
        // Very large and negative seeds are where a product could overflow or a signed remainder
        // turn negative. The phase must still lie from 0 up to, but not including, a full turn.
        for (const std::int64_t seed : {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
                                        std::int64_t(-1), std::int64_t(7'000'000'000'000LL)}) {
            const double phase = PlanetLook::phase_of(seed);
            QVERIFY(phase >= 0.0 && phase < TAU);
            QCOMPARE(std::fmod(phase / TAU * 1024.0, 1.0), 0.0);
        }
    }

    // Four numbers for the shader: the sideways parts of the axis in x and y, the speed in radians
    // per second in z, the phase in w. A day of 60 seconds gives TAU / 60, about 0.105; a day of
    // zero or less stands still with a speed of 0, not an infinite one.
    void spin_data_packs_axis_speed_and_phase()
    {
        const QVector4D still = PlanetLook::spin_data(0.0, 20.0, 0.0, 5);
        QCOMPARE(still.z(), 0.0f);
        QVERIFY(near(still.y(), std::sin(20.0 * std::numbers::pi / 180.0)));
        QCOMPARE(still.w(), float(PlanetLook::phase_of(5)));
        const QVector4D upright = PlanetLook::spin_data(60.0, 0.0, 90.0, 1);
        QCOMPARE(upright.x(), 0.0f);
        QCOMPARE(upright.y(), 0.0f);
        QVERIFY(near(upright.z(), TAU / 60.0));
        QVERIFY(near(upright.w(), 2.8839));
        // A tilt of 90 degrees lays the axis flat, and a heading of 90 puts all of it into x: sin
        // 90 * sin 90 = 1.
        const QVector4D leaning = PlanetLook::spin_data(-5.0, 90.0, 90.0, 0);
        QVERIFY(near(leaning.x(), 1.0));
        QVERIFY(near(leaning.y(), 0.0));
        QCOMPARE(leaning.z(), 0.0f);
    }

    // The offset grows with the seed and wraps at 17, as the figures show: a hundred times 0.7548
    // is 75.48, less 4 * 17 leaves 7.48. The sign of the seed is dropped, so -100 and 100 share
    // their clouds.
    void cloud_offset_is_never_negative()
    {
        const QVector3D one = PlanetLook::cloud_offset(1);
        QVERIFY(near(one.x(), 0.7548) && near(one.y(), 0.5698) && near(one.z(), 0.3179));
        const QVector3D hundred = PlanetLook::cloud_offset(100);
        QVERIFY(near(hundred.x(), 7.48, 1e-3) && near(hundred.y(), 5.98, 1e-3) && near(hundred.z(), 14.79, 1e-3));
        QCOMPARE(PlanetLook::cloud_offset(-100), hundred);
        QCOMPARE(PlanetLook::cloud_offset(0), QVector3D(0, 0, 0));
    }

    // A deck's own time is scaled by the planet's day over 300: 300 s on a day of 120 gives 120.
    // Without a spin_seconds it is 470, and both inputs count as at least 1, so two zeros give 1 /
    // 300.
    void cloud_seconds_follow_the_planets_day()
    {
        QCOMPARE(PlanetLook::cloud_seconds_of({}, 300.0), 470.0);
        QCOMPARE(PlanetLook::cloud_seconds_of(bj::object{{"spin_seconds", 300.0}}, 120.0), 120.0);
        QCOMPARE(PlanetLook::cloud_seconds_of(bj::object{{"spin_seconds", 0.0}}, 0.0), 1.0 / 300.0);
        QCOMPARE(PlanetLook::cloud_scale({}), 1.14);
        QCOMPARE(PlanetLook::cloud_scale(bj::object{{"shell_radius", 1.3}}), 1.3);
    }

    // The belt draws a planet from a simplified profile. Stored presets are shared, so the changes
    // must go into a copy; the preset is read again at the end to show that it is untouched.
    void belt_profile_dresses_a_copy_and_leaves_the_stored_preset_alone()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("planets"))));
        QFile file(dir.filePath(QStringLiteral("planets/plain.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"id": 3, "name": "plain", "mesher": "simple", "props": {"enabled": true}, "shape": {"subdivisions": 5}})");
        file.close();
        PlanetPresets::set_data_dir(dir.path());
        const PresetDoc stored = PlanetPresets::planet(3);
        QVERIFY(!stored->empty());
        const bj::object before = *stored;

        // The near version gets the coast mesher and two refinement levels, the middle one keeps
        // its own mesher with none. Both lose their props and come down from 5 subdivisions to 4.
        const bj::object near_one = PlanetLook::belt_profile(*stored, true);
        QCOMPARE(near_one.at("mesher").as_string(), "coast");
        QCOMPARE(near_one.at("shape").at("subdivisions").to_number<int>(), 4);
        QCOMPARE(near_one.at("shape").at("refine_levels").to_number<int>(), 2);
        QCOMPARE(near_one.at("props").at("enabled").as_bool(), false);
        const bj::object middle = PlanetLook::belt_profile(*stored, false);
        QCOMPARE(middle.at("mesher").as_string(), "simple");
        QCOMPARE(middle.at("shape").at("refine_levels").to_number<int>(), 0);
        QVERIFY(PlanetPresets::same(*PlanetPresets::planet(3), before));

        // A preset without the sections still gets them.
        const bj::object bare = PlanetLook::belt_profile(bj::object{{"id", 9}}, false);
        QCOMPARE(bare.at("props").at("enabled").as_bool(), false);
        QCOMPARE(bare.at("shape").at("subdivisions").to_number<int>(), 4);
        PlanetPresets::set_data_dir({});
    }

    // The halo is whole up to the first zoom and gone from the second, with a straight line
    // between: at 870 it is (1100 - 870) / 460 = 0.5. Equal or crossed bounds fade over a width of
    // 1 from the first, so 900 and 700 give 0.5 at 900.5.
    void halo_fade_by_zoom_data()
    {
        QTest::addColumn<float>("full");
        QTest::addColumn<float>("gone");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<float>("fade");
        QTest::newRow("full") << 640.0f << 1100.0f << 640.0f << 1.0f;
        QTest::newRow("closer") << 640.0f << 1100.0f << 60.0f << 1.0f;
        QTest::newRow("half") << 640.0f << 1100.0f << 870.0f << 0.5f;
        QTest::newRow("gone") << 640.0f << 1100.0f << 1100.0f << 0.0f;
        QTest::newRow("past gone") << 640.0f << 1100.0f << 1650.0f << 0.0f;
        QTest::newRow("equal bounds fade over one") << 640.0f << 640.0f << 641.0f << 0.0f;
        QTest::newRow("equal bounds half") << 640.0f << 640.0f << 640.5f << 0.5f;
        QTest::newRow("crossed bounds") << 900.0f << 700.0f << 900.5f << 0.5f;
    }
    void halo_fade_by_zoom()
    {
        QFETCH(float, full);
        QFETCH(float, gone);
        QFETCH(float, zoom);
        QFETCH(float, fade);
        BeltBody look;
        look.set_halo_zoom_full(full);
        look.set_halo_zoom_gone(gone);
        QCOMPARE(look.halo_fade(zoom), fade);
    }

    // The ceiling is 1 / (tint * energy), but never above 1: 0.5 * 2.4 = 1.2 gives about 0.83,
    // while 0.5 * 0.5 would give 4 and is held at 1. A zero in either input gives 1 and no
    // division.
    void albedo_ceiling_keeps_the_brightest_tint_at_one()
    {
        QVERIFY(near(BeltBody::albedo_ceiling(2.4f, 0.5f), 1.0 / 1.2));
        QCOMPARE(BeltBody::albedo_ceiling(0.5f, 0.5f), 1.0f);
        QCOMPARE(BeltBody::albedo_ceiling(0.0f, 0.5f), 1.0f);
        QCOMPARE(BeltBody::albedo_ceiling(2.4f, 0.0f), 1.0f);
        QTemporaryDir empty;
        PlanetPresets::set_data_dir(empty.path());
        // With no presets to read there is no brightest colour, which must act like a tint of 0.
        QCOMPARE(BeltBody::albedo_ceiling(2.4f), 1.0f);
        PlanetPresets::set_data_dir({});
        // The shipped ground presets: the brightest far-map channel decides.
        float brightest = 0.0f;
        for (const Rgba& c : PlanetPresets::map_colors())
            brightest = std::max({brightest, c.r, c.g, c.b});
        QVERIFY(brightest > 0.0f);
        QCOMPARE(BeltBody::albedo_ceiling(2.4f), std::min(1.0f, 1.0f / (brightest * 2.4f)));
    }

    // At a pitch of -35 and a yaw of 35, y is sin(-35) = -0.574 and x is -sin 35 * cos 35 =
    // -0.470. Straight down the yaw must not matter, and a level sun with a yaw of 90 shines along
    // -x.
    void the_sun_travels_along_the_lamps_forward_axis()
    {
        BeltLight light;
        const QVector3D d = light.direction();
        QVERIFY(near(d.x(), -0.470, 1e-3) && near(d.y(), -0.574, 1e-3) && near(d.z(), -0.671, 1e-3));
        QVERIFY(near(d.length(), 1.0, 1e-6));
        for (const float yaw : {-180.0f, 0.0f, 35.0f, 123.0f}) {
            light.set_sun_pitch(-90.0f);
            light.set_sun_yaw(yaw);
            const QVector3D down = light.direction();
            QVERIFY(near(down.x(), 0.0, 1e-6) && near(down.y(), -1.0, 1e-6) && near(down.z(), 0.0, 1e-6));
        }
        light.set_sun_pitch(0.0f);
        light.set_sun_yaw(90.0f);
        QVERIFY(near(light.direction().x(), -1.0, 1e-6));
    }

    // Four calls, one notice. NaN needs a check of its own, because it is unequal to everything
    // and would pass a plain test for a changed value.
    void an_edit_notifies_once_and_a_non_finite_or_equal_value_not_at_all()
    {
        BeltLight light;
        QSignalSpy spy(&light, &BeltLight::changed);
        light.set_sun_energy(3.0f);
        light.set_sun_energy(3.0f);
        light.set_sun_energy(std::numeric_limits<float>::quiet_NaN());
        light.set_sun_color(QVector3D(std::numeric_limits<float>::infinity(), 0, 0));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(light.sun_energy(), 3.0f);
        QCOMPARE(light.sun_light(), light.sun_color() * 3.0f);
    }
};

QTEST_APPLESS_MAIN(TestPlanetLook)
#include "test_planet_look.moc"
