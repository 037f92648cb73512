/*
 * Checks how the cache of belt bodies numbers, seeds, builds and hands out its meshes, against a
 * small fixture catalogue of presets. A request goes through want() or want_all(), which start
 * builds on Qt's global thread pool; finish() waits for them, and pump() then lands the results,
 * after which ready_for() and mesh_for() answer by key. The tests follow that order and look at
 * what is visible between the steps. The static helpers that work out seeds and profiles are
 * tested apart, without a cache.
 */
#include "ui/looks/belt_shapes.h"

#include "planetgen/planet_presets.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QTest>
#include <QSemaphore>
#include <QThreadPool>

namespace bj = boost::json;

namespace {
constexpr int ROCK = 1;
constexpr int SEEDLESS = 3;
// Builds to no mesh at all, which still counts as a landed result.
constexpr int DROWNED = 4;
}

class TestBeltShapes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PlanetPresets::set_data_dir(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/looks/fixtures/shapes"));
    }
    void cleanupTestCase() { PlanetPresets::set_data_dir(QString()); }

    // The key is id * variants plus the seed wrapped into 0 to variants - 1. With 4 variants, id 3
    // owns keys 12 to 15: seed -1 wraps to 3 and gives 15, seed 6 leaves 2 and gives 14.
    void keys_data()
    {
        QTest::addColumn<int>("variants");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("key");
        QTest::newRow("4: negative seed wraps up") << 4 << 3 << -1 << 15;
        QTest::newRow("4: seed past the count") << 4 << 3 << 6 << 14;
        QTest::newRow("4: first variant") << 4 << 3 << 0 << 12;
        QTest::newRow("4: generic stays generic") << 4 << BeltShapes::GENERIC << 9 << BeltShapes::GENERIC;
        QTest::newRow("1: key is the id") << 1 << 5 << 3 << 5;
        QTest::newRow("1: negative seed") << 1 << 5 << -7 << 5;
        QTest::newRow("0 counts as 1") << 0 << 5 << 2 << 5;
        // 2000000000 * 4 does not fit an int, so the key falls back to GENERIC instead of wrapping
        // into some other id's range.
        QTest::newRow("id too large for a key") << 4 << 2000000000 << 1 << BeltShapes::GENERIC;
    }
    void keys()
    {
        QFETCH(int, variants);
        QFETCH(int, id);
        QFETCH(int, seed);
        QFETCH(int, key);
        BeltShapes shapes(QStringLiteral("asteroid"));
        shapes.variants = variants;
        QCOMPARE(shapes.key_of(id, seed), key);
    }

    void stand_in_key_follows_the_fallback_look()
    {
        BeltShapes shapes(QStringLiteral("asteroid"));
        shapes.variants = 4;
        QCOMPARE(shapes.stand_in_key(), BeltShapes::GENERIC);
        shapes.stand_in = 2;
        QCOMPARE(shapes.stand_in_key(), 8);
    }

    // A variant's seed is the preset's own seed plus variant * 7919; variant 2 of a preset without
    // a seed gets 1 + 15838 = 15839. The qint64 casts are needed because QtTest checks the type of
    // each value against its column.
    void variant_seeds_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("variant");
        QTest::addColumn<qint64>("seed");
        QTest::newRow("own seed") << R"({"seed": 5})" << 0 << qint64(5);
        QTest::newRow("third variant") << R"({"seed": 5})" << 3 << qint64(5 + 3 * 7919);
        QTest::newRow("no seed counts as 1") << R"({})" << 2 << qint64(15839);
        QTest::newRow("a text seed counts as 1") << R"({"seed": "x"})" << 1 << qint64(7920);
        // 1e300 is cut to 4000000000000000000 before the variant's 7919 is added, which stays
        // below the qint64 limit of about 9.22e18.
        QTest::newRow("a huge seed does not overflow") << R"({"seed": 1e300})" << 1 << qint64(4000000000000007919);
    }
    void variant_seeds()
    {
        QFETCH(QString, preset);
        QFETCH(int, variant);
        QFETCH(qint64, seed);
        QCOMPARE(BeltShapes::variant_seed(bj::parse(preset.toStdString()).as_object(), variant), seed);
    }

    void belt_profile_sets_the_grain_and_switches_props_off_in_a_copy()
    {
        const bj::object preset = bj::parse(R"({"mesher": "coast", "shape": {"subdivisions": 4, "refine_levels": 2},
                                                 "props": {"enabled": true, "density": 0.5}})").as_object();
        // Kept to show that belt_profile() leaves its input alone: callers go on using the same
        // preset for the variant seeds.
        const bj::object before = preset;
        const bj::object profile = BeltShapes::belt_profile(preset, 3);
        QCOMPARE(bj::serialize(preset), bj::serialize(before));
        QCOMPARE(profile.at("shape").at("subdivisions").as_int64(), 3);
        QCOMPARE(profile.at("shape").at("refine_levels").as_int64(), 2);
        QCOMPARE(profile.at("props").at("enabled").as_bool(), false);
        QCOMPARE(profile.at("props").at("density").as_double(), 0.5);
        QCOMPARE(profile.at("mesher").as_string(), "coast");

        // No grain is passed, so subdivisions takes the default 2, and a preset without props gets
        // that section with just the switch in it.
        const bj::object bare = BeltShapes::belt_profile(bj::parse(R"({"shape": {}})").as_object());
        QCOMPARE(bare.at("shape").at("subdivisions").as_int64(), 2);
        QCOMPARE(bj::serialize(bare.at("props")), std::string(R"({"enabled":false})"));
    }

    // Each variant is the body the battle replay would build from the same rule and seed.
    void every_variant_lands_as_the_body_of_its_own_seed()
    {
        BeltShapes shapes(QStringLiteral("asteroid"));
        shapes.variants = 4;
        shapes.want(ROCK);
        shapes.want(SEEDLESS);
        QCOMPARE(shapes.started(), 8);
        shapes.finish();
        // started() drops to 0 once the workers are done, while pending() holds at 8 until the
        // results are landed.
        QCOMPARE(shapes.started(), 0);
        QVERIFY(!shapes.ready_for(shapes.key_of(ROCK, 0))); // nothing lands before the pump
        QCOMPARE(shapes.pending(), 8);
        // pump() tells whether anything landed, so the second call, with nothing left, returns
        // false.
        QVERIFY(shapes.pump());
        QCOMPARE(shapes.pending(), 0);
        QVERIFY(!shapes.pump());
        for (const int id : {ROCK, SEEDLESS}) {
            const PresetDoc preset = PlanetPresets::asteroid(id);
            const bj::object profile = BeltShapes::belt_profile(*preset, 2);
            for (int v = 0; v < 4; ++v) {
                const int key = shapes.key_of(id, v);
                QVERIFY(shapes.ready_for(key));
                // Built directly, outside the cache, so equal vertices show that each key got its
                // own variant's seed and not a neighbour's.
                const BeltShapes::Mesh expected = BeltShapes::build(profile, BeltShapes::variant_seed(*preset, v));
                QVERIFY(expected);
                QCOMPARE(shapes.mesh_for(key)->vertices(), expected->vertices());
                QCOMPARE(shapes.mesh_for(key)->subsets().size(), std::size_t(1));
            }
        }
        // The loop above would also pass if the seed had no effect on a build; this line rules
        // that out.
        QVERIFY(shapes.mesh_for(shapes.key_of(ROCK, 0))->vertices() != shapes.mesh_for(shapes.key_of(ROCK, 1))->vertices());
        // The seedless preset's third variant is seed 15839.
        const BeltShapes::Mesh third = BeltShapes::build(BeltShapes::belt_profile(*PlanetPresets::asteroid(SEEDLESS)), 15839);
        QCOMPARE(shapes.mesh_for(shapes.key_of(SEEDLESS, 2))->vertices(), third->vertices());
    }

    void requests_that_start_nothing()
    {
        BeltShapes shapes(QStringLiteral("asteroid"));
        shapes.variants = 2;
        shapes.want(0);
        shapes.want(-5);
        QCOMPARE(shapes.started(), 0);
        shapes.want(ROCK);
        shapes.want(ROCK);
        // The repeated request is dropped, so one id with 2 variants stays at 2 builds.
        QCOMPARE(shapes.started(), 2);
        // An id the catalogue lacks is empty at once and for good, without a pump.
        shapes.want(77);
        QCOMPARE(shapes.started(), 2);
        QCOMPARE(shapes.pending(), 2);
        QVERIFY(!shapes.ready_for(shapes.key_of(77, 0)));
        QVERIFY(!shapes.mesh_for(shapes.key_of(77, 1)));
        shapes.finish();
        QVERIFY(shapes.pump());
        QVERIFY(!shapes.ready_for(shapes.key_of(77, 0)));
        QVERIFY(!shapes.pump());
    }

    void want_all_asks_for_the_fallback_and_every_look_once()
    {
        BeltShapes shapes(QStringLiteral("asteroid"));
        shapes.want_all();
        QCOMPARE(shapes.started(), int(PlanetPresets::asteroid_ids().size()));
        BeltShapes with_fallback(QStringLiteral("asteroid"));
        with_fallback.variants = 4;
        with_fallback.stand_in = SEEDLESS;
        with_fallback.want_all();
        QCOMPARE(with_fallback.started(), 4 * int(PlanetPresets::asteroid_ids().size()));
        with_fallback.finish();
        with_fallback.pump();
        QVERIFY(with_fallback.ready_for(with_fallback.stand_in_key()));
    }

    void a_body_without_land_lands_as_no_mesh()
    {
        BeltShapes shapes(QStringLiteral("asteroid"));
        shapes.want(DROWNED);
        shapes.finish();
        // An empty result makes pump() return true like any other; otherwise the body would stay
        // pending for good.
        QVERIFY(shapes.pump());
        QCOMPARE(shapes.pending(), 0); // landed, though with nothing to draw
        // With a single variant the key equals the id, so DROWNED serves as its own key.
        QVERIFY(!shapes.ready_for(DROWNED));
        QVERIFY(!shapes.mesh_for(DROWNED));
    }

    void requests_after_finish_build_again()
    {
        BeltShapes shapes(QStringLiteral("asteroid"));
        QVERIFY(!shapes.pump());
        shapes.want(ROCK);
        shapes.finish();
        // Asked for after the first finish() but before any pump, so the one pump below has to
        // land both builds.
        shapes.want(SEEDLESS);
        shapes.finish();
        QVERIFY(shapes.pump());
        QVERIFY(shapes.ready_for(ROCK));
        QVERIFY(shapes.ready_for(SEEDLESS));
    }

    // Run under the sanitizers: a cache dropped with its builds still running waits for them.
    void a_cache_dropped_while_building_waits_for_its_workers()
    {
        {
            auto shapes = std::make_unique<BeltShapes>(QStringLiteral("asteroid"));
            shapes->variants = 4;
            // A finer grain makes each build longer, so that some are likely to be running still
            // when the cache goes out of scope.
            shapes->subdivisions = 5;
            shapes->want_all();
            QVERIFY(shapes->started() > 0);
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    }

    // Dropping a cache must not build, on the main thread, what no worker has started yet.
    void a_dropped_cache_calls_off_the_builds_not_started()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        // With one thread, a single blocking task holds back the whole pool. The old count is put
        // back at the end because the process shares this pool.
        pool->setMaxThreadCount(1);
        // The one worker is held, so none of the cache's builds can start.
        static QSemaphore started;
        static QSemaphore release;
        pool->start([] {
            started.release();
            release.acquire();
        });
        // Waits until the blocker is running, so the worker is taken before the cache queues its
        // builds.
        started.acquire();
        // Earlier tests have already raised this counter, so only its change from here on says
        // anything.
        const int begun = BeltShapes::builds_begun().load();
        {
            BeltShapes shapes(QStringLiteral("asteroid"));
            shapes.variants = 4;
            shapes.subdivisions = 5;
            shapes.want_all();
            QVERIFY(shapes.started() > 0);
        }
        // The cache is gone while the worker is still held: its destructor neither waited for the
        // queued builds to get a thread nor ran them itself.
        QCOMPARE(BeltShapes::builds_begun().load(), begun);
        release.release();
        QVERIFY(pool->waitForDone(30000));
        // The called-off tasks ran out without building either.
        QCOMPARE(BeltShapes::builds_begun().load(), begun);
        pool->setMaxThreadCount(threads);
    }

    void the_map_and_detail_caches()
    {
        const auto planets = BeltShapes::for_planets();
        QCOMPARE(planets->family(), QStringLiteral("ground"));
        QCOMPARE(planets->variants, 1);
        QCOMPARE(planets->subdivisions, 2);
        QCOMPARE(planets->stand_in, BeltShapes::GENERIC);
        const auto asteroids = BeltShapes::for_asteroids();
        QCOMPARE(asteroids->family(), QStringLiteral("asteroid"));
        QCOMPARE(asteroids->variants, 4);
        QCOMPARE(asteroids->subdivisions, 2);
        QCOMPARE(asteroids->stand_in, ROCK); // the fixture's unscanned look
        const auto near = BeltShapes::for_near_asteroids();
        QCOMPARE(near->family(), QStringLiteral("asteroid"));
        QCOMPARE(near->variants, 4);
        QCOMPARE(near->subdivisions, 5);
        QCOMPARE(near->stand_in, BeltShapes::GENERIC);
    }

    void an_unknown_family_serves_ground()
    {
        // Announced before the constructor runs, since that is what logs the line; the test fails
        // if the message never comes.
        QTest::ignoreMessage(QtCriticalMsg, "belt_shapes: there is no preset family named rocks");
        BeltShapes shapes(QStringLiteral("rocks"));
        QCOMPARE(shapes.family(), QStringLiteral("ground"));
        BeltShapes sea(QStringLiteral("sea"));
        QCOMPARE(sea.family(), QStringLiteral("sea"));
    }
};

// A guiless main is enough, as the meshes are compared as data and nothing is drawn.
QTEST_GUILESS_MAIN(TestBeltShapes)
#include "test_belt_shapes.moc"
