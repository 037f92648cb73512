#include "planetgen/mesh_checks.h"

#include "planetgen/planet_builder.h"
#include "planetgen/planet_profile.h"

#include <QtConcurrent>
#include <QtTest>

namespace bj = boost::json;

namespace {
// A near planet as the map builds it, with props and craters on so every part of the
// generator (and the first use of the shared prop library) runs on the workers.
bj::object busy_profile()
{
    bj::object p = PlanetProfile::defaults();
    p["mesher"] = "coast";
    p["shape"].as_object()["refine_levels"] = 2;
    p["craters"].as_object()["count"] = 12;
    p["props"].as_object()["density"] = 2.0;
    return p;
}
}

class TestPlanetDeterminism : public QObject {
    Q_OBJECT

private slots:
    void eight_workers_build_identical_bodies();
    void different_bodies_at_once();
};

void TestPlanetDeterminism::eight_workers_build_identical_bodies()
{
    // One profile that every worker reads at once, as concurrent builds of one preset share its
    // map; the workers get no copies of their own, so the check below sees what they read.
    bj::object shared = busy_profile();
    const bj::object& profile = shared;
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    // Launched before any build on this thread, so the prop library is first filled on a worker.
    QList<QFuture<std::uint64_t>> runs;
    for (int i = 0; i < 48; ++i)
        runs.append(QtConcurrent::run(&pool, [&profile] { return MeshChecks::body_hash(PlanetBuilder::build(profile, 777)); }));
    pool.waitForDone();
    // The shared profile was only read.
    QVERIFY(shared == busy_profile());
    const std::uint64_t reference = MeshChecks::body_hash(PlanetBuilder::build(busy_profile(), 777));
    for (auto& run : runs)
        QCOMPARE(run.result(), reference);
}

void TestPlanetDeterminism::different_bodies_at_once()
{
    const bj::object profile = busy_profile();
    std::vector<std::uint64_t> alone;
    for (int seed = 0; seed < 8; ++seed)
        alone.push_back(MeshChecks::body_hash(PlanetBuilder::build(profile, seed * 1000 - 3)));
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    QList<QFuture<std::uint64_t>> runs;
    for (int round = 0; round < 4; ++round) {
        for (int seed = 0; seed < 8; ++seed)
            runs.append(QtConcurrent::run(&pool, [&profile, seed] { return MeshChecks::body_hash(PlanetBuilder::build(profile, seed * 1000 - 3)); }));
    }
    pool.waitForDone();
    for (int i = 0; i < runs.size(); ++i)
        QCOMPARE(runs[i].result(), alone[static_cast<std::size_t>(i % 8)]);
    QVERIFY(alone[0] != alone[1]);
}

QTEST_GUILESS_MAIN(TestPlanetDeterminism)
#include "test_planet_determinism.moc"
