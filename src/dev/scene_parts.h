#pragma once

#include <QByteArray>

class QObject;
class QQuick3DObject;

// Small scene operations the benches share: nodes made from a few lines of QML with the engine
// of the bench's scene, placed under a parent, and taken out again.
class SceneParts {
public:
    SceneParts() = delete;

    // A node from QML text (importing QtQuick and QtQuick3D), made with the engine `near`
    // belongs to; none, with an error line, when it does not compile.
    static QQuick3DObject* make(const QObject* near, const QByteArray& qml);
    static void put(QQuick3DObject* node, QQuick3DObject* parent);
    // Detaches a node at once and frees it when the event loop next runs.
    static void drop(QQuick3DObject* node);
    // The triangles of a model's geometry: its vertex count (or index count) divided by three.
    static int triangles(const QQuick3DObject* model);
    // Replaces a model's materials by one.
    static void set_material(QQuick3DObject* model, QQuick3DObject* material);
};
