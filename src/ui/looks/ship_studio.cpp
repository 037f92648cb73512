#include "ui/looks/ship_studio.h"

#include "core/data_paths.h"
#include "ui/looks/look_file.h"
#include "ui/looks/stage_rig.h"

#include <QColor>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMetaProperty>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace {

QColor color_of(const QVector3D& rgb, float scale = 1.0f)
{
    return QColor::fromRgbF(std::clamp(rgb.x() * scale, 0.0f, 1.0f), std::clamp(rgb.y() * scale, 0.0f, 1.0f),
                            std::clamp(rgb.z() * scale, 0.0f, 1.0f));
}

// A look file as last read: the instance that stands for it and the file's stamp then.
struct Loaded {
    std::shared_ptr<ShipStudio> look;
    QDateTime modified;
    qint64 size = -1;
};

} // namespace

ShipStudio* ShipStudio::fallback()
{
    static ShipStudio* const plain = new ShipStudio;
    return plain;
}

ShipStudio* ShipStudio::studio()
{
    return studio_at(DataPaths::data_file(QStringLiteral("ship_studio.json")));
}

ShipStudio* ShipStudio::studio_at(const QString& path)
{
    static QHash<QString, Loaded> loaded;
    const QFileInfo file(path);
    if (!file.exists())
        return fallback();
    Loaded& held = loaded[path];
    if (held.look && held.modified == file.lastModified() && held.size == file.size())
        return held.look.get();
    // A fresh instance per change keeps a field the new text drops at its default.
    auto look = std::make_shared<ShipStudio>();
    if (LookFile::read(look.get(), path, "looks") != LookFile::READ)
        return fallback();
    if (held.look) {
        // Views hold the instance they were given: they keep it and hear each field that changed.
        for (int i = staticMetaObject.propertyOffset(); i < staticMetaObject.propertyCount(); ++i) {
            const QMetaProperty field = staticMetaObject.property(i);
            field.write(held.look.get(), field.read(look.get()));
        }
    } else {
        held.look = std::move(look);
    }
    held.modified = file.lastModified();
    held.size = file.size();
    return held.look.get();
}

void ShipStudio::apply(const QList<QObject*>& lamps, QObject* world, bool with_shadows) const
{
    struct Setup {
        double pitch, yaw, energy;
        QVector3D color;
    };
    const Setup setups[LAMP_COUNT] = {{key_pitch, key_yaw, key_energy, key_color},
                                      {fill_pitch, fill_yaw, fill_energy, fill_color},
                                      {rim_pitch, rim_yaw, rim_energy, rim_color}};
    QObject* ambient_holder = nullptr;
    for (int i = 0; i < std::min<int>(int(lamps.size()), LAMP_COUNT); ++i) {
        QObject* lamp = lamps[i];
        if (!lamp)
            continue;
        lamp->setProperty("visible", true);
        lamp->setProperty("eulerRotation", QVector3D(float(setups[i].pitch), float(setups[i].yaw), 0.0f));
        lamp->setProperty("brightness", setups[i].energy);
        lamp->setProperty("color", color_of(setups[i].color));
        lamp->setProperty("castsShadow", i == 0 && with_shadows && key_shadow);
        lamp->setProperty("ambientColor", QColor(Qt::black));
        if (!ambient_holder)
            ambient_holder = lamp;
    }
    if (world && ambient_holder)
        ambient_holder->setProperty("ambientColor", color_of(ambient_color, float(ambient_energy)));
}

void ShipStudio::apply_ground(QObject* world) const
{
    if (!world)
        return;
    StageRig::set_enum(world, "backgroundMode", "Color");
    world->setProperty("clearColor", color_of(ground_color));
}
