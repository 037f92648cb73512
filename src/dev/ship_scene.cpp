/*
 * Turns a model file into a ShipScene tree. The importer loads and triangulates it, node_of walks
 * the imported nodes recursively and surface_of copies the vertex data of each mesh, so nothing in
 * the result points into the importer's memory. The file's own JSON is then read a second time to
 * decide whether the importer's root is a real node of the file or only a wrapper, because
 * ShipScene's root must hold exactly the file's top-level nodes.
 */
#include "dev/ship_scene.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <boost/json/parse.hpp>

#include <QFile>

#include <cstring>

namespace {

// How many top-level nodes the file's scene names, read from its own JSON; -1 when that cannot
// be told. The importer hands back a lone top-level node as its root and wraps several in a root
// of its own, and only the file says which of the two it did.
int top_level_count(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QByteArray text = file.readAll();
    // A binary glTF starts with a 12-byte header, then the first chunk's 4-byte length and 4-byte
    // type, so the JSON starts at byte 20. A text file is parsed whole.
    if (text.startsWith("glTF")) {
        if (text.size() < 20)
            return -1;
        quint32 length = 0;
        std::memcpy(&length, text.constData() + 12, 4);
        if (qint64(length) > text.size() - 20)
            return -1;
        text = text.mid(20, qsizetype(length));
    }
    boost::system::error_code failed;
    const boost::json::value doc = boost::json::parse(boost::json::string_view(text.constData(), std::size_t(text.size())), failed);
    const boost::json::object* top = failed ? nullptr : doc.if_object();
    const boost::json::array* scenes = top && top->if_contains("scenes") ? top->at("scenes").if_array() : nullptr;
    if (!scenes || scenes->empty())
        return -1;
    std::size_t chosen = 0;
    if (const boost::json::value* scene = top->if_contains("scene"); scene && scene->is_int64())
        chosen = std::size_t(scene->as_int64());
    // A negative scene index has become a huge unsigned number by now, so this one range check
    // turns it away too.
    if (chosen >= scenes->size() || !(*scenes)[chosen].is_object())
        return -1;
    const boost::json::object& scene = (*scenes)[chosen].get_object();
    const boost::json::array* nodes = scene.if_contains("nodes") ? scene.at("nodes").if_array() : nullptr;
    return nodes ? int(nodes->size()) : 0;
}

// Both sides take their elements row by row, so the values pass in order without a transpose.
QMatrix4x4 matrix_of(const aiMatrix4x4& m)
{
    return QMatrix4x4(m.a1, m.a2, m.a3, m.a4, m.b1, m.b2, m.b3, m.b4, m.c1, m.c2, m.c3, m.c4, m.d1, m.d2, m.d3, m.d4);
}

// Normals and uvs end up either empty or as long as positions. A face with an index out of range
// is dropped whole, so the index count stays a multiple of three and each index has its vertex.
ShipScene::Surface surface_of(const aiMesh& mesh)
{
    ShipScene::Surface out;
    out.positions.reserve(mesh.mNumVertices);
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        const aiVector3D& p = mesh.mVertices[i];
        out.positions.emplace_back(p.x, p.y, p.z);
        if (mesh.mNormals) {
            const aiVector3D& n = mesh.mNormals[i];
            out.normals.emplace_back(n.x, n.y, n.z);
        }
        if (mesh.mTextureCoords[0]) {
            const aiVector3D& t = mesh.mTextureCoords[0][i];
            out.uvs.emplace_back(t.x, t.y);
        }
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3)
            continue; // points and lines are no surface
        bool inside = true;
        for (unsigned k = 0; k < 3; ++k)
            inside = inside && face.mIndices[k] < mesh.mNumVertices;
        if (!inside)
            continue;
        out.indices.insert(out.indices.end(), face.mIndices, face.mIndices + 3);
    }
    return out;
}

// Each node keeps its transform relative to its parent. A mesh used by two nodes is copied into
// both.
ShipScene::Node node_of(const aiScene& scene, const aiNode& node)
{
    ShipScene::Node out;
    out.name = QString::fromUtf8(node.mName.C_Str());
    out.local = matrix_of(node.mTransformation);
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
        if (node.mMeshes[i] < scene.mNumMeshes && scene.mMeshes[node.mMeshes[i]])
            out.surfaces.push_back(surface_of(*scene.mMeshes[node.mMeshes[i]]));
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        if (node.mChildren[i])
            out.children.push_back(node_of(scene, *node.mChildren[i]));
    }
    return out;
}

} // namespace

std::optional<ShipScene> ShipScene::read(const QString& path, QString* error)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(QFile::encodeName(path).toStdString(), aiProcess_Triangulate);
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        if (error)
            *error = QString::fromUtf8(importer.GetErrorString());
        return std::nullopt;
    }
    ShipScene out;
    ShipScene::Node top = node_of(*scene, *scene->mRootNode);
    const int count = top_level_count(path);
    // With a count of 1 the importer's root is itself the ship's node, even if it has four
    // children that would look like four top-level nodes. With a count of 3 the root is a wrapper
    // and its three children are taken. When the count is unknown, a root with meshes or with
    // fewer than two children is taken as a node of the file.
    const bool lone = count == 1 || (count < 0 && (top.has_mesh() || top.children.size() < 2));
    if (lone) {
        out.root.children.push_back(std::move(top));
    } else {
        // The importer's own root: its children are the file's top-level nodes.
        out.root.children = std::move(top.children);
    }
    return out;
}
