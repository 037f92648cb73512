/*
 * Holds the belt's light settings and hands them to a scene's lamp and environment as named Qt
 * properties. Each setter announces a change only when LookField::take reports one, so scenes
 * listening to the shared signal can call apply() and direction() again. Reloading a whole look
 * runs through the same setters but ends in one signal.
 */
#include "ui/looks/belt_light.h"

#include "ui/looks/look_field.h"

#include <QColor>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// Colour times energy can pass 1, so channels are cut to the 0 to 1 range QColor expects: an
// ambient blue of 0.63 at energy 2 gives 1.26 and arrives as 1.
QColor color_of(const QVector3D& c)
{
    return QColor::fromRgbF(std::clamp(c.x(), 0.0f, 1.0f), std::clamp(c.y(), 0.0f, 1.0f), std::clamp(c.z(), 0.0f, 1.0f));
}

constexpr double DEGREES = 3.14159265358979323846 / 180.0;

} // namespace

BeltLight::BeltLight(QObject* parent) : QObject(parent) { }

void BeltLight::set_sun_pitch(float value) { if (LookField::take(_sun_pitch, value)) emit changed(); }
void BeltLight::set_sun_yaw(float value) { if (LookField::take(_sun_yaw, value)) emit changed(); }
void BeltLight::set_sun_energy(float value) { if (LookField::take(_sun_energy, value)) emit changed(); }
void BeltLight::set_sun_color(const QVector3D& value) { if (LookField::take(_sun_color, value)) emit changed(); }
void BeltLight::set_ambient_energy(float value) { if (LookField::take(_ambient_energy, value)) emit changed(); }
void BeltLight::set_ambient_color(const QVector3D& value) { if (LookField::take(_ambient_color, value)) emit changed(); }
void BeltLight::set_background_color(const QVector3D& value) { if (LookField::take(_background_color, value)) emit changed(); }

void BeltLight::apply(QObject* sun, QObject* world) const
{
    if (sun) {
        sun->setProperty("eulerRotation", QVector3D(_sun_pitch, _sun_yaw, 0.0f));
        sun->setProperty("brightness", _sun_energy);
        sun->setProperty("color", color_of(_sun_color));
        sun->setProperty("ambientColor", color_of(ambient_light()));
    }
    if (world)
        world->setProperty("clearColor", color_of(_background_color));
}

// With the default pitch of -35 and yaw of 35 this gives about (-0.47, -0.57, -0.67), of length 1;
// a negative pitch sends the light downwards.
QVector3D BeltLight::direction() const
{
    const double pitch = _sun_pitch * DEGREES;
    const double yaw = _sun_yaw * DEGREES;
    return QVector3D(float(-std::sin(yaw) * std::cos(pitch)), float(std::sin(pitch)), float(-std::cos(yaw) * std::cos(pitch)));
}

void BeltLight::take_fields(const BeltLight& from)
{
    {
        // The blocker must end with this inner block, or it would swallow the single signal below
        // as well.
        const QSignalBlocker quiet(this);
        set_sun_pitch(from._sun_pitch);
        set_sun_yaw(from._sun_yaw);
        set_sun_energy(from._sun_energy);
        set_sun_color(from._sun_color);
        set_ambient_energy(from._ambient_energy);
        set_ambient_color(from._ambient_color);
        set_background_color(from._background_color);
    }
    // One notice for the whole reload.
    emit changed();
}
