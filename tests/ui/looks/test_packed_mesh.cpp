/*
 * Checks how generated meshes are packed into one block of vertex floats for drawing. Packing
 * reverses the winding of each triangle, fills in white where a mesh has no colours, and joins
 * several meshes into one buffer with a subset for each. The helpers read the packed bytes back as
 * floats, so the checks see what the renderer would get.
 */
#include "ui/looks/packed_mesh.h"

#include <QTest>

#include <cstring>

namespace {

// One clockwise triangle seen from +z (normals face +z), coloured per corner.
BodyMesh one_triangle()
{
    BodyMesh mesh;
    mesh.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    return mesh;
}

// The packed vertices are raw bytes, so they are copied into a float list instead of being read
// through a cast pointer.
QVector<float> floats_of(const PackedMesh& packed)
{
    QVector<float> out(packed.vertices().size() / qsizetype(sizeof(float)));
    std::memcpy(out.data(), packed.vertices().constData(), size_t(packed.vertices().size()));
    return out;
}

// Signed area of a packed triangle in the xy plane: positive means counter-clockwise.
float area_xy(const QVector<float>& f, int tri)
{
    const int s = PackedMesh::FLOATS_PER_VERTEX;
    const float* a = &f[(tri * 3 + 0) * s];
    const float* b = &f[(tri * 3 + 1) * s];
    const float* c = &f[(tri * 3 + 2) * s];
    // For the packed corners (0,0), (1,0) and (0,1) this gives 1 * 1 - 0 * 0 = 1; in the
    // generator's order it would be -1. Only the sign is used.
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

} // namespace

class TestPackedMesh : public QObject {
    Q_OBJECT
private slots:
    void packing_turns_clockwise_into_counter_clockwise_and_keeps_each_corner_whole()
    {
        const BodyMesh mesh = one_triangle();
        // Makes sure the input really is clockwise: (0,1,0) cross (1,0,0) has a z of -1. Otherwise
        // the check after packing would prove nothing.
        QVERIFY((mesh.positions[1] - mesh.positions[0]).cross(mesh.positions[2] - mesh.positions[0]).z < 0);
        const PackedMesh packed = PackedMesh::of(mesh);
        QCOMPARE(packed.vertex_count(), 3);
        QCOMPARE(packed.vertices().size(), 3 * PackedMesh::STRIDE);
        const QVector<float> f = floats_of(packed);
        QVERIFY(area_xy(f, 0) > 0);
        // The second packed corner is the generator's third, with its own normal and colour.
        const float* second = &f[PackedMesh::FLOATS_PER_VERTEX];
        // A vertex is ten floats: position at 0 to 2, normal at 3 to 5, colour at 6 to 9.
        QCOMPARE(second[0], 1.0f);
        QCOMPARE(second[1], 0.0f);
        QCOMPARE(second[5], 1.0f);
        QCOMPARE(second[8], 1.0f);
        QCOMPARE(second[9], 0.5f);
        QCOMPARE(packed.bounds_min(), QVector3D(0, 0, 0));
        QCOMPARE(packed.bounds_max(), QVector3D(1, 1, 0));
    }

    // The shortest of positions and normals decides, rounded down to whole triangles. Four
    // vertices leave three, and the dropped (5,5,5) must not stretch the bounds either; three
    // positions with two normals leave nothing.
    void uneven_lists_are_cut_to_whole_triangles_and_a_mesh_without_colours_is_white()
    {
        BodyMesh mesh = one_triangle();
        mesh.positions.push_back({5, 5, 5});
        mesh.normals.push_back({0, 0, 1});
        mesh.colors.clear();
        const PackedMesh packed = PackedMesh::of(mesh);
        QCOMPARE(packed.vertex_count(), 3);
        const QVector<float> f = floats_of(packed);
        for (int v = 0; v < 3; ++v)
            for (int c = 6; c < 10; ++c)
                QCOMPARE(f[v * PackedMesh::FLOATS_PER_VERTEX + c], 1.0f);
        QCOMPARE(packed.bounds_max(), QVector3D(1, 1, 0));

        BodyMesh short_normals = one_triangle();
        short_normals.normals.pop_back();
        QVERIFY(PackedMesh::of(short_normals).is_empty());
    }

    // An empty part still takes its place in the subsets, so that a subset's index remains the
    // index of the mesh passed in. Here the ocean stays at index 2 and starts at vertex 3.
    void parts_become_subsets_in_order_with_their_own_bounds()
    {
        const BodyMesh land = one_triangle();
        BodyMesh ocean = one_triangle();
        for (Vec3& p : ocean.positions)
            p = p + Vec3{0, 0, 2};
        const BodyMesh empty;
        const PackedMesh packed = PackedMesh::of({&land, &empty, &ocean});
        QCOMPARE(packed.vertex_count(), 6);
        QCOMPARE(int(packed.subsets().size()), 3);
        QCOMPARE(packed.subsets()[0].first_vertex, 0);
        QCOMPARE(packed.subsets()[0].vertex_count, 3);
        QCOMPARE(packed.subsets()[1].vertex_count, 0);
        QCOMPARE(packed.subsets()[2].first_vertex, 3);
        QCOMPARE(packed.subsets()[2].bounds_min, QVector3D(0, 0, 2));
        QCOMPARE(packed.bounds_min(), QVector3D(0, 0, 0));
        QCOMPARE(packed.bounds_max(), QVector3D(1, 1, 2));
    }
};

QTEST_APPLESS_MAIN(TestPackedMesh)
#include "test_packed_mesh.moc"
