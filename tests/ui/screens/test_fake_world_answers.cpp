// The bundled fake server speaks as the game server does where the screens read it: a clock a
// client run by hand can set its own by, planets whose grounds all have a look, and the belt it
// shows by hand laid out as a belt is.

#include "planetgen/planet_presets.h"
#include "support/fake_belt.h"
#include "support/fake_world.h"

#include <QDateTime>
#include <QTest>
#include <boost/json.hpp>

#include <cmath>
#include <set>

namespace json = boost::json;

namespace {
double number(const json::object& row, const char* key)
{
    return row.at(key).to_number<double>();
}

// Distance between two rows' points on a belt that wraps at `width`.
double apart(const json::object& a, const json::object& b, double width)
{
    const double dx = std::fabs(number(a, "x") - number(b, "x"));
    return std::hypot(std::min(dx, width - dx), number(a, "y") - number(b, "y"));
}

double radius_of(const json::object& board, const char* radii, const json::object& row, const char* key)
{
    return board.at(radii).as_array().at(std::size_t(number(row, key))).to_number<double>();
}
}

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

    void the_scattered_belt_has_planets_apart_and_asteroids_in_clumps()
    {
        const auto scattered = [](std::int64_t seed) {
            auto belt = std::make_unique<FakeBelt>(240, 1200, 400);
            belt->scatter(seed);
            return belt;
        };
        const auto belt = scattered(FakeBelt::SCATTER_SEED);
        const auto rows_of = [](const FakeBelt& b) { return json::serialize(b.rocks) + json::serialize(b.mines) + json::serialize(b.board); };
        QCOMPARE(rows_of(*scattered(FakeBelt::SCATTER_SEED)), rows_of(*belt));
        QVERIFY(rows_of(*scattered(FakeBelt::SCATTER_SEED + 1)) != rows_of(*belt));

        const json::object& board = belt->board;
        const double width = number(board, "width");
        const double height = number(board, "height");
        const double sector = number(board, "sector_size");
        QCOMPARE(belt->rocks.size(), 240u);
        QCOMPARE(belt->mines.size(), 1200u);
        // Every row keeps its id, lies inside the band and in the cell of its point.
        const auto filed = [&](const json::object& row, double r, int id) {
            const double x = number(row, "x");
            const double y = number(row, "y");
            return number(row, "id") == id && x >= 0.0 && x < width && y >= r && y <= height - r
                && number(row, "cx") == std::floor(x / sector) && number(row, "cy") == std::floor(y / sector);
        };
        std::set<int> sizes;
        for (std::size_t i = 0; i < belt->rocks.size(); ++i) {
            const json::object& row = belt->rocks[i].as_object();
            QVERIFY2(filed(row, radius_of(board, "planet_radii", row, "size"), int(i) + 1), qPrintable(QString::number(i)));
            const int ground = int(number(row, "ground"));
            QVERIFY2(!PlanetPresets::planet(ground)->empty(), qPrintable(QStringLiteral("ground %1").arg(ground)));
            sizes.insert(int(number(row, "size")));
        }
        for (std::size_t i = 0; i < belt->mines.size(); ++i) {
            const json::object& row = belt->mines[i].as_object();
            QVERIFY2(filed(row, radius_of(board, "mine_radii", row, "level"), FakeBelt::FIRST_MINE_ID + int(i)), qPrintable(QString::number(i)));
        }
        QVERIFY(sizes.size() >= 3);

        // No planet touches another, across the wrap too: a unit of sky at least between them,
        // and no asteroid on a planet. Their nearest neighbours lie at uneven distances.
        double nearest_least = width, nearest_most = 0.0;
        for (const json::value& a : belt->rocks) {
            const json::object& p = a.as_object();
            const double rp = radius_of(board, "planet_radii", p, "size");
            double nearest = width;
            for (const json::value& b : belt->rocks) {
                const json::object& q = b.as_object();
                if (&a == &b)
                    continue;
                const double gap = apart(p, q, width) - rp - radius_of(board, "planet_radii", q, "size");
                QVERIFY2(gap > 1.0, qPrintable(QStringLiteral("planets %1 and %2").arg(number(p, "id")).arg(number(q, "id"))));
                nearest = std::min(nearest, apart(p, q, width));
            }
            for (const json::value& m : belt->mines) {
                const json::object& rock = m.as_object();
                QVERIFY2(apart(p, rock, width) > rp + radius_of(board, "mine_radii", rock, "level"),
                    qPrintable(QStringLiteral("planet %1, mine %2").arg(number(p, "id")).arg(number(rock, "id"))));
            }
            nearest_least = std::min(nearest_least, nearest);
            nearest_most = std::max(nearest_most, nearest);
        }
        QVERIFY2(nearest_most > 2.0 * nearest_least, qPrintable(QStringLiteral("%1 to %2").arg(nearest_least).arg(nearest_most)));

        // Along the belt, stretches of 20 units: some hold more than twice the mean of
        // asteroids (clumps), some less than a quarter (gaps).
        std::vector<int> stretches(std::size_t(width / 20.0), 0);
        for (const json::value& m : belt->mines)
            ++stretches[std::size_t(number(m.as_object(), "x") / 20.0)];
        const double mean = double(belt->mines.size()) / double(stretches.size());
        QVERIFY(std::count_if(stretches.begin(), stretches.end(), [mean](int n) { return n > 2.0 * mean; }) >= 2);
        QVERIFY(std::count_if(stretches.begin(), stretches.end(), [mean](int n) { return n < 0.25 * mean; }) >= 2);
    }
};

QTEST_GUILESS_MAIN(TestFakeWorldAnswers)
#include "test_fake_world_answers.moc"
