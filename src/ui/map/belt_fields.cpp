/*
 * Sorts elements into one instanced model per key and keeps their instance data in plain tables
 * until it is handed to the renderer. `slot_by` comes first: it gives each drawn element a group
 * and a slot there, and blanks the tables. The setters then write through `_instance_of`, which
 * marks the group dirty. `hand_over` culls the dirty groups against the view, or all groups when
 * the view moved, and uploads just those whose shown instances differ from what was handed before.
 */
#include "ui/map/belt_fields.h"

#include "ui/looks/belt_shapes.h"
#include "ui/looks/body_geometry.h"
#include "ui/looks/shader_materials.h"

#include <QQmlListReference>
#include <QQuick3DGeometry>
#include <QQuick3DObject>
#include <QVariant>

#include <algorithm>

namespace {
// An instance not staged yet draws nothing.
BodyInstances::Instance blank()
{
    BodyInstances::Instance one;
    // `hand_over` reads the scale back from the matrix and skips 0 when it culls.
    one.transform.scale(0.0f);
    return one;
}
}

BeltFields::BeltFields(QQuick3DObject* root, Maker maker)
    : _root(root)
    , _maker(std::move(maker))
{
}

void BeltFields::slot_by(const QVector<int>& keys, const std::function<void()>& dress)
{
    // A slot is the element's position among those of the same key. Keys {7, 0, 7, 9} give slots
    // {0, -1, 1, 0}, with tables of two instances for 7 and one for 9.
    _keys = keys;
    _slots.resize(keys.size());
    QHash<int, int> counts;
    for (int i = 0; i < keys.size(); ++i) {
        const int key = keys[i];
        if (key == NO_FIELD) {
            _slots[i] = -1;
            continue;
        }
        int& met = counts[key];
        _slots[i] = met++;
    }
    // A key that is gone counts 0 here, so its table empties. `handed` keeps the old instances,
    // and the next `hand_over` sees the difference and clears the model.
    for (auto it = _groups.begin(); it != _groups.end(); ++it) {
        it->table.assign(size_t(counts.value(it.key(), 0)), blank());
        it->dirty = true;
    }
    // New groups in the order their keys first occur, so the order they are made in is fixed.
    for (const int key : keys) {
        // The `contains` test also skips the later occurrences of a key whose group was made in
        // this loop.
        if (key == NO_FIELD || _groups.contains(key))
            continue;
        Group group;
        group.node = _maker ? _maker(key) : nullptr;
        // Without a node the group is still stored with its table, so the setters work for its
        // elements and the maker is not asked for this key again.
        if (group.node) {
            if (_root) {
                group.node->setParent(_root);
                group.node->setParentItem(_root);
            }
            group.instances = new BodyInstances(group.node);
            group.instances->setParent(group.node);
            group.node->setProperty("instancing", QVariant::fromValue(static_cast<QQuick3DInstancing*>(group.instances)));
        }
        group.table.assign(size_t(counts.value(key)), blank());
        _groups.insert(key, std::move(group));
        _made.append(key);
    }
    // Runs last because the setters need the slots, groups and full-size tables to exist.
    if (dress)
        dress();
}

QQuick3DObject* BeltFields::new_field(QQuick3DGeometry* mesh, QQuick3DObject* material) const
{
    QQuick3DObject* model = ShaderMaterials::node("Model");
    if (!model)
        return nullptr;
    model->setProperty("geometry", QVariant::fromValue(mesh));
    if (material) {
        // `materials` is a list property, so the material is appended through a list reference
        // instead of being set.
        QQmlListReference materials(model, "materials");
        materials.append(material);
    }
    // The instances spread over the whole belt: the mesh's own bounds would cull them.
    model->setProperty("castsShadows", false);
    model->setProperty("receivesShadows", false);
    return model;
}

QQuick3DObject* BeltFields::new_shape_field(const BeltShapes& shapes, int key, QQuick3DObject* material) const
{
    const BeltShapes::Mesh shape = shapes.mesh_for(key);
    if (!shape)
        return nullptr;
    // The node is made first, without a mesh, so that it can own the geometry, which then goes
    // when the node does.
    QQuick3DObject* node = new_field(nullptr, material);
    if (!node)
        return nullptr;
    auto* geometry = new BodyGeometry;
    geometry->setParent(node);
    geometry->set_mesh(*shape);
    node->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(geometry)));
    return node;
}

int BeltFields::key_at(int element) const
{
    return element >= 0 && element < _keys.size() ? _keys[element] : NO_FIELD;
}

int BeltFields::slot_at(int element) const
{
    return element >= 0 && element < _slots.size() ? _slots[element] : -1;
}

QQuick3DObject* BeltFields::buffer_of(int key) const
{
    const auto it = _groups.constFind(key);
    return it == _groups.cend() ? nullptr : it->node.data();
}

std::map<int, QQuick3DObject*> BeltFields::buffers() const
{
    // The ordered map lists the groups by ascending key; the hash has no fixed order.
    std::map<int, QQuick3DObject*> all;
    for (auto it = _groups.cbegin(); it != _groups.cend(); ++it)
        all[it.key()] = it->node.data();
    return all;
}

int BeltFields::count_of(int key) const
{
    const auto it = _groups.constFind(key);
    return it == _groups.cend() ? 0 : int(it->table.size());
}

BodyInstances::Instance* BeltFields::_instance_of(int element)
{
    const int slot = slot_at(element);
    if (slot < 0)
        return nullptr;
    // A slot of 0 or more proves the element in range for `_keys` too, since both lists have the
    // same length.
    const auto it = _groups.find(_keys[element]);
    if (it == _groups.end() || size_t(slot) >= it->table.size())
        return nullptr;
    // Marked here because the caller writes through the returned pointer. The const lookup below
    // leaves the flag alone.
    it->dirty = true;
    return &it->table[size_t(slot)];
}

const BodyInstances::Instance* BeltFields::instance(int element) const
{
    const int slot = slot_at(element);
    if (slot < 0)
        return nullptr;
    const auto it = _groups.constFind(_keys[element]);
    if (it == _groups.cend() || size_t(slot) >= it->table.size())
        return nullptr;
    return &it->table[size_t(slot)];
}

void BeltFields::set_transform(int element, const QVector3D& origin, float scale)
{
    if (BodyInstances::Instance* one = _instance_of(element)) {
        // `translate` and `scale` multiply onto the current matrix, so the last transform must go
        // first. Scaling after translating leaves the origin unscaled in column 3, where
        // `hand_over` reads it.
        one->transform.setToIdentity();
        one->transform.translate(origin);
        one->transform.scale(scale);
    }
}

void BeltFields::set_color(int element, const QVector4D& color)
{
    if (BodyInstances::Instance* one = _instance_of(element))
        one->color = color;
}

void BeltFields::set_custom(int element, const QVector4D& custom)
{
    if (BodyInstances::Instance* one = _instance_of(element))
        one->custom = custom;
}

void BeltFields::hand_over(const ViewBounds& view, bool view_moved)
{
    for (auto it = _groups.begin(); it != _groups.end(); ++it) {
        Group& group = *it;
        // A moved view can change what a group shows even when its table did not change.
        if (!group.dirty && !view_moved)
            continue;
        const double reach = double(_key_reach.value(it.key(), _reach));
        group.dirty = false;
        std::vector<BodyInstances::Instance> shown;
        if (!view.culls()) {
            shown = group.table;
        } else {
            shown.reserve(group.table.size());
            for (const BodyInstances::Instance& one : group.table) {
                const float scale = one.transform(0, 0);
                // Written as a negated test so that a NaN scale is dropped as well.
                if (!(scale > 0.0f))
                    continue; // not staged, or drawn by the near detail
                const Vec3d origin {one.transform(0, 3), one.transform(1, 3), one.transform(2, 3)};
                // With scale 2 and a reach of 1.5 the instance is tested as a sphere of radius 3.
                if (view.reaches(origin, double(scale) * reach))
                    shown.push_back(one);
            }
        }
        // A view that moved without changing what a group shows uploads nothing.
        const bool same = shown.size() == group.handed.size()
            && std::equal(shown.begin(), shown.end(), group.handed.begin(), [](const auto& a, const auto& b) {
                   return a.transform == b.transform && a.color == b.color && a.custom == b.custom;
               });
        if (!same) {
            group.handed = std::move(shown);
            if (group.instances)
                group.instances->set_instances(group.handed);
        }
        _show(group);
    }
}

void BeltFields::_show(Group& group) const
{
    // Tests what was handed over, not the table, so a group whose instances were all culled is
    // hidden too.
    if (group.node)
        group.node->setProperty("visible", _shown && !group.handed.empty());
}

void BeltFields::set_shown(bool shown)
{
    if (_shown == shown)
        return;
    _shown = shown;
    // Only visibility changes here; the models keep their instances, so switching back on needs no
    // upload.
    for (Group& group : _groups)
        _show(group);
}

int BeltFields::handed() const
{
    // Counts what the groups hold even while the family is switched off.
    int all = 0;
    for (const Group& group : _groups)
        all += int(group.handed.size());
    return all;
}
