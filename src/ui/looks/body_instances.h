#pragma once

#include "planetgen/prop_buffer.h"

#include <QMatrix4x4>
#include <QQuick3DInstancing>
#include <QVector4D>
#include <QtQml/qqmlregistration.h>

#include <vector>

// Per-instance data of an instanced model: a transform, a linear colour and a four-number custom
// value the shaders read (an asteroid's spin data, a cloud deck's pattern offset and turn). A
// single instance serves as per-node shader values, which Qt Quick 3D has no other way to carry.
class BodyInstances : public QQuick3DInstancing {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY instances_changed)
public:
    struct Instance {
        QMatrix4x4 transform;
        QVector4D color{1.0f, 1.0f, 1.0f, 1.0f};
        QVector4D custom;
    };

    explicit BodyInstances(QQuick3DObject* parent = nullptr);

    // A table drawn by `model` (set as its instancing) until the model goes away. Qt Quick 3D
    // 6.4 keeps each table's uploaded buffer under the address of its render node and skips an
    // upload while the node's change count matches: a table freed and a new one made at the
    // same address would draw the old instances. So tables are never freed but handed back
    // when their model is destroyed and taken again by the next model.
    static BodyInstances* attach(QQuick3DObject* model);

    void set_instances(std::vector<Instance> instances);
    // Changes one instance's custom value (a turn set every frame); an index out of range is ignored.
    void set_custom(int index, const QVector4D& custom);
    int count() const { return int(_instances.size()); }
    const std::vector<Instance>& instances() const { return _instances; }

    // The props of one buffer: each transform's basis and origin, tinted by its colour (white
    // where the buffer has fewer colours than transforms).
    static std::vector<Instance> of_props(const PropBuffer& props);

signals:
    void instances_changed();

protected:
    QByteArray getInstanceBuffer(int* instance_count) override;

private:
    std::vector<Instance> _instances;
    QByteArray _table;
    bool _dirty = true;
};
