// The bundled fake server speaks as the game server does where the screens read it: a clock a
// client run by hand can set its own by, and planets whose grounds all have a look.

#include "planetgen/planet_presets.h"
#include "support/fake_belt.h"
#include "support/fake_world.h"

#include <QDateTime>
#include <QTest>
#include <boost/json.hpp>

namespace json = boost::json;

class TestFakeWorldAnswers : public QObject {
    Q_OBJECT

private slots:
    void the_world_on_the_wall_clock_moves_every_time_it_holds_with_it()
    {
        FakeWorld fixed;
        FakeWorld walled;
        const double before = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        walled.follow_wall_clock();
        const double shift = walled.now() - fixed.now();
        QVERIFY(walled.now() >= before && walled.now() < before + 60.0);
        const json::object a = fixed.view();
        const json::object b = walled.view();
        // The world's own moments keep their distance to its clock: a fleet lands as soon after
        // now, news is as old.
        const auto moment = [](const json::object& view, const char* list, const char* field) {
            return view.at(list).as_array().at(0).as_object().at(field).to_number<double>();
        };
        QCOMPARE(moment(b, "missions", "arrive_at") - shift, moment(a, "missions", "arrive_at"));
        QCOMPARE(moment(b, "events", "at") - shift, moment(a, "events", "at"));
        // Counts stay counts.
        QCOMPARE(b.at("max_fleets"), a.at("max_fleets"));
    }

    void every_planet_of_the_belt_stands_on_a_ground_with_a_look()
    {
        for (int i = 0; i < 250; ++i) {
            const int ground = int(FakeBelt::planet_row(i).at("ground").to_number<double>());
            QVERIFY2(!PlanetPresets::planet(ground)->empty(), qPrintable(QStringLiteral("planet %1: ground %2").arg(i + 1).arg(ground)));
        }
    }
};

QTEST_GUILESS_MAIN(TestFakeWorldAnswers)
#include "test_fake_world_answers.moc"
