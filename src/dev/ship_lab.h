#pragma once

#include "dev/bench.h"
#include "dev/ship_baker.h"

#include "ui/looks/packed_mesh.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QVariantMap>

#include <array>
#include <memory>

class QQuick3DObject;

// The ship lab: one ship class's source model and painted maps, read by the ship baker and
// shown live — one ship or a squad of seven, crates open by `loaded`, the ore in its colour,
// under the portraits' studio lamps or the belt's sun, turning once every SPIN_SECONDS. Each
// class's model, maps folder and turn are remembered (kept in the bench's state file) and come
// back when the class is picked again, with its material knobs taken from what was baked before.
// Nothing is written except by "Bake" and the state file.
class ShipLab : public Bench {
    Q_OBJECT
    Q_PROPERTY(QVariantMap sources MEMBER sources DESIGNABLE false)
    Q_PROPERTY(QVariantMap map_dirs MEMBER map_dirs DESIGNABLE false)
    Q_PROPERTY(QVariantMap yaws MEMBER yaws DESIGNABLE false)
    Q_PROPERTY(QString ship_class MEMBER ship_class)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString part_hull MEMBER part_hull)
    Q_PROPERTY(QString part_flame MEMBER part_flame)
    Q_PROPERTY(QString part_crate MEMBER part_crate)
    Q_PROPERTY(QString part_ore MEMBER part_ore)
    Q_PROPERTY(QString part_slots MEMBER part_slots)
    Q_PROPERTY(QString part_guns MEMBER part_guns)
    Q_PROPERTY(double yaw_degrees MEMBER yaw_degrees)
    Q_PROPERTY(QString maps_dir MEMBER maps_dir)
    Q_PROPERTY(double rough_flat MEMBER rough_flat)
    Q_PROPERTY(double metal_flat MEMBER metal_flat)
    Q_PROPERTY(double paint_flat MEMBER paint_flat)
    Q_PROPERTY(QColor engine_color MEMBER engine_color)
    Q_PROPERTY(double engine_energy MEMBER engine_energy)
    Q_PROPERTY(double flame_energy MEMBER flame_energy)
    Q_PROPERTY(double flame_flicker MEMBER flame_flicker)
    Q_PROPERTY(double flame_flicker_hz MEMBER flame_flicker_hz)
    Q_PROPERTY(int lighting MEMBER lighting)
    Q_PROPERTY(int march MEMBER march)
    Q_PROPERTY(double thrust MEMBER thrust)
    Q_PROPERTY(int loaded MEMBER loaded)
    Q_PROPERTY(int ore_res MEMBER ore_res)
    Q_PROPERTY(bool squad MEMBER squad)
    Q_PROPERTY(bool spinning MEMBER spinning)
    Q_CLASSINFO("ship_class", "group Class")
    Q_CLASSINFO("button _bake", "Bake; icon save; group Class")
    Q_CLASSINFO("button _reload_maps", "Reload maps; icon reload; group Class")
    Q_CLASSINFO("button _reset_ramp", "Flame ramp: reset; icon reload; group Class")
    Q_CLASSINFO("source", "group Model")
    Q_CLASSINFO("part_hull", "group Model")
    Q_CLASSINFO("part_flame", "group Model")
    Q_CLASSINFO("part_crate", "group Model")
    Q_CLASSINFO("part_ore", "group Model")
    Q_CLASSINFO("part_slots", "group Model")
    Q_CLASSINFO("part_guns", "group Model")
    Q_CLASSINFO("yaw_degrees", "group Model; range -180 180 90; suffix °")
    Q_CLASSINFO("maps_dir", "group Maps")
    Q_CLASSINFO("rough_flat", "group Stand-ins; range 0 1 0.01")
    Q_CLASSINFO("metal_flat", "group Stand-ins; range 0 1 0.01")
    Q_CLASSINFO("paint_flat", "group Material; range 0 1 0.01")
    Q_CLASSINFO("engine_color", "group Material; colour")
    Q_CLASSINFO("engine_energy", "group Material; range 0 16 0.1")
    Q_CLASSINFO("flame_energy", "group Material; range 0 8 0.1")
    Q_CLASSINFO("flame_flicker", "group Material; range 0 1 0.01")
    Q_CLASSINFO("flame_flicker_hz", "group Material; range 0.5 20 0.5; suffix Hz")
    Q_CLASSINFO("lighting", "group Preview; choice")
    Q_CLASSINFO("march", "group Preview; choice")
    Q_CLASSINFO("thrust", "group Preview; range 0 1 0.01")
    Q_CLASSINFO("loaded", "group Preview; range 0 8 1")
    Q_CLASSINFO("ore_res", "group Preview; range 0 2 1")
    Q_CLASSINFO("squad", "group Preview")
    Q_CLASSINFO("spinning", "group Preview")
public:
    enum Lighting { STUDIO = 0, BELT = 1 };
    static constexpr double SPIN_SECONDS = 24.0;
    static constexpr std::array<const char*, 3> LAMP_NAMES {"Key", "Fill", "Rim"};
    // The grey box that stands in for a class without a model, here and on the idle bench.
    static constexpr QVector3D BOX_PAINT {0.34f, 0.37f, 0.42f};
    static constexpr double BOX_ROUGHNESS = 0.7;

    explicit ShipLab(QObject* parent = nullptr);
    ~ShipLab() override;

    QString name() const override { return QStringLiteral("ship"); }
    QString scene() const override { return QStringLiteral("ship_lab.qml"); }
    QStringList group_order() const override
    {
        return {QStringLiteral("Class"), QStringLiteral("Model"), QStringLiteral("Maps"), QStringLiteral("Stand-ins"),
                QStringLiteral("Material"), QStringLiteral("Preview")};
    }
    void frame(double seconds) override;
    bool moving() const override { return spinning && _holder; }

    QVariantMap sources;
    QVariantMap map_dirs;
    QVariantMap yaws;
    // The baker's knobs start from the baker's own defaults.
    inline static const ShipBaker::Settings BAKER_DEFAULTS {};
    QString ship_class = BAKER_DEFAULTS.ship_class;
    QString source = BAKER_DEFAULTS.source;
    QString part_hull = BAKER_DEFAULTS.part_hull;
    QString part_flame = BAKER_DEFAULTS.part_flame;
    QString part_crate = BAKER_DEFAULTS.part_crate;
    QString part_ore = BAKER_DEFAULTS.part_ore;
    QString part_slots = BAKER_DEFAULTS.part_slots;
    QString part_guns = BAKER_DEFAULTS.part_guns;
    double yaw_degrees = BAKER_DEFAULTS.yaw_degrees;
    QString maps_dir = BAKER_DEFAULTS.maps_dir;
    double rough_flat = BAKER_DEFAULTS.rough_flat;
    double metal_flat = BAKER_DEFAULTS.metal_flat;
    double paint_flat = BAKER_DEFAULTS.paint_flat;
    QColor engine_color = BAKER_DEFAULTS.engine_color;
    double engine_energy = BAKER_DEFAULTS.engine_energy;
    std::optional<FlameRamp> flame_gradient = BAKER_DEFAULTS.flame_gradient;
    double flame_energy = BAKER_DEFAULTS.flame_energy;
    double flame_flicker = BAKER_DEFAULTS.flame_flicker;
    double flame_flicker_hz = BAKER_DEFAULTS.flame_flicker_hz;
    int lighting = STUDIO;
    int march = 0; // Quivern::MINE
    double thrust = BAKER_DEFAULTS.thrust;
    int loaded = 3;
    int ore_res = 0;
    bool squad = false;
    bool spinning = true;

    bool is_open() const { return _open; }
    const ShipBaker& baker() const { return _baker; }
    // The preview's holder, "Hulls"; none before the first rebuild or without anything to show.
    QQuick3DObject* holder() const { return _holder; }
    // Replaces the flame's ramp (none: the default) and dresses the preview again.
    void set_flame_gradient(std::optional<FlameRamp> ramp);

    Q_INVOKABLE bool _bake();
    Q_INVOKABLE void _reload_maps();
    Q_INVOKABLE void _reset_ramp();

protected:
    void adjust(BenchKnob& knob) const override;
    void knob_changed(const QString& name) override;
    void ready() override;

private:
    void _sync();
    void _pair(const QString& knob);
    void _switch_class();
    void _read_model();
    void _resolve();
    void _repack();
    // The model and the maps read afresh, the preview built once from both.
    void _reload();
    void _adopt();
    void _say_stand_ins() const;
    void _rebuild();
    void _stand_boxes(const QList<QVector3D>& places);
    QQuick3DObject* _stand(int slot, const QVector3D& at, bool open);
    void _dress();
    void _light();
    QList<QVector3D> _places() const;
    QQuick3DObject* _material_for(int slot, bool open);
    // The material cache's key of a slot's material, with or without ore showing.
    static int _material_key(int slot, bool open) { return slot * 2 + (open ? 1 : 0); }

    ShipBaker _baker;
    bool _open = false;
    bool _studio_heard = false;
    double _spin = 0.0;
    QPointer<QQuick3DObject> _holder;
    std::array<std::shared_ptr<const PackedMesh>, 4> _meshes;
    QHash<int, QPointer<QQuick3DObject>> _materials;
};
