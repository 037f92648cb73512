#include "support/render_log.h"
#include "ui/looks/belt_body.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/belt_sky.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/packed_mesh.h"
#include "ui/looks/planet_look.h"

#include "planetgen/planet_builder.h"
#include "planetgen/planet_presets.h"
#include "planetgen/planet_profile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuick3DObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)

namespace bj = boost::json;

namespace {

float luminance(QRgb c)
{
    return 0.2126f * float(qRed(c)) + 0.7152f * float(qGreen(c)) + 0.0722f * float(qBlue(c));
}

// The mean luminance of a small square around a point.
float patch(const QImage& shot, int x, int y)
{
    float sum = 0.0f;
    int n = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            sum += luminance(shot.pixel(std::clamp(x + dx, 0, shot.width() - 1), std::clamp(y + dy, 0, shot.height() - 1)));
            ++n;
        }
    }
    return sum / float(n);
}

// Pixels of the colour the view clears to under the sky: any of them is a hole in the sky.
int holes(const QImage& shot)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            n += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) > 200 ? 1 : 0;
        }
    }
    return n;
}

// The brightest patch of a planet's night side and the mean of its sunlit side. The disc (radius
// in pixels around the view's middle) is read as a sphere facing the camera, whose view axes are
// the world's, so each pixel's normal tells on which side of the terminator it lies. The
// brightest patch, not the mean: a cloud deck or a halo showing pale at night is the fault.
struct Sides {
    float night = 0.0f;
    float day = 0.0f;
};

Sides sides_of(const QImage& shot, int radius, const QVector3D& sun_direction)
{
    const QVector3D to_sun = -sun_direction.normalized();
    Sides out;
    float day_sum = 0.0f;
    int day_n = 0;
    for (int dy = -radius; dy <= radius; dy += 8) {
        for (int dx = -radius; dx <= radius; dx += 8) {
            const float x = float(dx) / float(radius);
            const float y = -float(dy) / float(radius);
            if (x * x + y * y > 0.8f)
                continue;
            const QVector3D normal(x, y, std::sqrt(1.0f - x * x - y * y));
            const float lit = QVector3D::dotProduct(normal, to_sun);
            const float seen = patch(shot, shot.width() / 2 + dx, shot.height() / 2 + dy);
            if (lit < -0.3f)
                out.night = std::max(out.night, seen);
            if (lit > 0.6f) {
                day_sum += seen;
                ++day_n;
            }
        }
    }
    out.day = day_n > 0 ? day_sum / float(day_n) : 0.0f;
    return out;
}

// The largest change of a small patch along the view's edges from one shot to another.
float edges_differ(const QImage& a, const QImage& b)
{
    float most = 0.0f;
    const int right = a.width() - 5, bottom = a.height() - 5;
    const auto at = [&](int x, int y) { most = std::max(most, std::abs(patch(a, x, y) - patch(b, x, y))); };
    for (int x = 4; x <= right; x += 4) {
        at(x, 4);
        at(x, bottom);
    }
    for (int y = 4; y <= bottom; y += 4) {
        at(4, y);
        at(right, y);
    }
    return most;
}

QString shot_path(const QString& name)
{
    const QString dir = QStringLiteral(QUIVERN_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

} // namespace

class TestGuiPlanetRender : public QObject {
    Q_OBJECT

    QQuickView _view;
    QQuick3DObject* _stage = nullptr;
    BeltLight _sun_look;
    BeltSky _sky;
    QVector3D _sun;
    // The sky alone, as every scene shows it where no body stands.
    QImage _empty;
    int _frames = 0;

    QQuick3DObject* _find(const char* name)
    {
        return _view.rootObject()->findChild<QQuick3DObject*>(QString::fromLatin1(name));
    }

    void _put(QQuick3DObject* node, const QVector3D& at = {}, float scale = 1.0f)
    {
        QVERIFY(node);
        node->setParentItem(_stage);
        node->setParent(_stage);
        node->setProperty("position", at);
        if (scale != 1.0f)
            node->setProperty("scale", QVector3D(scale, scale, scale));
    }

    // A ground preset as the map's near planets show it, with its props on.
    void _planet(int ground_id, int water_id, int planet_id, const QVector3D& at, float size)
    {
        const PresetDoc ground = PlanetPresets::planet(ground_id);
        QVERIFY(!ground->empty());
        bj::object profile = PlanetLook::belt_profile(*ground, true);
        profile["props"].as_object()["enabled"] = true;
        const PlanetBuilder built = PlanetBuilder::build(profile, ground->at("seed").to_number<std::int64_t>());
        QQuick3DObject* body = PlanetLook::body_of(built, _sun, *PlanetPresets::water(water_id));
        _put(body, at, size);
        body->setProperty("eulerRotation", QVector3D(12.0f, float(PlanetLook::turn_at(1000.0, 300.0, PlanetLook::phase_of(planet_id))) * 57.29578f, 0.0f));
        const PresetDoc glow = PlanetPresets::roll_atmosphere(*ground, planet_id);
        if (!glow->empty())
            _put(PlanetLook::halo_of(*glow, _sun), at, size);
        const PresetDoc weather = PlanetPresets::roll_clouds(*ground, planet_id);
        if (!weather->empty())
            _put(PlanetLook::deck_of(*weather, planet_id, _sun, 0.4f), at, size);
    }

    // One instanced rock of an asteroid preset, turned by its spin data, with the rock material.
    void _rock(int asteroid_id, const QVector3D& at, float size, double seconds, double lean, double yaw, int mine_id)
    {
        const PresetDoc preset = PlanetPresets::asteroid(asteroid_id);
        QVERIFY(!preset->empty());
        bj::object profile = PlanetProfile::at_size(*preset, 1.0);
        profile["shape"].as_object()["subdivisions"] = 4;
        const PlanetBuilder built = PlanetBuilder::build(profile, preset->at("seed").to_number<std::int64_t>());
        QVERIFY(built.surface);
        QQuick3DObject* rocks = PlanetLook::model_of(PackedMesh::of(*built.surface), BeltBody::shared()->rock_material());
        QVERIFY(rocks);
        BodyInstances* instances = BodyInstances::attach(rocks);
        BodyInstances::Instance one;
        one.transform.translate(at);
        one.transform.scale(size);
        one.custom = PlanetLook::spin_data(seconds, lean, yaw, mine_id);
        instances->set_instances({one});
        _put(rocks);
    }

    QImage _render()
    {
        // A few frames so that every material is compiled and the instance tables are uploaded.
        // The swap is counted in a member: a late, queued count must not land in a finished frame.
        const int until = _frames + 4;
        QElapsedTimer waited;
        waited.start();
        while (_frames < until && waited.elapsed() < 20000) {
            _view.update();
            QTest::qWait(20);
        }
        return _view.grabWindow();
    }

private slots:
    void initTestCase()
    {
        RenderLog::install();
        connect(&_view, &QQuickWindow::frameSwapped, this, [this] { ++_frames; });
        _view.setResizeMode(QQuickView::SizeRootObjectToView);
        _view.resize(640, 480);
        _view.engine()->addImportPath(QStringLiteral("qrc:/"));
        _view.setSource(QUrl::fromLocalFile(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/looks/fixtures/planet_scene.qml")));
        QCOMPARE(_view.status(), QQuickView::Ready);
        PlanetLook::set_engine(_view.engine());
        _stage = _find("stage");
        QVERIFY(_stage);
        // The sun from the right, a little above and in front, so the middle of the disc is lit
        // and the night side faces the camera's left.
        _sun_look.set_sun_pitch(-15.0f);
        _sun_look.set_sun_yaw(80.0f);
        _sun_look.apply(_find("sun"), _find("environment"));
        _sun = _sun_look.direction();
        BeltBody::shared()->set_sun_direction(_sun);
        auto* view3d = _view.rootObject()->findChild<QQuickItem*>(QStringLiteral("view"));
        QVERIFY(view3d);
        QVERIFY(_sky.read(QStringLiteral(QUIVERN_TEST_DATA_DIR "/belt_sky.json")));
        _sky.apply(view3d);
        QVERIFY(_sky.dome_of(view3d));
        // Whatever the sky sphere leaves uncovered shows this.
        _find("environment")->setProperty("clearColor", QColor(255, 0, 255));
        _sky.follow(QVector2D(300.0f, 40.0f), 1200.0);
        _view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&_view));
    }

    void cleanup()
    {
        for (QQuick3DObject* child : _stage->childItems())
            delete child;
    }

    void the_sky_covers_the_empty_view()
    {
        RenderLog::lines().clear();
        _empty = _render();
        QVERIFY(_empty.save(shot_path(QStringLiteral("sky_only.png"))));
        QVERIFY2(RenderLog::lines().isEmpty(), qPrintable(RenderLog::lines().join(QLatin1Char('\n'))));
        QCOMPARE(holes(_empty), 0);
        // Not a flat fill: the sky carries stars and clouds.
        float darkest = 255.0f, brightest = 0.0f;
        for (int y = 0; y < _empty.height(); y += 4) {
            for (int x = 0; x < _empty.width(); x += 4) {
                darkest = std::min(darkest, luminance(_empty.pixel(x, y)));
                brightest = std::max(brightest, luminance(_empty.pixel(x, y)));
            }
        }
        QVERIFY2(brightest > darkest + 20.0f, qPrintable(QStringLiteral("%1 to %2").arg(darkest).arg(brightest)));
    }

    void a_water_world_with_halo_clouds_and_a_rock_is_lit_and_compiles_cleanly()
    {
        QVERIFY(!_empty.isNull());
        RenderLog::lines().clear();
        _planet(6, 1, 11, {}, 1.0f);
        _rock(2, QVector3D(1.3f, -0.85f, 0.6f), 0.28f, 40.0, 25.0, 30.0, 77);
        // The sea and the rock mirror the shipped panorama, not the stand-in sky.
        auto* ocean = _stage->findChild<QQuick3DObject*>(QStringLiteral("Ocean"));
        QVERIFY(ocean);
        QQmlListReference sea(ocean, "materials");
        QVERIFY(sea.count() == 1 && sea.at(0)->property("environment_on").toFloat() == 1.0f);
        QCOMPARE(BeltBody::shared()->rock_material()->property("environment_on").toFloat(), 1.0f);
        const QImage shot = _render();
        QVERIFY(shot.save(shot_path(QStringLiteral("water_world.png"))));
        QVERIFY2(RenderLog::lines().isEmpty(), qPrintable(RenderLog::lines().join(QLatin1Char('\n'))));

        const int cx = shot.width() / 2;
        const int cy = shot.height() / 2;
        // The sky stands behind the whole scene: no hole anywhere, and all round the edges of
        // the view, corners included, it shows as it is without bodies: every body stands
        // wholly inside the frame.
        QCOMPARE(holes(shot), 0);
        QVERIFY2(edges_differ(shot, _empty) < 3.0f, qPrintable(QStringLiteral("edges %1").arg(edges_differ(shot, _empty))));
        // The planet's disc spans about a third of the view's height.
        const int r = int(shot.height() * 0.30f);
        const float centre = patch(shot, cx, cy);
        QVERIFY2(centre > patch(_empty, cx, cy) + 20.0f, qPrintable(QStringLiteral("centre %1").arg(centre)));
        // Nothing on the night side, the clouds over it included, comes near the day side; yet
        // the night is kept, not black.
        const Sides seen = sides_of(shot, r, _sun);
        QVERIFY2(seen.night < seen.day * 0.2f, qPrintable(QStringLiteral("day %1 night %2").arg(seen.day).arg(seen.night)));
        QVERIFY2(seen.night > 3.0f, qPrintable(QStringLiteral("night %1").arg(seen.night)));
        // The halo glows just beyond the day-side edge, over the sky behind it.
        const int rim = cx + int(r * 1.08f);
        const float halo = patch(shot, rim, cy);
        QVERIFY2(halo > patch(_empty, rim, cy) + 6.0f, qPrintable(QStringLiteral("halo %1").arg(halo)));

        // The panorama reaches the screen: without it the sea and the rock mirror the plain
        // stand-in sky, and the picture changes where they are.
        QObject* rock = BeltBody::shared()->rock_material();
        const QUrl panorama = rock->property("environment_map_url").toUrl();
        sea.at(0)->setProperty("environment_map_url", QUrl());
        rock->setProperty("environment_map_url", QUrl());
        const QImage plain = _render();
        sea.at(0)->setProperty("environment_map_url", panorama);
        rock->setProperty("environment_map_url", panorama);
        int mirrored = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb a = shot.pixel(x, y);
                const QRgb b = plain.pixel(x, y);
                mirrored += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) >= 6;
            }
        }
        QVERIFY2(mirrored > 2000, qPrintable(QStringLiteral("%1 pixels").arg(mirrored)));
    }

    void a_desert_world_beside_a_far_sphere()
    {
        RenderLog::lines().clear();
        _planet(3, 2, 5, {}, 1.0f);
        // A far planet as the map draws it before its shape is built: the plain sphere tinted
        // by the far-map colour of its ground preset.
        QQuick3DObject* far = PlanetLook::model_of(PackedMesh::of(BodyMesh{}), BeltBody::shared()->material());
        BodyGeometry* sphere = PlanetLook::cloud_shell_mesh(1.0f);
        sphere->setParent(far);
        far->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(sphere)));
        BodyInstances* tint = BodyInstances::attach(far);
        BodyInstances::Instance one;
        one.transform.translate(-1.75f, -1.05f, 0.0f);
        one.transform.scale(0.3f);
        const Rgba map = PlanetPresets::map_color(2);
        one.color = QVector4D(map.r, map.g, map.b, 1.0f);
        tint->set_instances({one});
        _put(far);
        const QImage shot = _render();
        QVERIFY(shot.save(shot_path(QStringLiteral("desert_world.png"))));
        QVERIFY2(RenderLog::lines().isEmpty(), qPrintable(RenderLog::lines().join(QLatin1Char('\n'))));
        QCOMPARE(holes(shot), 0);
        QVERIFY2(edges_differ(shot, _empty) < 3.0f, qPrintable(QStringLiteral("edges %1").arg(edges_differ(shot, _empty))));
        const QPoint mid(shot.width() / 2, shot.height() / 2);
        QVERIFY(patch(shot, mid.x(), mid.y()) > patch(_empty, mid.x(), mid.y()) + 20.0f);
        const Sides seen = sides_of(shot, int(shot.height() * 0.30f), _sun);
        QVERIFY2(seen.night < seen.day * 0.2f, qPrintable(QStringLiteral("day %1 night %2").arg(seen.day).arg(seen.night)));
        // The far sphere stands in the lower left corner, a round of the ground's own tint over
        // the sky: many pixels there differ from the empty view, and they lean to the colour the
        // far map gives the ground.
        int covered = 0;
        double r = 0.0, g = 0.0, b = 0.0;
        for (int y = int(shot.height() * 0.62); y < shot.height(); ++y) {
            for (int x = 0; x < int(shot.width() * 0.25); ++x) {
                const QRgb a = shot.pixel(x, y);
                const QRgb sky = _empty.pixel(x, y);
                if (std::abs(qRed(a) - qRed(sky)) + std::abs(qGreen(a) - qGreen(sky)) + std::abs(qBlue(a) - qBlue(sky)) < 60)
                    continue;
                ++covered;
                r += qRed(a);
                g += qGreen(a);
                b += qBlue(a);
            }
        }
        const double sphere_area = M_PI * std::pow(shot.height() * 0.09, 2.0);
        QVERIFY2(covered > sphere_area * 0.5 && covered < sphere_area * 2.0,
            qPrintable(QStringLiteral("%1 pixels of the far sphere, about %2 expected").arg(covered).arg(sphere_area)));
        const double sum = r + g + b;
        const double weight = double(map.r) + double(map.g) + double(map.b);
        const double shown[] = {r / sum, g / sum, b / sum};
        const double wanted[] = {map.r / weight, map.g / weight, map.b / weight};
        for (int c = 0; c < 3; ++c)
            QVERIFY2(std::abs(shown[c] - wanted[c]) < 0.03,
                qPrintable(QStringLiteral("channel %1: %2 shown, %3 in the far-map colour").arg(c).arg(shown[c]).arg(wanted[c])));
    }

    // With a frame pass on (debanding alone is enough), the last pass encodes the view: the
    // bodies must hand it linear light, or they are encoded twice and wash out. Day and night
    // sides of the planet, and the rock, look the same with and without the pass.
    void a_frame_pass_leaves_the_bodies_as_they_are()
    {
        RenderLog::lines().clear();
        _planet(3, 2, 5, {}, 1.0f);
        _rock(2, QVector3D(1.3f, -0.85f, 0.6f), 0.28f, 40.0, 25.0, 30.0, 77);
        const QImage plain = _render();
        _sky.setProperty("debanding", true);
        QVERIFY(_sky.frame_of(_view.rootObject()->findChild<QQuickItem*>(QStringLiteral("view"))));
        const QImage passed = _render();
        _sky.setProperty("debanding", false);
        QVERIFY(plain.save(shot_path(QStringLiteral("bodies_without_frame_pass.png"))));
        QVERIFY(passed.save(shot_path(QStringLiteral("bodies_with_debanding.png"))));
        QVERIFY2(RenderLog::lines().isEmpty(), qPrintable(RenderLog::lines().join(QLatin1Char('\n'))));

        const int r = int(plain.height() * 0.30f);
        const Sides without = sides_of(plain, r, _sun);
        const Sides with = sides_of(passed, r, _sun);
        const QString sides = QStringLiteral("day %1 -> %2, night %3 -> %4").arg(without.day).arg(with.day).arg(without.night).arg(with.night);
        QVERIFY2(std::abs(with.day - without.day) < 3.0f, qPrintable(sides));
        QVERIFY2(std::abs(with.night - without.night) < 3.0f, qPrintable(sides));
        QVERIFY2(without.night > 3.0f && without.night < without.day * 0.2f, qPrintable(sides));
        // The halo over the sky just beyond the day-side edge.
        const QPoint rim(plain.width() / 2 + int(r * 1.08f), plain.height() / 2);
        const float halo_without = patch(plain, rim.x(), rim.y()), halo_with = patch(passed, rim.x(), rim.y());
        QVERIFY2(halo_without > patch(_empty, rim.x(), rim.y()) + 6.0f, qPrintable(QString::number(halo_without)));
        QVERIFY2(std::abs(halo_with - halo_without) < 4.0f, qPrintable(QStringLiteral("halo %1 -> %2").arg(halo_without).arg(halo_with)));
        // The rock in the lower right: where it stands out of the sky, it shows the same with the pass.
        int rock = 0;
        float rock_change = 0.0f;
        for (int y = 330; y < 430; ++y) {
            for (int x = 485; x < 585; ++x) {
                if (std::abs(luminance(plain.pixel(x, y)) - luminance(_empty.pixel(x, y))) < 15.0f)
                    continue;
                ++rock;
                rock_change += std::abs(luminance(passed.pixel(x, y)) - luminance(plain.pixel(x, y)));
            }
        }
        QVERIFY2(rock > 200, qPrintable(QString::number(rock)));
        QVERIFY2(rock_change / float(rock) < 3.0f, qPrintable(QStringLiteral("rock changes by %1").arg(rock_change / float(rock))));
    }

    // Props stand on the land and take its day: on the sunlit side none of them is a black
    // speck. The props are painted white, then black: the pixels that change are the props.
    void props_on_the_day_side_are_lit()
    {
        RenderLog::lines().clear();
        const float near = 2.2f; // the planet this much nearer the camera: its disc fills the view
        _planet(1, 2, 4, QVector3D(0.0f, 0.0f, near), 1.0f);
        const auto paint = [this](float shade) {
            int painted = 0;
            for (QQuick3DObject* node : _stage->findChildren<QQuick3DObject*>()) {
                auto* table = qobject_cast<BodyInstances*>(node->property("instancing").value<QObject*>());
                if (!table)
                    continue;
                std::vector<BodyInstances::Instance> painted_table = table->instances();
                for (BodyInstances::Instance& one : painted_table)
                    one.color = QVector4D(shade, shade, shade, 1.0f);
                painted += int(painted_table.size());
                table->set_instances(std::move(painted_table));
            }
            return painted;
        };
        QVERIFY(paint(1.0f) > 20);
        const QImage white = _render();
        paint(0.0f);
        const QImage black = _render();
        QVERIFY(white.save(shot_path(QStringLiteral("props_day_side.png"))));
        QVERIFY2(RenderLog::lines().isEmpty(), qPrintable(RenderLog::lines().join(QLatin1Char('\n'))));
        const int radius = int(white.height() * 0.5f / (std::tan(20.0f * 3.14159265f / 180.0f) * (4.6f - near)));
        const QVector3D to_sun = -_sun.normalized();
        int props = 0, dark = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = white.width() / 2 + dx, py = white.height() / 2 + dy;
                if (px < 0 || py < 0 || px >= white.width() || py >= white.height())
                    continue;
                const float x = float(dx) / float(radius), y = -float(dy) / float(radius);
                if (x * x + y * y > 0.8f)
                    continue;
                const QVector3D normal(x, y, std::sqrt(1.0f - x * x - y * y));
                if (QVector3D::dotProduct(normal, to_sun) < 0.5f)
                    continue;
                const float seen = luminance(white.pixel(px, py));
                // Black props are black however lit; white ones show even the night's keep.
                if (seen - luminance(black.pixel(px, py)) < 12.0f)
                    continue;
                ++props;
                dark += seen < 70.0f;
            }
        }
        QVERIFY2(props > 100, qPrintable(QString::number(props)));
        QVERIFY2(dark * 10 < props, qPrintable(QStringLiteral("%1 of %2 prop pixels on the day side near black").arg(dark).arg(props)));
    }

    void three_asteroid_looks()
    {
        const struct { int id; const char* file; } looks[] = {
            {2, "asteroid_metal.png"}, {3, "asteroid_crystal.png"}, {4, "asteroid_isotope.png"}};
        for (const auto& look : looks) {
            RenderLog::lines().clear();
            _rock(look.id, QVector3D(0.0f, 0.0f, 2.0f), 0.5f, 90.0, 20.0, 45.0, look.id * 13);
            const QImage shot = _render();
            QVERIFY(shot.save(shot_path(QString::fromLatin1(look.file))));
            QVERIFY2(RenderLog::lines().isEmpty(), qPrintable(RenderLog::lines().join(QLatin1Char('\n'))));
            QCOMPARE(holes(shot), 0);
            QVERIFY2(edges_differ(shot, _empty) < 3.0f, look.file);
            // The rock stands over the middle of the view, its sunlit side well above the sky.
            const QPoint mid(shot.width() / 2, shot.height() / 2);
            float lit = 0.0f;
            for (int dx = -100; dx <= 100; dx += 20)
                lit = std::max(lit, patch(shot, mid.x() + dx, mid.y()) - patch(_empty, mid.x() + dx, mid.y()));
            QVERIFY2(lit > 30.0f, look.file);
            cleanup();
        }
    }
};

int main(int argc, char** argv)
{
    qputenv("QSG_RHI_BACKEND", "opengl");
    QGuiApplication app(argc, argv);
    TestGuiPlanetRender suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "test_gui_planet_render.moc"
