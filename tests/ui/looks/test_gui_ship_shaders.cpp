// The ship part shaders as a player sees them: the engine flame's colours from the baked ramp,
// root to tip, its strength from the instance's thrust on the map and its flicker by each ship's
// phase; a baked hull in its packed pictures, painted where its mask says.

#include "ui/looks/body_geometry.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/mesh_file.h"
#include "ui/looks/shader_materials.h"
#include "ui/looks/ship_material.h"
#include "support/render_log.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <boost/json.hpp>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)

namespace {

const QString SCOUT_FLAME = QStringLiteral("assets/ships/scout_flame.json");
const QString SCOUT_FLAME_MATERIAL = QStringLiteral("assets/ships/scout_flame_material.json");

QString fixture(const char* name)
{
    return QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/looks/fixtures/") + QLatin1String(name);
}

// What the flame pixels of one part of the picture add up to.
struct Glow {
    int lit = 0;
    double red = 0.0, green = 0.0, blue = 0.0;
    double light() const { return red + green + blue; }
};

Glow glow_of(const QImage& shot, QRect part)
{
    Glow g;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) < 30)
                continue;
            ++g.lit;
            g.red += qRed(p);
            g.green += qGreen(p);
            g.blue += qBlue(p);
        }
    }
    return g;
}

} // namespace

class TestGuiShipShaders : public QObject {
    Q_OBJECT
    std::unique_ptr<QQuickView> _window;
    QQuick3DObject* _stage = nullptr;

    void _open(const char* stage = "flame_stage.qml", QSize size = {320, 160})
    {
        _window = std::make_unique<QQuickView>();
        _window->engine()->addImportPath(QStringLiteral("qrc:/"));
        _window->setResizeMode(QQuickView::SizeRootObjectToView);
        _window->resize(size);
        _window->setSource(QUrl::fromLocalFile(fixture(stage)));
        QCOMPARE(_window->status(), QQuickView::Ready);
        ShaderMaterials::set_engine(_window->engine());
        _stage = _window->rootObject()->findChild<QQuick3DObject*>(QStringLiteral("stage"));
        QVERIFY(_stage);
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }

    // The scout's flame mesh in `material`; its root sits right of its tip, as it points to −x.
    QQuick3DObject* _flame(const ShipMaterial& recipe) { return _part(SCOUT_FLAME, recipe); }

    QQuick3DObject* _part(const QString& mesh_file, const ShipMaterial& recipe)
    {
        QQuick3DObject* model = ShaderMaterials::node("Model");
        if (!model)
            return nullptr;
        model->setParent(_stage);
        model->setParentItem(_stage);
        auto* geometry = new BodyGeometry(model);
        const std::shared_ptr<const PackedMesh> mesh = MeshFile::load(mesh_file);
        if (!mesh)
            return nullptr;
        geometry->set_mesh(*mesh);
        model->setProperty("geometry", QVariant::fromValue<QQuick3DGeometry*>(geometry));
        QQuick3DObject* material = recipe.make(_window->engine(), _stage);
        if (!material)
            return nullptr;
        QQmlListReference(model, "materials").append(material);
        return model;
    }

    // A flame of a material file, centred and four times its size: from x −1.1 (tip) to 1.1 (root).
    QQuick3DObject* _placed_flame(const QString& material_file)
    {
        const auto recipe = ShipMaterial::load(material_file);
        QQuick3DObject* flame = recipe ? _flame(*recipe) : nullptr;
        if (flame) {
            flame->setProperty("scale", QVector3D(4.0f, 4.0f, 4.0f));
            flame->setProperty("position", QVector3D(2.58f, 0.0f, 0.0f));
        }
        return flame;
    }

    // The picture once anything of the flame shows.
    QImage _lit_shot()
    {
        QImage shot;
        const QRect whole(0, 0, 320, 160);
        [&] { QTRY_VERIFY_WITH_TIMEOUT((shot = _window->grabWindow(), glow_of(shot, whole).lit > 50), 5000); }();
        return shot;
    }

private slots:
    void initTestCase()
    {
        RenderLog::install();
    }

    void cleanup()
    {
        if (_window)
            _window->hide();
        _window.reset();
        _stage = nullptr;
        RenderLog::lines().clear();
    }

    void a_baked_flame_runs_through_its_ramp_from_root_to_tip()
    {
        _open();
        QVERIFY(_placed_flame(fixture("ramp_flame_material.json")));
        const QImage shot = _lit_shot();
        // Red along the root half (the right), blue along the tip half (the left).
        const Glow tip = glow_of(shot, QRect(0, 0, 160, 160));
        const Glow root = glow_of(shot, QRect(160, 0, 160, 160));
        QVERIFY2(root.lit > 20 && tip.lit > 20, qPrintable(QStringLiteral("%1 %2").arg(root.lit).arg(tip.lit)));
        QVERIFY2(root.red > 2.0 * root.blue, qPrintable(QStringLiteral("root %1 %2").arg(root.red).arg(root.blue)));
        QVERIFY2(tip.blue > 2.0 * tip.red, qPrintable(QStringLiteral("tip %1 %2").arg(tip.red).arg(tip.blue)));
        QVERIFY(root.green < 0.1 * root.red && tip.green < 0.1 * tip.blue);
        QCOMPARE(RenderLog::lines(), QStringList());
    }

    void a_ramp_that_is_no_list_of_stops_leaves_the_plain_flame_with_a_line()
    {
        _open();
        QVERIFY(_placed_flame(fixture("broken_ramp_flame_material.json")));
        QCOMPARE(RenderLog::lines().size(), 1);
        QVERIFY2(RenderLog::lines().first().contains(QStringLiteral("\"flame_ramp\" holds no stops")), qPrintable(RenderLog::lines().first()));
        // Its mesh's warm colours times the flame colour: more red than blue everywhere.
        const Glow all = glow_of(_lit_shot(), QRect(0, 0, 320, 160));
        QVERIFY2(all.red > 1.5 * all.blue, qPrintable(QStringLiteral("%1 %2").arg(all.red).arg(all.blue)));
    }

    void instanced_flames_burn_by_their_thrust_and_flicker_by_their_phase()
    {
        _open();
        // As the map draws it: the material's own thrust stays 0, each instance carries its own.
        const auto scout = ShipMaterial::load(SCOUT_FLAME_MATERIAL);
        QVERIFY(scout);
        const ShipMaterial recipe = scout->with("flicker", 0.5).with("flame_energy", 0.4).with("thrust_flat", 0.0);
        QQuick3DObject* flame = _flame(recipe);
        QVERIFY(flame);
        QQmlListReference materials(flame, "materials");
        QQuick3DObject* material = qobject_cast<QQuick3DObject*>(materials.at(0));
        QVERIFY(material);
        material->setProperty("vertexShader", QUrl(QStringLiteral("ship_flame_instanced.vert")));
        BodyInstances* table = BodyInstances::attach(flame);
        QVERIFY(table);
        // Above: phase 0.25, at its brightest at clock 0; below: phase 0.75, at its dimmest.
        std::vector<BodyInstances::Instance> instances(2);
        for (int i = 0; i < 2; ++i) {
            instances[std::size_t(i)].transform.translate(2.58f, i == 0 ? 0.8f : -0.8f, 0.0f);
            instances[std::size_t(i)].transform.scale(4.0f);
        }
        instances[0].custom = QVector4D(1.0f, 0.25f, 0.0f, 0.0f);
        instances[1].custom = QVector4D(1.0f, 0.75f, 0.0f, 0.0f);
        table->set_instances(instances);
        const QRect above(0, 0, 320, 80), below(0, 80, 320, 80);
        const QImage shot = _lit_shot();
        const Glow bright = glow_of(shot, above), dim = glow_of(shot, below);
        QVERIFY2(dim.lit > 20, qPrintable(QString::number(dim.lit)));
        QVERIFY2(bright.light() > 2.0 * dim.light(), qPrintable(QStringLiteral("%1 %2").arg(bright.light()).arg(dim.light())));

        // A quarter turn of the 6 Hz clock later both stand at their mean.
        material->setProperty("flicker_clock", 1.0 / 24.0);
        QImage later;
        QTRY_VERIFY_WITH_TIMEOUT((later = _window->grabWindow(),
                                  std::abs(glow_of(later, above).light() - glow_of(later, below).light())
                                      < 0.15 * glow_of(later, above).light()), 5000);
        QCOMPARE(RenderLog::lines(), QStringList());
    }

    void a_baked_hull_wears_its_pictures_and_takes_the_paint_where_its_mask_says()
    {
        // A square facing the camera, texture coordinates from its bottom left, and packed
        // pictures of 8 × 8: red above, green below; the right half masked for paint. The
        // occlusion-roughness-metal-glow picture: no occlusion, rough, not metal, no glow.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QImage albedo(8, 8, QImage::Format_RGBA8888);
        QImage orm(8, 8, QImage::Format_RGBA8888);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                albedo.setPixelColor(x, y, QColor(y < 4 ? 220 : 0, y < 4 ? 0 : 220, 0, x < 4 ? 0 : 255));
                orm.setPixelColor(x, y, QColor(255, 200, 0, 0));
            }
        }
        const QString albedo_file = folder.filePath(QStringLiteral("hull_albedo.png"));
        const QString orm_file = folder.filePath(QStringLiteral("hull_orm.png"));
        QVERIFY(albedo.save(albedo_file) && orm.save(orm_file));
        const QString mesh_file = folder.filePath(QStringLiteral("square.json"));
        QFile mesh(mesh_file);
        QVERIFY(mesh.open(QIODevice::WriteOnly));
        const boost::json::object square_mesh {
            {"palette", boost::json::array {boost::json::array {"#ffffff", 0.0}}},
            {"points", boost::json::array {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}},
            {"normals", boost::json::array {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}},
            {"uvs", boost::json::array {0, 0, 1, 0, 1, 1, 0, 1}},
            {"faces", boost::json::array {0, 3, 2, 0, 0, 2, 1, 0}}};
        mesh.write(QByteArray::fromStdString(boost::json::serialize(square_mesh)));
        mesh.close();
        boost::json::object hull {{"type", "ship_hull"}, {"albedo_map", albedo_file.toStdString()},
                                  {"orm_map", orm_file.toStdString()}, {"paint_flat", 1.0},
                                  {"march_tint", boost::json::array {0.0, 0.0, 1.0, 1.0}}};
        const auto recipe = ShipMaterial::from(hull, QStringLiteral("baked hull"));
        QVERIFY(recipe);

        _open("hull_stage.qml", {160, 160});
        QQuick3DObject* square = _part(mesh_file, *recipe);
        QVERIFY(square);
        QQmlListReference materials(square, "materials");
        QCOMPARE(materials.at(0)->property("maps_on").toDouble(), 1.0);
        // The square spans the middle of the view; look well inside each of its quarters.
        QImage shot;
        const auto at = [&shot](int x, int y) { return QColor(shot.pixel(x, y)); };
        QTRY_VERIFY_WITH_TIMEOUT((shot = _window->grabWindow(), at(60, 60).red() > 60), 5000);
        const QColor top_left = at(60, 60), bottom_left = at(60, 100), right = at(100, 80);
        const QString seen = QStringLiteral("top left %1, bottom left %2, right %3")
            .arg(top_left.name(), bottom_left.name(), right.name());
        QVERIFY2(top_left.red() > 3 * top_left.green() && top_left.red() > 3 * top_left.blue(), qPrintable(seen));
        QVERIFY2(bottom_left.green() > 3 * bottom_left.red() && bottom_left.green() > 3 * bottom_left.blue(), qPrintable(seen));
        // Painted in full: the fleet's colour in place of the picture's.
        QVERIFY2(right.blue() > 3 * right.red() && right.blue() > 3 * right.green(), qPrintable(seen));
        QCOMPARE(RenderLog::lines(), QStringList());
    }

    void a_hull_whose_pictures_are_missing_keeps_its_paint_with_a_line()
    {
        boost::json::object hull {{"type", "ship_hull"}, {"albedo_map", "assets/ships/hulls/none_hull_albedo.png"},
                                  {"orm_map", "assets/ships/hulls/none_hull_orm.png"}};
        const auto recipe = ShipMaterial::from(hull, QStringLiteral("baked hull"));
        QVERIFY(recipe);
        _open("hull_stage.qml", {160, 160});
        QQuick3DObject* material = recipe->make(_window->engine(), _stage);
        QVERIFY(material);
        QCOMPARE(material->property("maps_on").toDouble(), 0.0);
        const QString lines = RenderLog::lines().join(QLatin1Char('\n'));
        QCOMPARE(RenderLog::lines().size(), 2);
        QVERIFY2(lines.contains(QStringLiteral("none_hull_albedo.png cannot be loaded"))
                     && lines.contains(QStringLiteral("none_hull_orm.png cannot be loaded")), qPrintable(lines));
    }
};

int main(int argc, char** argv)
{
    qputenv("QSG_RHI_BACKEND", "opengl");
    QGuiApplication app(argc, argv);
    TestGuiShipShaders suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "test_gui_ship_shaders.moc"
