#pragma once

#include "ui/looks/body_instances.h"

#include <QColor>
#include <QObject>
#include <QPointer>

class QQuick3DObject;
struct RingMesh;

// The look of the map's rings (data/selection_ring): colours by role, the shader's four values,
// and the sizes that keep a ring's band the same number of pixels at every zoom. It owns the one
// ring material that every ring node draws with; colour and pulse travel per ring as instance data.
class SelectionRing : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor color_own READ color_own WRITE set_color_own NOTIFY changed)
    Q_PROPERTY(QColor color_foreign READ color_foreign WRITE set_color_foreign NOTIFY changed)
    Q_PROPERTY(QColor color_neutral READ color_neutral WRITE set_color_neutral NOTIFY changed)
    Q_PROPERTY(float quiet_alpha READ quiet_alpha WRITE set_quiet_alpha NOTIFY changed)
    Q_PROPERTY(float soft_edge READ soft_edge WRITE set_soft_edge NOTIFY changed)
    Q_PROPERTY(float glow_power READ glow_power WRITE set_glow_power NOTIFY changed)
    Q_PROPERTY(float pulse_speed READ pulse_speed WRITE set_pulse_speed NOTIFY changed)
    Q_PROPERTY(float pulse_amount READ pulse_amount WRITE set_pulse_amount NOTIFY changed)
    Q_PROPERTY(float radius_ratio READ radius_ratio WRITE set_radius_ratio NOTIFY changed)
    Q_PROPERTY(float screen_thickness READ screen_thickness WRITE set_screen_thickness NOTIFY changed)
    Q_PROPERTY(float thin_thickness READ thin_thickness WRITE set_thin_thickness NOTIFY changed)
    Q_PROPERTY(float hair_thickness READ hair_thickness WRITE set_hair_thickness NOTIFY changed)
    Q_PROPERTY(float min_screen_radius READ min_screen_radius WRITE set_min_screen_radius NOTIFY changed)
    Q_PROPERTY(int segments READ segments WRITE set_segments NOTIFY changed)
    Q_CLASSINFO("color_own", "group Colors; colour")
    Q_CLASSINFO("color_foreign", "group Colors; colour")
    Q_CLASSINFO("color_neutral", "group Colors; colour")
    Q_CLASSINFO("quiet_alpha", "group Colors; range 0 1 0.01")
    Q_CLASSINFO("soft_edge", "group Shader; range 0.001 1 0.001")
    Q_CLASSINFO("glow_power", "group Shader; range 0.1 8 0.05")
    Q_CLASSINFO("pulse_speed", "group Shader; range 0 10 0.05")
    Q_CLASSINFO("pulse_amount", "group Shader; range 0 1 0.01")
    Q_CLASSINFO("radius_ratio", "group Size; range 1 3 0.01")
    Q_CLASSINFO("screen_thickness", "group Size; range 1 40 0.5; suffix px")
    Q_CLASSINFO("thin_thickness", "group Size; range 0.25 20 0.25; suffix px")
    Q_CLASSINFO("hair_thickness", "group Size; range 0.25 20 0.25; suffix px")
    Q_CLASSINFO("min_screen_radius", "group Size; range 4 120 1; suffix px")
    Q_CLASSINFO("segments", "group Size; range 8 256 1")
public:
    enum Role { OWN = 0, FOREIGN = 1, NEUTRAL = 2 };
    Q_ENUM(Role)
    enum Weight { HAIR = 0, THIN = 1, FULL = 2 };
    Q_ENUM(Weight)

    static constexpr const char* PATH = "data/selection_ring";
    static constexpr const char* FILE = "selection_ring.json";
    static constexpr const char* MATERIAL = "SelectionRingMaterial";
    // How far (pixels) a ring mesh reaches past its band on each side, for the soft edge.
    static constexpr double SCREEN_FEATHER = 1.0;

    explicit SelectionRing(QObject* parent = nullptr);

    // The look of the run, read once; an unreadable file logs one error and serves the defaults.
    static SelectionRing* shared();

    QColor color_own() const { return _color_own; }
    QColor color_foreign() const { return _color_foreign; }
    QColor color_neutral() const { return _color_neutral; }
    float quiet_alpha() const { return _quiet_alpha; }
    float soft_edge() const { return _soft_edge; }
    float glow_power() const { return _glow_power; }
    float pulse_speed() const { return _pulse_speed; }
    float pulse_amount() const { return _pulse_amount; }
    float radius_ratio() const { return _radius_ratio; }
    float screen_thickness() const { return _screen_thickness; }
    float thin_thickness() const { return _thin_thickness; }
    float hair_thickness() const { return _hair_thickness; }
    float min_screen_radius() const { return _min_screen_radius; }
    int segments() const { return _segments; }
    void set_color_own(const QColor& value);
    void set_color_foreign(const QColor& value);
    void set_color_neutral(const QColor& value);
    void set_quiet_alpha(float value);
    void set_soft_edge(float value);
    void set_glow_power(float value);
    void set_pulse_speed(float value);
    void set_pulse_amount(float value);
    void set_radius_ratio(float value);
    void set_screen_thickness(float value);
    void set_thin_thickness(float value);
    void set_hair_thickness(float value);
    void set_min_screen_radius(float value);
    void set_segments(int value);

    // The ring material, made on first use with the four shader values.
    QQuick3DObject* material();
    // A ring material of a scene's own, living under `owner` (deleted with that scene, never
    // drawn by another), that the look's shader edits reach like the shared one.
    QQuick3DObject* material_for(QQuick3DObject* owner);
    QColor color_of(int role) const;
    double screen_thickness_of(int weight) const;
    // World units: the larger of the body's radius times the ratio and the smallest ring on screen.
    double outer_radius(double object_radius, double world_per_pixel) const;
    double world_thickness(double world_per_pixel, int weight = FULL) const;
    // The vertices of a flat ring of that outer radius and band width, a feather wider each side.
    RingMesh mesh(double outer, double thickness, double world_per_pixel) const;
    // The ring's colour (its alpha quietened below FULL) and pulse, as they reach the shader.
    QColor ring_color(int role, int weight) const;
    static float ring_pulse(int weight) { return weight == FULL ? 1.0f : 0.0f; }
    // A ring's instance data at the origin: its colour, its pulse and the feather's share of the
    // drawn band, so that the shader softens both edges by one pixel whatever the band's width.
    BodyInstances::Instance instance_of(int role, int weight, double outer, double band, double world_per_pixel) const;

signals:
    void changed();

private:
    void _push_shader();

    QColor _color_own;
    QColor _color_foreign;
    QColor _color_neutral;
    float _quiet_alpha = 0.45f;
    float _soft_edge = 0.012f;
    float _glow_power = 1.8f;
    float _pulse_speed = 1.6f;
    float _pulse_amount = 0.2f;
    float _radius_ratio = 1.6f;
    float _screen_thickness = 3.0f;
    float _thin_thickness = 1.5f;
    float _hair_thickness = 1.0f;
    float _min_screen_radius = 16.0f;
    int _segments = 64;
    QPointer<QQuick3DObject> _material;
    QList<QPointer<QQuick3DObject>> _scene_materials;
};
