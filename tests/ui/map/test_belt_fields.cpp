// Keyed instance groups: slotting by key, groups made once and kept at zero, instance data
// written per element and handed over per group.

#include "planetgen/mesh_checks.h"

#include "ui/map/belt_camera.h"
#include "ui/map/belt_fields.h"
#include "ui/map/map_screen.h"

#include <QQuick3DObject>
#include <QTest>

namespace {
// A scene node that draws nothing, to stand for a group's model.
class Node : public QQuick3DObject {
protected:
    QSSGRenderGraphObject* updateSpatialNode(QSSGRenderGraphObject* node) override { return node; }
};
}

class TestBeltFields : public QObject {
    Q_OBJECT

private slots:
    void slotting_counts_each_key_and_keeps_unused_groups()
    {
        Node root;
        QVector<int> made;
        BeltFields fields(&root, [&made](int key) {
            made << key;
            return static_cast<QQuick3DObject*>(new Node);
        });
        int dressed = 0;
        fields.slot_by({5, 0, 5, 7}, [&] { ++dressed; });
        QCOMPARE(dressed, 1);
        QCOMPARE(fields.size(), 4);
        const QVector<int> placed {fields.slot_at(0), fields.slot_at(1), fields.slot_at(2), fields.slot_at(3)};
        QCOMPARE(placed, (QVector<int> {0, -1, 1, 0}));
        QCOMPARE(fields.count_of(5), 2);
        QCOMPARE(fields.count_of(7), 1);
        QCOMPARE(fields.keys(), (QVector<int> {5, 7}));
        QVERIFY(!fields.buffer_of(BeltFields::NO_FIELD));
        QCOMPARE(fields.buffer_of(5)->parentItem(), &root);

        fields.slot_by({7});
        QCOMPARE(fields.count_of(5), 0); // kept, empty
        QCOMPARE(fields.count_of(7), 1);
        QCOMPARE(made, (QVector<int> {5, 7})); // no group made twice
        QCOMPARE(fields.buffers().size(), size_t(2));
        QCOMPARE(fields.key_at(1), BeltFields::NO_FIELD);
        QCOMPARE(fields.slot_at(1), -1);
        QCOMPARE(fields.key_at(-1), BeltFields::NO_FIELD);
    }

    void instances_are_written_per_element_and_handed_over_per_group()
    {
        Node root;
        BeltFields fields(&root, [](int) { return static_cast<QQuick3DObject*>(new Node); });
        fields.slot_by({3, 3, 0, 4});
        // Not staged yet: an instance draws nothing.
        QCOMPARE(fields.instance(0)->transform.map(QVector3D(1, 1, 1)), QVector3D(0, 0, 0));
        fields.set_transform(1, {10.0f, 0.0f, 4.0f}, 2.0f);
        fields.set_color(1, {0.5f, 0.25f, 1.0f, 1.0f});
        fields.set_custom(1, {1.0f, 2.0f, 3.0f, 4.0f});
        fields.set_transform(2, {1.0f, 1.0f, 1.0f}, 1.0f); // an element without a group: ignored
        QVERIFY(!fields.instance(2));
        const BodyInstances::Instance* one = fields.instance(1);
        QCOMPARE(one->transform.map(QVector3D(1, 0, 0)), QVector3D(12.0f, 0.0f, 4.0f));
        QCOMPARE(one->color, QVector4D(0.5f, 0.25f, 1.0f, 1.0f));
        fields.hand_over();
        auto* instances = fields.buffer_of(3)->findChild<BodyInstances*>();
        QVERIFY(instances);
        QCOMPARE(instances->count(), 2);
        QCOMPARE(instances->instances()[1].custom, QVector4D(1.0f, 2.0f, 3.0f, 4.0f));
        // A new slotting clears every instance until it is written again.
        fields.slot_by({3, 3, 0, 4});
        QCOMPARE(fields.instance(1)->transform.map(QVector3D(1, 0, 0)), QVector3D(0, 0, 0));
    }

    void a_group_is_culled_by_its_own_reach()
    {
        BeltCamera camera;
        camera.set_frame_size({1280, 720});
        camera.set_focus({0.0, 500.0});
        camera.apply();
        Node root;
        BeltFields fields(&root, [](int) { return static_cast<QQuick3DObject*>(new Node); });
        fields.slot_by({3, 4});
        // Both far off the side of the view; only the group whose shape reaches that far keeps it.
        fields.set_transform(0, {5000.0f, 0.0f, 500.0f}, 1.0f);
        fields.set_transform(1, {5000.0f, 0.0f, 500.0f}, 1.0f);
        fields.set_reach(4, 20000.0f);
        fields.hand_over(ViewBounds::of(camera), true);
        QCOMPARE(fields.buffer_of(3)->findChild<BodyInstances*>()->count(), 0);
        QCOMPARE(fields.buffer_of(4)->findChild<BodyInstances*>()->count(), 1);
        QCOMPARE(fields.handed(), 1);
    }

    void the_fallback_sphere_faces_outwards()
    {
        // Wound as the generator winds its bodies, a closed sphere encloses a positive volume;
        // the other way round the map would show its inside, dark on the sun's side.
        const BodyMesh sphere = MapScreen::planet_sphere();
        QCOMPARE(sphere.triangle_count(), size_t(2 * MapScreen::PLANET_SIDES * MapScreen::PLANET_RINGS));
        QVERIFY(MeshChecks::signed_volume({&sphere}) > 0.0);
    }
};

QTEST_MAIN(TestBeltFields)
#include "test_belt_fields.moc"
