// The near-body detail driven through its real classes with a chosen camera: which planets get
// which tier, how builds are ordered, collected and thrown away (with a builder the test holds
// back), and which asteroids are drawn near.

#include "net/layer.h"
#include "planetgen/planet_presets.h"
#include "ui/looks/belt_shapes.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/packed_mesh.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/shader_materials.h"
#include "ui/map/belt_asteroid_detail.h"
#include "ui/map/belt_camera.h"
#include "ui/map/belt_detail.h"
#include "ui/map/map_screen.h"

#include <QDeadlineTimer>
#include <QQmlEngine>
#include <QQuick3DObject>
#include <QTest>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>

Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)

// Qt's table of hooks for tools; its entry 3 is called as every object is made.
extern "C" Q_DECL_IMPORT quintptr qtHookData[];

namespace {
using Tier = BeltDetail::Tier;
constexpr int QT_HOOK_ADD_OBJECT = 3;

std::atomic<int>& off_main()
{
    static std::atomic<int> count {0};
    return count;
}
std::atomic<int>& made()
{
    static std::atomic<int> count {0};
    return count;
}

void count_off_main(QObject*)
{
    made().fetch_add(1);
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        off_main().fetch_add(1);
}

// Holds every build until opened; counts what workers began and ended.
struct Gate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    std::vector<int> seeds;
    std::atomic<int> begun {0};
    std::atomic<int> ended {0};

    void pass(int seed)
    {
        begun.fetch_add(1);
        std::unique_lock<std::mutex> hold(lock);
        seeds.push_back(seed);
        opened.wait(hold, [this] { return open; });
    }
    void release()
    {
        {
            const std::lock_guard<std::mutex> hold(lock);
            open = true;
        }
        opened.notify_all();
    }
    std::vector<int> seen()
    {
        const std::lock_guard<std::mutex> hold(lock);
        return seeds;
    }
};

// A camera over the belt at (0, 500), no wrap, in a 1280 × 720 view.
struct Eye {
    BeltCamera camera;
    explicit Eye(double zoom, double focus_x = 0.0)
    {
        camera.set_frame_size({1280, 720});
        camera.set_focus({focus_x, 500.0});
        camera.apply_zoom(zoom / camera.zoom());
        camera.apply();
    }
    // The ruler of a body table's middle size: its on-screen radius per unit of distance.
    double ruler(double middle) const
    {
        return middle * 360.0 / std::tan(BeltCamera::FOV * M_PI / 360.0);
    }
    // The belt point down the view's middle column at which the ruler size is `pixels`.
    QPointF at(double middle, double pixels, double across = 0.0) const
    {
        const Vec3d eye = camera.pose().position;
        const double d = ruler(middle) / pixels;
        const double ground = std::sqrt(d * d - eye.y * eye.y - across * across);
        return {eye.x + across, eye.z - ground};
    }
};
}

class TestBeltDetail : public QObject {
    Q_OBJECT

    QQmlEngine* _engine = nullptr;
    QQuick3DObject* _scene = nullptr;
    std::shared_ptr<Gate> _gate;
    PackedMesh _sphere;

    // Planets of radius 20 and 40 (middle 30), one per entry, all on the ground look `ground`.
    std::shared_ptr<Layer> belt(int count) const
    {
        auto layer = std::make_shared<Layer>();
        layer->planet_radii = {20.0, 40.0};
        layer->mine_radii = {5.0, 10.0};
        const int ground = PlanetPresets::planet_ids().front();
        for (int i = 0; i < count; ++i) {
            auto p = std::make_shared<Planet>();
            p->id = i + 1;
            p->seed = 100 + i;
            p->ground = ground;
            p->clouds = 1;
            layer->planets.append(p);
        }
        return layer;
    }

    // Puts planet i at the ruler size pixels[i] (NaN: not placed) and returns the placed x.
    static QVector<double> put(Layer& layer, const Eye& eye, const QVector<double>& pixels)
    {
        QVector<double> xs;
        for (int i = 0; i < pixels.size(); ++i) {
            if (std::isnan(pixels[i])) {
                xs.append(qQNaN());
                continue;
            }
            // Side by side across the view, so that the bodies do not stand in one place.
            const QPointF p = eye.at(30.0, pixels[i], (i % 5 - 2) * 3.0);
            layer.planets[i]->x = p.x();
            layer.planets[i]->y = p.y();
            xs.append(p.x());
        }
        return xs;
    }

    std::unique_ptr<BeltDetail> detail(const Eye& eye, bool held = false)
    {
        _gate = std::make_shared<Gate>();
        if (!held)
            _gate->release();
        auto made = std::make_unique<BeltDetail>(&eye.camera, _scene);
        made->set_builder([gate = _gate, sphere = _sphere](const boost::json::object&, int seed) {
            gate->pass(seed);
            gate->ended.fetch_add(1);
            return BeltDetail::Meshes {sphere, std::nullopt};
        });
        return made;
    }

    // Refreshes until every build ordered so far has landed; the ids reported on the way.
    static QVector<int> settle(BeltDetail& d, const Layer& layer, const QVector<double>& xs)
    {
        QVector<int> changed;
        QDeadlineTimer deadline(20000);
        do {
            changed += d.refresh(&layer, xs, 0.0);
            if (d.in_flight() == 0)
                return changed;
            QTest::qWait(5);
        } while (!deadline.hasExpired());
        qWarning("builds did not land in time");
        return changed;
    }

private slots:
    void initTestCase()
    {
        _engine = new QQmlEngine(this);
        PlanetLook::set_engine(_engine);
        _scene = ShaderMaterials::node("Node");
        QVERIFY(_scene);
        _sphere = PackedMesh::of(MapScreen::planet_sphere());
    }

    void tiers_data()
    {
        QTest::addColumn<QVector<double>>("before");
        QTest::addColumn<QVector<double>>("after");
        QTest::addColumn<QVector<int>>("tiers");
        const int N = BeltDetail::NEAR, M = BeltDetail::MID;
        QTest::newRow("six above 150 px: the five nearest are near")
            << QVector<double>() << QVector<double> {200, 190, 180, 170, 160, 155} << QVector<int> {N, N, N, N, N, M};
        QTest::newRow("near keeps its tier down to 112.5 px") << QVector<double> {200} << QVector<double> {120} << QVector<int> {N};
        QTest::newRow("near below the keep becomes mid") << QVector<double> {200} << QVector<double> {110} << QVector<int> {M};
        QTest::newRow("far at 120 px becomes mid, not near") << QVector<double>() << QVector<double> {120} << QVector<int> {M};
        QTest::newRow("a sixth near one ranked nearer takes the place of the farthest")
            << QVector<double> {200, 190, 180, 170, 160, 120} << QVector<double> {200, 190, 180, 170, 160, 210}
            << QVector<int> {N, N, N, N, M, N};
    }
    void tiers()
    {
        QFETCH(QVector<double>, before);
        QFETCH(QVector<double>, after);
        QFETCH(QVector<int>, tiers);
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(int(after.size()));
        std::unique_ptr<BeltDetail> d = detail(eye);
        if (!before.isEmpty())
            settle(*d, *layer, put(*layer, eye, before));
        const QVector<double> xs = put(*layer, eye, after);
        settle(*d, *layer, xs);
        QVector<int> got;
        for (const auto& p : layer->planets)
            got.append(d->tier_of(p->id));
        QCOMPARE(got, tiers);
        // Every promoted planet is drawn by its own body, placed where the map placed it, scaled
        // by its radius; and labelled nearest first.
        for (int i = 0; i < layer->planets.size(); ++i) {
            const BeltDetail::Built* built = d->built(layer->planets[i]->id);
            QVERIFY(built && built->root && built->deck);
            QCOMPARE(built->order.tier, Tier(tiers[i]));
            QCOMPARE(built->root->property("position").value<QVector3D>().x(), float(xs[i]));
            QCOMPARE(built->root->property("scale").value<QVector3D>().x(), 20.0f);
        }
        QCOMPARE(d->labelled().size(), layer->planets.size());
        for (int i = 1; i < d->labelled().size(); ++i)
            QVERIFY(d->candidates()[i - 1].gate_px >= d->candidates()[i].gate_px);
    }

    void seventy_in_view_the_sixty_nearest_are_promoted()
    {
        const Eye eye(1000.0);
        std::shared_ptr<Layer> layer = belt(70);
        QVector<double> xs;
        for (int i = 0; i < 70; ++i) {
            layer->planets[i]->x = (i % 10 - 4.5) * 60.0;
            layer->planets[i]->y = 300.0 + (i / 10) * 60.0;
            xs.append(layer->planets[i]->x);
        }
        std::unique_ptr<BeltDetail> d = detail(eye);
        d->refresh(layer.get(), xs, 0.0);
        QCOMPARE(d->candidates().size(), 70);
        QCOMPARE(d->labelled().size(), BeltDetail::MID_MAX);
        const Vec3d at = eye.camera.pose().position;
        double farthest_in = 0.0, nearest_out = 1e9;
        for (const auto& p : layer->planets) {
            const double dist = (Vec3d {p->x, 0.0, p->y} - at).length();
            if (d->tier_of(p->id) != BeltDetail::FAR)
                farthest_in = std::max(farthest_in, dist);
            else
                nearest_out = std::min(nearest_out, dist);
        }
        QVERIFY(farthest_in <= nearest_out);
        // The gate of the widest zoom lets every planet in view in: the cap is what leaves ten out.
        QVERIFY(std::abs(BeltDetail::mid_gate(eye.ruler(30.0), std::tan(BeltCamera::FOV * M_PI / 360.0), 16.0 / 9.0)
                    - eye.ruler(30.0) / 2518.0) < 0.02 * eye.ruler(30.0) / 2518.0);
    }

    void nothing_is_ranked_without_a_view_or_a_radius_table()
    {
        Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(1);
        const QVector<double> xs = put(*layer, eye, {150});
        std::unique_ptr<BeltDetail> d = detail(eye);
        settle(*d, *layer, xs);
        QVERIFY(d->draws(1));
        layer->planet_radii.clear();
        QCOMPARE(d->refresh(layer.get(), xs, 0.0), QVector<int> {1});
        QVERIFY(!d->draws(1));
        QVERIFY(d->labelled().isEmpty());
        layer->planet_radii = {20.0, 40.0};
        settle(*d, *layer, xs);
        QVERIFY(d->draws(1));
        eye.camera.set_frame_size({1280, 0});
        QCOMPARE(d->refresh(layer.get(), xs, 0.0), QVector<int> {1});
        QVERIFY(!d->draws(1));
    }

    void a_build_landing_after_its_ticket_was_raised_is_dropped()
    {
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(1);
        const QVector<double> here = put(*layer, eye, {120});
        const QVector<double> gone {qQNaN()};
        std::unique_ptr<BeltDetail> d = detail(eye, true);
        QVector<int> changed = d->refresh(layer.get(), here, 0.0);
        QCOMPARE(d->in_flight(), 1);
        // Dropped while its build runs, then promoted again before the build lands.
        changed += d->refresh(layer.get(), gone, 0.0);
        QCOMPARE(d->tier_of(1), BeltDetail::FAR);
        changed += d->refresh(layer.get(), here, 0.0);
        QCOMPARE(d->tier_of(1), BeltDetail::MID);
        QCOMPARE(d->in_flight(), 1);
        _gate->release();
        // The old build lands and is thrown away; the planet is ordered anew, and that one shows.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            changed += d->refresh(layer.get(), here, 0.0);
            return _gate->ended.load() == 2;
        }()), 20000);
        changed += settle(*d, *layer, here);
        QVERIFY(d->draws(1));
        QCOMPARE(changed, QVector<int> {1});
        QCOMPARE(_gate->seen().size(), std::size_t(2));
    }

    void a_planet_dropped_before_its_build_lands_stays_far()
    {
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(1);
        std::unique_ptr<BeltDetail> d = detail(eye, true);
        QVector<int> changed = d->refresh(layer.get(), put(*layer, eye, {150}), 0.0);
        changed += d->refresh(layer.get(), {qQNaN()}, 0.0);
        _gate->release();
        changed += settle(*d, *layer, {qQNaN()});
        QVERIFY(!d->draws(1));
        QVERIFY(changed.isEmpty());
        for (const QQuick3DObject* child : d->node()->childItems())
            QVERIFY(!child->objectName().startsWith(QLatin1String("Planet")));
    }

    // Models that share a material never leave the scene (taking one out crashes the renderer
    // under the others): a dropped planet's body and cloud shell wait hidden for the next.
    void a_dropped_planets_body_and_cloud_shell_are_hidden_and_taken_by_the_next()
    {
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(2);
        std::unique_ptr<BeltDetail> d = detail(eye);
        settle(*d, *layer, put(*layer, eye, {150, qQNaN()}));
        const QPointer<QQuick3DObject> deck = d->built(1)->deck;
        const QPointer<QQuick3DObject> body = d->built(1)->body;
        QVERIFY(deck && body);
        const auto surface = [](QQuick3DObject* holder) {
            return holder->findChild<QQuick3DObject*>(QStringLiteral("Surface"), Qt::FindDirectChildrenOnly);
        };
        QVERIFY(surface(body) && surface(body)->property("geometry").value<QObject*>());
        // Planet 1 leaves the view: its shell and body stay in the scene, under a node never
        // shown, the body without its meshes.
        QCOMPARE(settle(*d, *layer, put(*layer, eye, {qQNaN(), qQNaN()})), QVector<int> {1});
        for (QQuick3DObject* kept : {deck.data(), body.data()}) {
            QVERIFY(kept && kept->parentItem() && kept->parentItem()->parentItem() == d->node());
            QVERIFY(!kept->parentItem()->property("visible").toBool());
        }
        QVERIFY(!surface(body)->property("geometry").value<QObject*>());
        // Planet 2, of the same weather and sea, takes both, dressed for itself.
        settle(*d, *layer, put(*layer, eye, {qQNaN(), 150}));
        QCOMPARE(d->built(2)->deck, deck);
        QCOMPARE(deck->parentItem(), d->built(2)->root.data());
        QCOMPARE(d->built(2)->body, body);
        QCOMPARE(body->parentItem(), d->built(2)->root.data());
        QVERIFY(surface(body)->property("geometry").value<QObject*>());
        const auto* table = qobject_cast<BodyInstances*>(deck->property("instancing").value<QQuick3DInstancing*>());
        QVERIFY(table && table->count() == 1);
        QCOMPARE(table->instances().front().custom.toVector3D(), PlanetLook::cloud_offset(2));
    }

    void four_builds_at_a_time_nearest_first()
    {
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(10);
        const QVector<double> xs = put(*layer, eye, {120, 200, 130, 190, 140, 180, 150, 170, 160, 125});
        std::unique_ptr<BeltDetail> d = detail(eye, true);
        d->refresh(layer.get(), xs, 0.0);
        QCOMPARE(d->in_flight(), BeltDetail::BUILDS_IN_FLIGHT);
        QTRY_COMPARE(_gate->begun.load(), 4);
        std::vector<int> first = _gate->seen();
        std::sort(first.begin(), first.end());
        // Seeds are 100 + index: the planets at 200, 190, 180 and 170 px.
        QCOMPARE(first, (std::vector<int> {101, 103, 105, 107}));
        _gate->release();
        const QVector<int> changed = settle(*d, *layer, xs);
        QCOMPARE(changed.size(), 10);
        for (const auto& p : layer->planets)
            QVERIFY(d->draws(p->id));
    }

    void a_mid_body_shows_until_its_near_one_lands()
    {
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(1);
        std::unique_ptr<BeltDetail> d = detail(eye);
        settle(*d, *layer, put(*layer, eye, {120}));
        QCOMPARE(d->built(1)->order.tier, BeltDetail::MID);
        const QPointer<QQuick3DObject> mid_root = d->built(1)->root;
        _gate = std::make_shared<Gate>(); // the next builds wait
        d->set_builder([gate = _gate, sphere = _sphere](const boost::json::object&, int seed) {
            gate->pass(seed);
            return BeltDetail::Meshes {sphere, std::nullopt};
        });
        const QVector<double> closer = put(*layer, eye, {200});
        QVERIFY(d->refresh(layer.get(), closer, 0.0).isEmpty());
        QCOMPARE(d->tier_of(1), BeltDetail::NEAR);
        QCOMPARE(d->built(1)->root, mid_root); // still the mid body, placed at the new point
        QCOMPARE(d->built(1)->root->property("position").value<QVector3D>().z(), float(layer->planets[0]->y));
        _gate->release();
        QVERIFY(settle(*d, *layer, closer).isEmpty()); // the map is not told: its far copy stays hidden
        QCOMPARE(d->built(1)->order.tier, BeltDetail::NEAR);
        QVERIFY(d->built(1)->root != mid_root);
    }

    void a_build_of_the_old_tier_with_no_body_yet_is_drawn_and_the_right_one_ordered()
    {
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(1);
        std::unique_ptr<BeltDetail> d = detail(eye, true);
        d->refresh(layer.get(), put(*layer, eye, {120}), 0.0); // MID ordered
        const QVector<double> closer = put(*layer, eye, {200});
        d->refresh(layer.get(), closer, 0.0); // now NEAR, the MID build still out
        _gate->release();
        // Refreshed until the body shows: the refresh that draws it orders the right tier.
        QDeadlineTimer deadline(20000);
        while (!d->draws(1) && !deadline.hasExpired()) {
            d->refresh(layer.get(), closer, 0.0);
            QTest::qWait(5);
        }
        QVERIFY(d->draws(1));
        QCOMPARE(d->built(1)->order.tier, BeltDetail::MID);
        QCOMPARE(d->in_flight(), 1);
        settle(*d, *layer, closer);
        QCOMPARE(d->built(1)->order.tier, BeltDetail::NEAR);
    }

    void a_new_seed_rebuilds_and_the_old_body_shows_meanwhile()
    {
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(1);
        std::unique_ptr<BeltDetail> d = detail(eye);
        const QVector<double> xs = put(*layer, eye, {120});
        settle(*d, *layer, xs);
        layer->planets[0]->seed = 999;
        QVERIFY(d->refresh(layer.get(), xs, 0.0).isEmpty());
        QVERIFY(d->draws(1));
        QCOMPARE(d->built(1)->order.seed, 100);
        settle(*d, *layer, xs);
        QCOMPARE(d->built(1)->order.seed, 999);
    }

    void a_missing_terrain_preset_warns_and_still_draws()
    {
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(1);
        layer->planets[0]->ground = 9999;
        std::unique_ptr<BeltDetail> d = detail(eye);
        QTest::ignoreMessage(QtWarningMsg, "belt_detail: no terrain preset 9999 for planet 1");
        settle(*d, *layer, put(*layer, eye, {120}));
        QVERIFY(d->draws(1));
    }

    void a_build_without_a_body_leaves_the_far_copy_and_is_ordered_again()
    {
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(1);
        auto calls = std::make_shared<std::atomic<int>>(0);
        BeltDetail d(&eye.camera, _scene);
        d.set_builder([calls](const boost::json::object&, int) {
            calls->fetch_add(1);
            return BeltDetail::Meshes {};
        });
        const QVector<double> xs = put(*layer, eye, {120});
        QVector<int> changed;
        QTRY_VERIFY_WITH_TIMEOUT((changed += d.refresh(layer.get(), xs, 0.0), calls->load() >= 3), 20000);
        QVERIFY(!d.draws(1));
        QVERIFY(changed.isEmpty());
        QVERIFY(d.in_flight() <= 1);
    }

    void the_generator_builds_on_a_worker_and_makes_no_qt_object_there()
    {
        // Plain vertex bytes at both refinements.
        const PresetDoc preset = PlanetPresets::planet(PlanetPresets::planet_ids().front());
        for (const bool near : {false, true}) {
            const BeltDetail::Meshes m = BeltDetail::build(PlanetLook::belt_profile(*preset, near), 7);
            QVERIFY(m.surface && m.surface->vertex_count() > 0);
        }
        // The real builder through the detail: every object Qt makes on the way is counted by
        // the thread it is made on, and only the main thread makes any.
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(2);
        const QVector<double> xs = put(*layer, eye, {200, 120});
        off_main().store(0);
        made().store(0);
        const quintptr kept = qtHookData[QT_HOOK_ADD_OBJECT];
        qtHookData[QT_HOOK_ADD_OBJECT] = reinterpret_cast<quintptr>(&count_off_main);
        {
            BeltDetail d(&eye.camera, _scene);
            settle(d, *layer, xs);
            QVERIFY(d.draws(1) && d.draws(2));
            QVERIFY(d.built(1)->body && d.built(1)->deck);
        }
        qtHookData[QT_HOOK_ADD_OBJECT] = kept;
        QVERIFY(made().load() > 0); // the bodies' nodes, on the main thread
        QCOMPARE(off_main().load(), 0);
    }

    void leaving_waits_for_running_builds_and_a_replaced_belt_is_safe()
    {
        const Eye eye(180.0);
        std::shared_ptr<Layer> layer = belt(6);
        const QVector<double> xs = put(*layer, eye, {200, 190, 180, 170, 160, 150});
        auto gate = std::make_shared<Gate>();
        {
            std::unique_ptr<BeltDetail> d = detail(eye, true);
            gate = _gate;
            d->refresh(layer.get(), xs, 0.0);
            QTRY_VERIFY(gate->begun.load() > 0);
            // The belt goes while the builds run; the next belt lacks those planets.
            layer.reset();
            std::shared_ptr<Layer> next = belt(0);
            d->refresh(next.get(), {}, 0.0);
            gate->release();
        } // leaving: waits for the builds still running, calls off those not started
        QCOMPARE(gate->ended.load(), gate->begun.load());
        QVERIFY(gate->begun.load() <= BeltDetail::BUILDS_IN_FLIGHT);
    }

    // ---- asteroids ----

    void asteroids_near_keep_and_cap()
    {
        Eye eye(300.0);
        auto layer = std::make_shared<Layer>();
        layer->mine_radii = {5.0, 10.0};
        layer->planet_radii = {20.0};
        for (int i = 0; i < 19; ++i) {
            auto m = std::make_shared<Mine>();
            m->id = 500 + i;
            m->level = 0;
            m->shape = i;
            m->spin_seconds = 30.0;
            layer->mines.append(m);
        }
        // Mine i at the ruler size pixels[i] (middle radius 7.5); NaN: not placed.
        const auto place = [&](const QVector<double>& pixels) {
            QVector<double> xs;
            for (int i = 0; i < layer->mines.size(); ++i) {
                if (i >= pixels.size() || std::isnan(pixels[i])) {
                    xs.append(qQNaN());
                    continue;
                }
                const QPointF p = eye.at(7.5, pixels[i], (i % 5 - 2) * 4.0);
                layer->mines[i]->x = p.x();
                layer->mines[i]->y = p.y();
                xs.append(p.x());
            }
            return xs;
        };
        BeltAsteroidDetail rocks(_scene, &eye.camera, nullptr, MapScreen::MINE_VARIANTS);
        // Mine 0 at 25 px near, mine 1 at 18 px not.
        QVector<double> xs = place({25, 18});
        QVector<int> changed;
        QTRY_VERIFY_WITH_TIMEOUT((changed += rocks.refresh(layer.get(), xs), rocks.draws(0)), 60000);
        QCOMPARE(changed, QVector<int> {0});
        QVERIFY(!rocks.draws(1));
        QCOMPARE(rocks.fields().handed(), 1);

        // A still camera with no new shapes: nothing is ranked, though a mine moved.
        QTRY_COMPARE((rocks.refresh(layer.get(), xs), rocks.shapes().pending()), 0);
        xs = place({25, 30});
        QVERIFY(rocks.refresh(layer.get(), xs).isEmpty());
        QVERIFY(!rocks.draws(1));

        // The camera moves a little: near at 18 px stays near; the one at 18 px that was not stays far.
        eye.camera.set_focus({0.001, 500.0});
        eye.camera.apply();
        xs = place({18, 18});
        QVERIFY(rocks.refresh(layer.get(), xs).isEmpty());
        QVERIFY(rocks.draws(0));
        QVERIFY(!rocks.draws(1));

        // Seventeen above the gate: the smallest is left far.
        eye.camera.set_focus({0.002, 500.0});
        eye.camera.apply();
        QVector<double> many;
        for (int i = 0; i < 17; ++i)
            many.append(30.0 - 0.5 * i); // 30 down to 22 px
        xs = place(many);
        changed = rocks.refresh(layer.get(), xs);
        QCOMPARE(rocks.drawn().size(), BeltAsteroidDetail::NEAR_MAX);
        QVERIFY(!rocks.draws(16));
        QCOMPARE(changed.size(), 15); // mines 1 to 15 begin; mine 0 stays
        QCOMPARE(rocks.fields().handed(), 16);

        // Forgetting drops every drawing unreported; the next refresh ranks afresh.
        rocks.forget();
        QVERIFY(!rocks.draws(0));
        QCOMPARE(rocks.fields().handed(), 0);
        QCOMPARE(rocks.refresh(layer.get(), xs).size(), 16);
    }
};

QTEST_MAIN(TestBeltDetail)
#include "test_belt_detail.moc"
