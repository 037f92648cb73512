#pragma once

#include "ui/looks/packed_mesh.h"

#include <QQuick3DGeometry>
#include <QtQml/qqmlregistration.h>

// A drawable generator mesh: the vertex bytes of a PackedMesh uploaded with position, normal and
// colour attributes, one subset per packed part so that a model can give each part its own
// material (land and ocean of one planet). Lives on the GUI thread; workers hand over packed bytes.
class BodyGeometry : public QQuick3DGeometry {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int vertex_count READ vertex_count NOTIFY mesh_changed)
public:
    explicit BodyGeometry(QQuick3DObject* parent = nullptr);

    void set_mesh(const PackedMesh& mesh);
    int vertex_count() const { return _vertex_count; }

signals:
    void mesh_changed();

private:
    int _vertex_count = 0;
};
