/*
 * Builds Qt Quick 3D nodes from QML text and manages their place and lifetime. A node from make
 * has no owner until put gives it one.
 */
#include "dev/scene_parts.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuick3DGeometry>
#include <QQuick3DObject>

QQuick3DObject* SceneParts::make(const QObject* near, const QByteArray& qml)
{
    QQmlEngine* engine = qmlEngine(near);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine);
    component.setData("import QtQuick\nimport QtQuick3D\n" + qml, QUrl());
    QObject* made = component.create();
    auto* node = qobject_cast<QQuick3DObject*>(made);
    if (!node) {
        qCritical().noquote() << "lab: a scene part did not build:" << component.errorString();
        delete made;
    }
    return node;
}

void SceneParts::put(QQuick3DObject* node, QQuick3DObject* parent)
{
    if (!node)
        return;
    // The item parent puts the node in the scene; the QObject parent owns and frees it.
    node->setParentItem(parent);
    node->setParent(parent);
}

void SceneParts::drop(QQuick3DObject* node)
{
    if (!node)
        return;
    // Detaching first hides the node now, while deleteLater lets code still running on it finish.
    node->setParentItem(nullptr);
    node->setParent(nullptr);
    node->deleteLater();
}

int SceneParts::triangles(const QQuick3DObject* model)
{
    if (!model)
        return 0;
    const auto* geometry = model->property("geometry").value<QQuick3DGeometry*>();
    if (!geometry)
        return 0;
    const int indices = int(geometry->indexData().size());
    // Indices count as 32-bit: 144 bytes are 36 indices, 12 triangles. Without indices, vertices
    // are counted through the stride, and a zero stride gives 0.
    if (indices > 0)
        return indices / int(sizeof(quint32)) / 3;
    return geometry->stride() > 0 ? int(geometry->vertexData().size() / geometry->stride()) / 3 : 0;
}

void SceneParts::set_material(QQuick3DObject* model, QQuick3DObject* material)
{
    QQmlListReference list(model, "materials");
    if (!list.isValid())
        return;
    list.clear();
    if (material)
        list.append(material);
}
