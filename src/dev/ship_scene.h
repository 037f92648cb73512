#pragma once

#include <QMatrix4x4>
#include <QString>
#include <QVector2D>
#include <QVector3D>

#include <optional>
#include <vector>

// A ship's source model read from a glTF file (.glb or .gltf): the tree of named nodes as the
// file has it, each with its own transform and its meshes. Nothing is flattened, merged or moved.
// The root is always a node of our own that holds the file's top-level nodes, so a file whose
// scene has a single top-level node still has that node examined like any other.
class ShipScene {
public:
    // One triangle surface with its vertex arrays as the file gives them (texture coordinates
    // empty when it has none), wound counter-clockwise seen from outside.
    struct Surface {
        std::vector<QVector3D> positions;
        std::vector<QVector3D> normals;
        std::vector<QVector2D> uvs;
        std::vector<unsigned> indices;
    };
    struct Node {
        QString name;
        QMatrix4x4 local;
        std::vector<Surface> surfaces; // empty: not a mesh node
        std::vector<Node> children;
        bool has_mesh() const { return !surfaces.empty(); }
    };

    // The model in `path`; none, with the importer's reason in `error`, when it cannot be read.
    static std::optional<ShipScene> read(const QString& path, QString* error = nullptr);

    Node root;
};
