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
#include <limits>
#include <memory>

namespace {

// Qt Quick 3D takes a light's colours as sRGB and turns them linear with a cubic fit of the sRGB
// curve before lighting: the diffuse colour is then multiplied by the brightness, the ambient
// colour is summed over the lights as it is. The look's colours are linear, so each channel is
// handed over as the value that fit maps back onto it.
float qt_linear_of(float encoded)
{
    return encoded * (encoded * (encoded * 0.305306011f + 0.682171111f) + 0.012522878f);
}

float encoded_of(float linear)
{
    float low = 0.0f, high = 1.0f;
    if (!(linear > 0.0f))
        return 0.0f;
    if (linear >= qt_linear_of(high))
        return high;
    for (int i = 0; i < 32; ++i) {
        const float mid = 0.5f * (low + high);
        if (qt_linear_of(mid) < linear)
            low = mid;
        else
            high = mid;
    }
    return 0.5f * (low + high);
}

// A linear colour with every channel in 0..1, as Qt's lights take it.
QColor light_color_of(const QVector3D& linear)
{
    return QColor::fromRgbF(encoded_of(linear.x()), encoded_of(linear.y()), encoded_of(linear.z()));
}

float brightest_of(const QVector3D& c)
{
    return std::max({c.x(), c.y(), c.z()});
}

QVector3D clamped(const QVector3D& c, float low, float high)
{
    return QVector3D(std::clamp(c.x(), low, high), std::clamp(c.y(), low, high), std::clamp(c.z(), low, high));
}

// The backdrop is no light: the clear colour takes the value as it is.
QColor color_of(const QVector3D& rgb)
{
    const QVector3D c = clamped(rgb, 0.0f, 1.0f);
    return QColor::fromRgbF(c.x(), c.y(), c.z());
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
    if (LookFile::read(look.get(), path, "ship_studio") != LookFile::READ)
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
    QList<QObject*> lit;
    for (int i = 0; i < std::min<int>(int(lamps.size()), LAMP_COUNT); ++i) {
        QObject* lamp = lamps[i];
        if (!lamp)
            continue;
        // A colour brighter than 1 hands its excess to the brightness, which Qt applies after
        // the colour is made linear.
        const QVector3D color = clamped(setups[i].color, 0.0f, std::numeric_limits<float>::max());
        const float excess = std::max(1.0f, brightest_of(color));
        lamp->setProperty("visible", true);
        lamp->setProperty("eulerRotation", QVector3D(float(setups[i].pitch), float(setups[i].yaw), 0.0f));
        lamp->setProperty("brightness", setups[i].energy * excess);
        lamp->setProperty("color", light_color_of(color / excess));
        lamp->setProperty("castsShadow", i == 0 && with_shadows && key_shadow);
        lamp->setProperty("ambientColor", QColor(Qt::black));
        lit.append(lamp);
    }
    if (!world)
        return;
    // The brightness does not reach the ambient colour, and a light's colour stops at 1: the
    // first lamp carries the room's light, and what goes beyond 1 spills onto the next lamps.
    QVector3D ambient = clamped(ambient_color * float(ambient_energy), 0.0f, std::numeric_limits<float>::max());
    for (QObject* lamp : lit) {
        if (brightest_of(ambient) <= 0.0f)
            break;
        const QVector3D share = clamped(ambient, 0.0f, 1.0f);
        lamp->setProperty("ambientColor", light_color_of(share));
        ambient -= share;
    }
}

void ShipStudio::apply_ground(QObject* world) const
{
    if (!world)
        return;
    StageRig::set_enum(world, "backgroundMode", "Color");
    world->setProperty("clearColor", color_of(ground_color));
}
