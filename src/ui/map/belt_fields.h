#pragma once

#include "ui/looks/body_instances.h"
#include "ui/map/view_bounds.h"

#include <QHash>
#include <QPointer>
#include <QVector>
#include <QVector3D>
#include <QVector4D>

#include <functional>
#include <map>
#include <vector>

class BeltShapes;
class QQuick3DGeometry;
class QQuick3DObject;

// Keyed instance groups: the elements of a list (the layer's planets, halos or asteroids) sorted
// by an integer key into one instanced model per key. A group is made the first time its key
// occurs and lives on with no instances once the key is gone, so a rebuild only changes counts.
//
// Instance data is written into the family's own tables and handed to the models once a frame
// (`hand_over`), so a frame that moves a few bodies uploads only the groups they are in.
class BeltFields {
public:
    // The key of an element that is not drawn.
    static constexpr int NO_FIELD = 0;

    // Makes the model node of a new group (mesh and material set); the family gives it its
    // instancing and adds it under the root.
    using Maker = std::function<QQuick3DObject*(int key)>;

    BeltFields(QQuick3DObject* root, Maker maker);
    BeltFields(const BeltFields&) = delete;
    BeltFields& operator=(const BeltFields&) = delete;

    // Sorts the elements into groups by their keys; every instance is cleared, so the dress
    // (colours, custom values) and the callers (transforms) write them all again.
    void slot_by(const QVector<int>& keys, const std::function<void()>& dress = {});

    // A model drawing `mesh` with `material` as its only material, made under the root.
    QQuick3DObject* new_field(QQuick3DGeometry* mesh, QQuick3DObject* material) const;
    // A group drawing the built shape of that key, or none while it is not built.
    QQuick3DObject* new_shape_field(const BeltShapes& shapes, int key, QQuick3DObject* material) const;

    int key_at(int element) const;
    int slot_at(int element) const;
    int size() const { return int(_keys.size()); }
    QQuick3DObject* buffer_of(int key) const;
    std::map<int, QQuick3DObject*> buffers() const;
    const QVector<int>& keys() const { return _made; }
    int count_of(int key) const;

    // The element's instance; nothing for an element without a group.
    void set_transform(int element, const QVector3D& origin, float scale);
    void set_color(int element, const QVector4D& color);
    void set_custom(int element, const QVector4D& custom);
    const BodyInstances::Instance* instance(int element) const;

    // Gives every group written since the last hand-over its table; a group without instances
    // is hidden, since an instanced model with an empty table would draw its mesh once. With
    // bounds that cull, a group gets only the instances of scale above 0 whose sphere (scale ×
    // `set_reach`) can reach the frame, and every group is handed over again when the view moved.
    void hand_over(const ViewBounds& view = {}, bool view_moved = false);
    // How far the mesh reaches from an instance's origin, per unit of its scale: for every group,
    // or for the group of one key (its own shape's reach).
    void set_reach(float reach) { _reach = reach; }
    void set_reach(int key, float reach) { _key_reach.insert(key, reach); }
    // A family switched off draws no group at all (halos faded to nothing); the tables stay.
    void set_shown(bool shown);
    bool shown() const { return _shown; }
    // Instances handed to the renderer at the last hand-over, over every group.
    int handed() const;

private:
    struct Group {
        QPointer<QQuick3DObject> node;
        BodyInstances* instances = nullptr; // a child of the node
        std::vector<BodyInstances::Instance> table;
        std::vector<BodyInstances::Instance> handed; // what the renderer holds
        bool dirty = true;
    };
    void _show(Group& group) const;

    BodyInstances::Instance* _instance_of(int element);

    QPointer<QQuick3DObject> _root;
    Maker _maker;
    QVector<int> _keys;
    QVector<int> _slots;
    QHash<int, Group> _groups;
    QVector<int> _made; // group keys in the order they were made
    float _reach = 1.5f;
    QHash<int, float> _key_reach;
    bool _shown = true;
};
