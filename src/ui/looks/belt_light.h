#pragma once

#include <QObject>
#include <QVector3D>

// The sun and ambient light of the belt map, the replay and the labs' benches. The scenes apply
// it to their lamp and environment and take direction() as the sun direction of their materials.
class BeltLight : public QObject {
    Q_OBJECT
    Q_PROPERTY(float sun_pitch READ sun_pitch WRITE set_sun_pitch NOTIFY changed)
    Q_PROPERTY(float sun_yaw READ sun_yaw WRITE set_sun_yaw NOTIFY changed)
    Q_PROPERTY(float sun_energy READ sun_energy WRITE set_sun_energy NOTIFY changed)
    Q_PROPERTY(QVector3D sun_color READ sun_color WRITE set_sun_color NOTIFY changed)
    Q_PROPERTY(float ambient_energy READ ambient_energy WRITE set_ambient_energy NOTIFY changed)
    Q_PROPERTY(QVector3D ambient_color READ ambient_color WRITE set_ambient_color NOTIFY changed)
    Q_PROPERTY(QVector3D background_color READ background_color WRITE set_background_color NOTIFY changed)
    Q_CLASSINFO("sun_pitch", "range -90 90 1")
    Q_CLASSINFO("sun_yaw", "range -180 180 1")
    Q_CLASSINFO("sun_energy", "range 0 8 0.05")
    Q_CLASSINFO("sun_color", "colour")
    Q_CLASSINFO("ambient_energy", "range 0 2 0.01")
    Q_CLASSINFO("ambient_color", "colour")
    Q_CLASSINFO("background_color", "colour")
public:
    explicit BeltLight(QObject* parent = nullptr);

    float sun_pitch() const { return _sun_pitch; }
    float sun_yaw() const { return _sun_yaw; }
    float sun_energy() const { return _sun_energy; }
    QVector3D sun_color() const { return _sun_color; }
    float ambient_energy() const { return _ambient_energy; }
    QVector3D ambient_color() const { return _ambient_color; }
    QVector3D background_color() const { return _background_color; }
    void set_sun_pitch(float value);
    void set_sun_yaw(float value);
    void set_sun_energy(float value);
    void set_sun_color(const QVector3D& value);
    void set_ambient_energy(float value);
    void set_ambient_color(const QVector3D& value);
    void set_background_color(const QVector3D& value);

    // The lamp (a DirectionalLight) gets the rotation (pitch, yaw, 0), the energy and the colour;
    // the environment (a SceneEnvironment) gets the background colour. Either may be none.
    // Qt's environment has no ambient term, so the ambient light travels to the shaders as
    // ambient_light() and to Qt's own materials as the lamp's ambient colour.
    void apply(QObject* sun, QObject* world) const;
    // The direction in which the sunlight travels: the lamp's forward axis (0, 0, -1) turned by
    // yaw about the vertical, then by pitch.
    QVector3D direction() const;
    // The sun's colour times its energy, and the ambient colour times its energy: what the
    // shaders multiply their lit and unlit shares by.
    QVector3D sun_light() const { return _sun_color * _sun_energy; }
    QVector3D ambient_light() const { return _ambient_color * _ambient_energy; }
    // The look's fields taken from another one (a reload after the labs saved the file).
    void take_fields(const BeltLight& from);

signals:
    void changed();

private:
    float _sun_pitch = -35.0f;
    float _sun_yaw = 35.0f;
    float _sun_energy = 2.4f;
    QVector3D _sun_color{1.0f, 0.97f, 0.92f};
    float _ambient_energy = 0.1f;
    QVector3D _ambient_color{0.47f, 0.54f, 0.63f};
    QVector3D _background_color{0.043f, 0.059f, 0.071f};
};
