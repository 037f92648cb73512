/*
 * Hands a PackedMesh to Qt Quick 3D as one interleaved triangle buffer, describing its layout
 * first and then its bytes, bounds and optional subsets.
 */
#include "ui/looks/body_geometry.h"

BodyGeometry::BodyGeometry(QQuick3DObject* parent) : QQuick3DGeometry(parent) { }

void BodyGeometry::set_mesh(const PackedMesh& mesh)
{
    // Attributes are appended, so without this reset a second mesh would add its layout on top of
    // the first one's.
    clear();
    setPrimitiveType(QQuick3DGeometry::PrimitiveType::Triangles);
    setStride(PackedMesh::STRIDE);
    addAttribute(QQuick3DGeometry::Attribute::PositionSemantic, PackedMesh::POSITION_OFFSET,
                 QQuick3DGeometry::Attribute::F32Type);
    addAttribute(QQuick3DGeometry::Attribute::NormalSemantic, PackedMesh::NORMAL_OFFSET,
                 QQuick3DGeometry::Attribute::F32Type);
    addAttribute(QQuick3DGeometry::Attribute::ColorSemantic, PackedMesh::COLOR_OFFSET,
                 QQuick3DGeometry::Attribute::F32Type);
    setVertexData(mesh.vertices());
    setBounds(mesh.bounds_min(), mesh.bounds_max());
    // With a single part the whole buffer is drawn; several parts become subsets, one material each.
    if (mesh.subsets().size() > 1) {
        for (const PackedMesh::Subset& part : mesh.subsets())
            addSubset(quint32(part.first_vertex), quint32(part.vertex_count), part.bounds_min, part.bounds_max);
    }
    // The count is stored before the signal, so a binding that reads vertex_count on mesh_changed
    // sees the new mesh.
    _vertex_count = mesh.vertex_count();
    update();
    emit mesh_changed();
}
