#pragma once

#include "core/quivern.h"
#include "ui/looks/material_list.h"

#include <QObject>
#include <QPointer>
#include <QVector3D>

class QQuick3DObject;

// Shading of the belt's bodies and the fading of halos by map zoom. Owns the three materials of
// the map's instanced bodies (plain tinted spheres, vertex-coloured shapes, turning rocks) and
// dresses the detailed land and props materials of generated planets.
class BeltBody : public QObject {
    Q_OBJECT
    Q_PROPERTY(float night_floor READ night_floor WRITE set_night_floor NOTIFY changed)
    Q_PROPERTY(bool on_detailed READ on_detailed WRITE set_on_detailed NOTIFY changed)
    Q_PROPERTY(float rim_power READ rim_power WRITE set_rim_power NOTIFY changed)
    Q_PROPERTY(float rim_strength READ rim_strength WRITE set_rim_strength NOTIFY changed)
    Q_PROPERTY(QVector3D rim_color READ rim_color WRITE set_rim_color NOTIFY changed)
    Q_PROPERTY(float halo_zoom_full READ halo_zoom_full WRITE set_halo_zoom_full NOTIFY changed)
    Q_PROPERTY(float halo_zoom_gone READ halo_zoom_gone WRITE set_halo_zoom_gone NOTIFY changed)
    Q_CLASSINFO("night_floor", "range 0 0.5 0.005")
    Q_CLASSINFO("rim_power", "group Rim; range 1 8 0.05")
    Q_CLASSINFO("rim_strength", "group Rim; range 0 2 0.01")
    Q_CLASSINFO("rim_color", "group Rim; colour")
    Q_CLASSINFO("halo_zoom_full", "group Halo; range 60 1650 5")
    Q_CLASSINFO("halo_zoom_gone", "group Halo; range 60 1650 5")
public:
    static constexpr const char* PATH = "data/belt_body";
    static constexpr const char* FILE = "belt_body.json";
    static constexpr const char* SHADER = "assets/shaders/belt_body";
    // The QML component that carries SHADER.
    static constexpr const char* MATERIAL = "BeltBodyMaterial";
    static_assert(Quivern::BELT_ZOOM_MIN == 60.0 && Quivern::BELT_ZOOM_MAX == 1650.0, "halo zoom ranges above");

    explicit BeltBody(QObject* parent = nullptr);

    static BeltBody* shared();

    float night_floor() const { return _night_floor; }
    bool on_detailed() const { return _on_detailed; }
    float rim_power() const { return _rim_power; }
    float rim_strength() const { return _rim_strength; }
    QVector3D rim_color() const { return _rim_color; }
    float halo_zoom_full() const { return _halo_zoom_full; }
    float halo_zoom_gone() const { return _halo_zoom_gone; }
    void set_night_floor(float value);
    void set_on_detailed(bool value);
    void set_rim_power(float value);
    void set_rim_strength(float value);
    void set_rim_color(const QVector3D& value);
    void set_halo_zoom_full(float value);
    void set_halo_zoom_gone(float value);

    // Made on first request (none without a QML engine) and kept for the run.
    QQuick3DObject* material();
    QQuick3DObject* vertex_material();
    QQuick3DObject* rock_material();

    void apply_detailed(QObject* material);
    void apply_props(QObject* material);

    // The sun of the three body materials (the sun look's direction until a scene sets its own).
    void set_sun_direction(const QVector3D& direction);
    // The sun's light again after the sun look changed, and the plain material's ceiling with it.
    void relight();
    // The run-relative seconds by which rocks turn.
    void push_time(float seconds);

    float halo_fade(float zoom) const;
    // albedo_ceiling of the current sun's energy.
    float ceiling() const;
    // The albedo scale that keeps the brightest far-map tint of the ground presets, lit by a sun
    // of that energy, at or below 1.
    static float albedo_ceiling(float sun_energy);
    // The same for a known brightest channel.
    static float albedo_ceiling(float sun_energy, float brightest);

    const MaterialList& detailed_materials() const { return _detailed; }
    const MaterialList& props_materials() const { return _props; }

signals:
    void changed();

private:
    QQuick3DObject* _make(QPointer<QQuick3DObject>& slot, float albedo_scale, bool shine);
    void _dress_body(QObject* material, float albedo_scale) const;
    void _dress_detailed(QObject* material) const;
    void _dress_props(QObject* material) const;
    void _edited();

    float _night_floor = 0.05f;
    bool _on_detailed = false;
    float _rim_power = 3.0f;
    float _rim_strength = 0.4f;
    QVector3D _rim_color{0.84f, 0.87f, 0.92f};
    float _halo_zoom_full = 640.0f;
    float _halo_zoom_gone = 1100.0f;
    QVector3D _sun_direction;
    QPointer<QQuick3DObject> _plain;
    QPointer<QQuick3DObject> _vertex;
    QPointer<QQuick3DObject> _rock;
    MaterialList _detailed;
    MaterialList _props;
};
