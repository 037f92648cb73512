/*
 * Checks how a tap on the belt is resolved to one planet or asteroid. Small builders make shared
 * records and a layer with known radii, so every distance can be worked out by hand. Each test
 * fills a layer, asks BeltPicker for the body at a point with a given reach, and compares ids or
 * ownership. A body counts as hit when its centre lies no farther from the tap than its radius
 * plus the reach, measured the short way across the seam.
 */
#include "net/layer.h"
#include "ui/map/belt_picker.h"

#include <QTest>

namespace {
// Planet 1 is placed relative to this width, so it stays 2 units short of the seam if the width
// changes.
constexpr double WIDTH = 1000.0;

std::shared_ptr<Planet> planet(int id, double x, double y, int size = 0)
{
    auto p = std::make_shared<Planet>();
    p->id = id;
    p->x = x;
    p->y = y;
    p->size = size;
    return p;
}

std::shared_ptr<Mine> mine(int id, double x, double y, int level = 0)
{
    auto m = std::make_shared<Mine>();
    m->id = id;
    m->x = x;
    m->y = y;
    m->level = level;
    return m;
}

// Planets of radius 1 (size 0) or 4 (size 1); asteroids of radius 0.5 (level 0) or 2 (level 1).
Layer belt()
{
    Layer layer;
    layer.width = WIDTH;
    layer.height = 300.0;
    layer.planet_radii = {1.0, 4.0};
    layer.mine_radii = {0.5, 2.0};
    return layer;
}

// Folds a pick into one number for the table below. Ids must be positive, since 0 means an empty
// pick and the sign tells an asteroid from a planet.
int id_of(const BeltPick& pick)
{
    return pick.planet ? pick.planet->id : pick.mine ? -pick.mine->id : 0;
}
}

class TestBeltPicker : public QObject {
    Q_OBJECT

private slots:
    void a_tap_finds_the_body_in_reach_data()
    {
        QTest::addColumn<QPointF>("tap");
        QTest::addColumn<double>("reach");
        QTest::addColumn<int>("found"); // planet id, minus an asteroid id, 0 for nothing
        QTest::newRow("across the seam: 3 units, radius 1 + reach 2") << QPointF(1.0, 50.0) << 2.0 << 1;
        QTest::newRow("across the seam, just short") << QPointF(1.0, 50.0) << 1.9 << 0;
        QTest::newRow("the nearer of two planets in reach") << QPointF(506.0, 50.0) << 10.0 << 3;
        QTest::newRow("a big planet's radius counts") << QPointF(500.0, 55.5) << 2.0 << 2;
        // Both are in reach: asteroid 11 is 1.5 units away (limit 3.5), planet 4 is 3.5 away
        // (limit 4). The next row mirrors these distances.
        QTest::newRow("nearer asteroid beats a planet") << QPointF(699.5, 50.0) << 3.0 << -11;
        QTest::newRow("planet nearer than the asteroid") << QPointF(697.5, 50.0) << 3.0 << 4;
        // The limit itself is a hit: 2 units away, radius 2, reach 0.
        QTest::newRow("asteroid alone") << QPointF(800.0, 52.0) << 0.0 << -12;
        QTest::newRow("outside every radius plus reach") << QPointF(300.0, 200.0) << 5.0 << 0;
        QTest::newRow("not a number") << QPointF(qQNaN(), 50.0) << 5.0 << 0;
    }
    void a_tap_finds_the_body_in_reach()
    {
        QFETCH(QPointF, tap);
        QFETCH(double, reach);
        QFETCH(int, found);
        Layer layer = belt();
        layer.planets = {planet(1, WIDTH - 2.0, 50.0), planet(2, 500.0, 50.0, 1), planet(3, 510.0, 50.0, 1),
            planet(4, 696.0, 50.0)};
        layer.mines = {mine(11, 701.0, 50.0), mine(12, 800.0, 50.0, 1)};
        QCOMPARE(id_of(BeltPicker::at(layer, tap, reach)), found);
    }

    void equal_distances_go_to_the_earlier_planet_and_to_the_asteroid()
    {
        Layer layer = belt();
        layer.planets = {planet(7, 10.0, 50.0), planet(5, 20.0, 50.0)};
        QCOMPARE(BeltPicker::planet_at(layer, {15.0, 50.0}, 10.0)->id, 7);
        // Swapping the records while the tap stays halfway shows that list order breaks the tie,
        // not the id.
        std::swap(layer.planets[0], layer.planets[1]);
        QCOMPARE(BeltPicker::planet_at(layer, {15.0, 50.0}, 10.0)->id, 5);

        layer.mines = {mine(30, 15.0, 45.0), mine(31, 15.0, 55.0)};
        QCOMPARE(BeltPicker::mine_at(layer, {15.0, 50.0}, 10.0)->id, 30);
        // Planet at 5 units and asteroid at 5 units: the asteroid.
        layer.mines = {mine(32, 15.0, 45.0)};
        const BeltPick pick = BeltPicker::at(layer, {15.0, 50.0}, 10.0);
        QVERIFY(pick.mine && !pick.planet);
        QCOMPARE(pick.mine->id, 32);
        QVERIFY(BeltPicker::nearer(layer, {15.0, 50.0}, {10.0, 50.0}, {20.0, 50.0}));
        // 6 units against 5; the line before has 5 against 5, where a tie goes to the first point.
        QVERIFY(!BeltPicker::nearer(layer, {15.0, 50.0}, {9.0, 50.0}, {20.0, 50.0}));
    }

    // Size and level 1 have no entry in the emptied tables, so the radius counts as 0: 3 units are
    // hit with reach 3, 3.5 are not.
    void empty_radius_tables_pick_within_the_reach_alone()
    {
        Layer layer = belt();
        layer.planet_radii.clear();
        layer.mine_radii.clear();
        layer.planets = {planet(1, 100.0, 50.0, 1)};
        layer.mines = {mine(2, 200.0, 50.0, 1)};
        QVERIFY(BeltPicker::planet_at(layer, {103.0, 50.0}, 3.0));
        QVERIFY(!BeltPicker::planet_at(layer, {103.5, 50.0}, 3.0));
        QVERIFY(BeltPicker::mine_at(layer, {200.0, 52.0}, 2.0));
        QVERIFY(!BeltPicker::mine_at(layer, {200.0, 52.5}, 2.0));
    }

    void an_empty_layer_picks_nothing()
    {
        QVERIFY(BeltPicker::at(Layer(), {0.0, 0.0}, 1e9).empty());
        QVERIFY(BeltPicker::at(belt(), {0.0, 0.0}, 1e9).empty());
    }

    void a_pick_shares_the_layer_record_and_outlives_the_layer()
    {
        BeltPick pick;
        {
            Layer layer = belt();
            layer.planets = {planet(9, 40.0, 40.0)};
            pick = BeltPicker::at(layer, {40.0, 40.0}, 1.0);
            QCOMPARE(pick.planet.get(), layer.planets.first().get());
        }
        // The layer and its list are gone here, so the pick must be the only owner left.
        QCOMPARE(pick.planet.use_count(), 1);
        QCOMPARE(pick.planet->id, 9);
    }
};

QTEST_GUILESS_MAIN(TestBeltPicker)
#include "test_belt_picker.moc"
