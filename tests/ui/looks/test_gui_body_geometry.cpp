#include "ui/looks/body_geometry.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)

namespace {

// A square of two clockwise (seen from +z) triangles facing the camera on +z, the way the
// generator winds its outside faces.
BodyMesh square(float z)
{
    BodyMesh mesh;
    const Vec3 a{-1, -1, z}, b{-1, 1, z}, c{1, 1, z}, d{1, -1, z};
    mesh.positions = {a, b, c, a, c, d};
    mesh.normals.assign(6, Vec3{0, 0, 1});
    mesh.colors.assign(6, Rgba{1, 1, 1, 1});
    return mesh;
}

} // namespace

class TestGuiBodyGeometry : public QObject {
    Q_OBJECT
private slots:
    void an_uploaded_outside_face_is_drawn_with_back_faces_culled()
    {
        QQuickView view;
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(160, 160);
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setSource(QUrl::fromLocalFile(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/looks/fixtures/body_geometry.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        auto* geometry = view.rootObject()->findChild<BodyGeometry*>(QStringLiteral("geometry"));
        QVERIFY(geometry);
        const BodyMesh mesh = square(0.0f);
        geometry->set_mesh(PackedMesh::of(mesh));
        QCOMPARE(geometry->vertex_count(), 6);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT((shot = view.grabWindow(), qRed(shot.pixel(shot.width() / 2, shot.height() / 2)) > 200), 5000);
        // The corner stays the clear colour: the square does not fill the view.
        QVERIFY(qRed(shot.pixel(2, 2)) < 30);
    }
};

int main(int argc, char** argv)
{
    qputenv("QSG_RHI_BACKEND", "opengl");
    QGuiApplication app(argc, argv);
    TestGuiBodyGeometry suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "test_gui_body_geometry.moc"
