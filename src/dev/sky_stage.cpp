/*
 * Builds one 3D view from inline QML, gives it the shared light and a sky, and turns its camera.
 * The view exposes its camera and environment as the properties eye and look, and the functions
 * here reach them only by those names, so the QML text and the code must change together.
 */
#include "dev/sky_stage.h"

#include "ui/looks/belt_light.h"
#include "ui/looks/belt_sky.h"
#include "ui/looks/planet_look.h"
#include "ui/map/belt_camera.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuick3DObject>
#include <QQuickItem>
#include <QVector3D>

namespace {
// The view's camera and environment are reached through properties: nodes declared inside a
// view are not its object children.
constexpr const char* FRAME = R"(import QtQuick
import QtQuick3D
View3D {
    anchors.fill: parent
    property Node eye: eye_node
    property SceneEnvironment look: look_node
    camera: eye_node
    environment: look_node
    PerspectiveCamera { id: eye_node; objectName: "Eye"; clipNear: 1; clipFar: 11000 }
    SceneEnvironment { id: look_node; objectName: "Look"; backgroundMode: SceneEnvironment.Color }
}
)";
}

// The item near only lends its QML engine. The view comes back without a parent, so the caller has
// to give it one; null means no engine or a failed build. Without a sky the view is still made,
// lit and aimed.
QQuickItem* SkyStage::stand(const QQuickItem* near, BeltSky* sky)
{
    QQmlEngine* engine = near ? qmlEngine(near) : nullptr;
    if (!engine)
        return nullptr;
    QQmlComponent frame(engine);
    frame.setData(FRAME, QUrl(QStringLiteral("qrc:/Quivern/Dev/dev/SkyFrame.qml")));
    auto* view = qobject_cast<QQuickItem*>(frame.create());
    if (!view) {
        qCritical().noquote() << "sky_lab: a frame does not build:" << frame.errorString();
        return nullptr;
    }
    QObject* look = view->property("look").value<QObject*>();
    PlanetLook::light()->apply(nullptr, look);
    if (sky)
        sky->apply(view);
    // Starts from the belt camera's own angle and field of view, so the frame is usable before
    // anyone aims it.
    aim(view, BeltCamera::PITCH_DEGREES, 0.0, BeltCamera::FOV);
    return view;
}

QQuick3DObject* SkyStage::eye(const QQuickItem* view)
{
    return view ? qobject_cast<QQuick3DObject*>(view->property("eye").value<QObject*>()) : nullptr;
}

// Angles are in degrees, pitch about x and yaw about y, with no roll. A null view or one without
// an eye is left alone.
void SkyStage::aim(QQuickItem* view, double pitch, double yaw, double fov)
{
    QQuick3DObject* camera = eye(view);
    if (!camera)
        return;
    camera->setProperty("eulerRotation", QVector3D(float(pitch), float(yaw), 0.0f));
    camera->setProperty("fieldOfView", fov);
}
