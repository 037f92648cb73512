/*
 * Feeds per-instance transforms, colours and custom values to Qt Quick 3D and recycles the tables
 * that hold them. Setters change the instance list and mark it dirty; the packed bytes are rebuilt
 * only when the renderer next asks for them. A table goes from the spare list to a model and
 * returns, emptied, when that model is destroyed.
 */
#include "ui/looks/body_instances.h"

#include <QPointer>
#include <QVariant>

namespace {

QList<QPointer<BodyInstances>>& spare()
{
    static QList<QPointer<BodyInstances>> kept;
    return kept;
}

} // namespace

BodyInstances::BodyInstances(QQuick3DObject* parent) : QQuick3DInstancing(parent) { }

BodyInstances* BodyInstances::attach(QQuick3DObject* model)
{
    if (!model)
        return nullptr;
    BodyInstances* table = nullptr;
    // Entries are weak pointers, so one whose table has since been destroyed comes out null and is
    // skipped; a new table is made only once the list runs out.
    while (!table && !spare().isEmpty())
        table = spare().takeLast();
    if (!table)
        table = new BodyInstances;
    model->setProperty("instancing", QVariant::fromValue(static_cast<QQuick3DInstancing*>(table)));
    QPointer<BodyInstances> guarded(table);
    // The table has no parent, so it outlives the model. It is emptied before it is handed back,
    // so the next model starts with no instances.
    QObject::connect(model, &QObject::destroyed, table, [guarded] {
        if (!guarded)
            return;
        guarded->set_instances({});
        spare().append(guarded);
    });
    return table;
}

void BodyInstances::set_instances(std::vector<Instance> instances)
{
    _instances = std::move(instances);
    _dirty = true;
    markDirty();
    emit instances_changed();
}

void BodyInstances::set_custom(int index, const QVector4D& custom)
{
    // An unchanged value returns early, which spares the rebuild and upload for a caller that sets
    // it every frame. No signal follows a change, as the count stays the same.
    if (index < 0 || index >= count() || _instances[std::size_t(index)].custom == custom)
        return;
    _instances[std::size_t(index)].custom = custom;
    _dirty = true;
    markDirty();
}

std::vector<BodyInstances::Instance> BodyInstances::of_props(const PropBuffer& props)
{
    std::vector<Instance> out;
    out.reserve(props.transforms.size());
    for (std::size_t i = 0; i < props.transforms.size(); ++i) {
        const PropTransform& t = props.transforms[i];
        Instance one;
        // QMatrix4x4 takes its values row by row, so the basis vectors x, y, z and the origin end
        // up as columns.
        one.transform = QMatrix4x4(t.x.x, t.y.x, t.z.x, t.origin.x,
                                   t.x.y, t.y.y, t.z.y, t.origin.y,
                                   t.x.z, t.y.z, t.z.z, t.origin.z,
                                   0.0f, 0.0f, 0.0f, 1.0f);
        if (i < props.colors.size()) {
            const Rgba& c = props.colors[i];
            one.color = QVector4D(c.r, c.g, c.b, c.a);
        }
        out.push_back(one);
    }
    return out;
}

QByteArray BodyInstances::getInstanceBuffer(int* instance_count)
{
    if (_dirty) {
        _table.resize(qsizetype(_instances.size() * sizeof(InstanceTableEntry)));
        auto* entry = reinterpret_cast<InstanceTableEntry*>(_table.data());
        for (const Instance& one : _instances) {
            // The table holds the first three rows of the transform.
            entry->row0 = one.transform.row(0);
            entry->row1 = one.transform.row(1);
            entry->row2 = one.transform.row(2);
            entry->color = one.color;
            entry->instanceData = one.custom;
            ++entry;
        }
        _dirty = false;
    }
    if (instance_count)
        *instance_count = count();
    return _table;
}
