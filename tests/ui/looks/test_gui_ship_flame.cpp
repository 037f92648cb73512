// The engine flame's shader as a player sees it: its colours from the baked ramp, root to tip,
// its strength from the instance's thrust on the map, and its flicker by each ship's phase.

#include "ui/looks/body_geometry.h"
#include "ui/looks/body_instances.h"
#include "ui/looks/mesh_file.h"
#include "ui/looks/shader_materials.h"
#include "ui/looks/ship_material.h"
#include "support/render_log.h"

#include <QGuiApplication>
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

class TestGuiShipFlame : public QObject {
    Q_OBJECT
    std::unique_ptr<QQuickView> _window;
    QQuick3DObject* _stage = nullptr;

    void _open()
    {
        _window = std::make_unique<QQuickView>();
        _window->engine()->addImportPath(QStringLiteral("qrc:/"));
        _window->setResizeMode(QQuickView::SizeRootObjectToView);
        _window->resize(320, 160);
        _window->setSource(QUrl::fromLocalFile(fixture("flame_stage.qml")));
        QCOMPARE(_window->status(), QQuickView::Ready);
        ShaderMaterials::set_engine(_window->engine());
        _stage = _window->rootObject()->findChild<QQuick3DObject*>(QStringLiteral("stage"));
        QVERIFY(_stage);
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }

    // The scout's flame mesh in `material`; its root sits right of its tip, as it points to −x.
    QQuick3DObject* _flame(const ShipMaterial& recipe)
    {
        QQuick3DObject* model = ShaderMaterials::node("Model");
        if (!model)
            return nullptr;
        model->setParent(_stage);
        model->setParentItem(_stage);
        auto* geometry = new BodyGeometry(model);
        const std::shared_ptr<const PackedMesh> mesh = MeshFile::load(SCOUT_FLAME);
        if (!mesh)
            return nullptr;
        geometry->set_mesh(*mesh);
        model->setProperty("geometry", QVariant::fromValue<QQuick3DGeometry*>(geometry));
        QQuick3DObject* material = recipe.make(_window->engine(), model);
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
};

int main(int argc, char** argv)
{
    qputenv("QSG_RHI_BACKEND", "opengl");
    QGuiApplication app(argc, argv);
    TestGuiShipFlame suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "test_gui_ship_flame.moc"
