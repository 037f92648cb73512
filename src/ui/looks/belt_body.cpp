/*
 * Makes the belt's three shared materials on demand and keeps them, along with registered detailed
 * and prop materials, in step with one set of night, rim and glow values. An edit goes through
 * _edited, which redresses whatever exists and then emits changed. Sun direction and time are
 * pushed separately, and only to the three materials made here. The plain material's albedo is
 * also limited by the sun's energy, so relight has to run when the light changes.
 */
#include "ui/looks/belt_body.h"

#include "core/data_paths.h"
#include "planetgen/planet_presets.h"
#include "ui/looks/asteroid_shine.h"
#include "ui/looks/belt_light.h"
#include "ui/looks/look_field.h"
#include "ui/looks/look_file.h"
#include "ui/looks/planet_look.h"
#include "ui/looks/shader_materials.h"

#include <QQuick3DObject>
#include <QVariant>

#include <algorithm>

BeltBody::BeltBody(QObject* parent) : QObject(parent) { }

BeltBody* BeltBody::shared()
{
    static BeltBody* kept = [] {
        auto* look = new BeltBody;
        LookFile::read_kept(look, DataPaths::data_file(QString::fromLatin1(FILE)), "belt_body",
                            "belt_body: %s cannot be read, the belt runs on the script's defaults");
        return look;
    }();
    return kept;
}

void BeltBody::set_night_floor(float value) { if (LookField::take(_night_floor, value)) _edited(); }
void BeltBody::set_on_detailed(bool value) { if (LookField::take(_on_detailed, value)) _edited(); }
void BeltBody::set_rim_power(float value) { if (LookField::take(_rim_power, value)) _edited(); }
void BeltBody::set_rim_strength(float value) { if (LookField::take(_rim_strength, value)) _edited(); }
void BeltBody::set_rim_color(const QVector3D& value) { if (LookField::take(_rim_color, value)) _edited(); }
void BeltBody::set_halo_zoom_full(float value) { if (LookField::take(_halo_zoom_full, value)) _edited(); }
void BeltBody::set_halo_zoom_gone(float value) { if (LookField::take(_halo_zoom_gone, value)) _edited(); }

// The slot is a QPointer, which turns null when its material is destroyed, so the next call makes
// a new one. Only this material takes the albedo ceiling; the other two use a scale of 1.
QQuick3DObject* BeltBody::material()
{
    return _plain ? _plain.data() : _make(_plain, ceiling(), false);
}

QQuick3DObject* BeltBody::vertex_material()
{
    return _vertex ? _vertex.data() : _make(_vertex, 1.0f, false);
}

QQuick3DObject* BeltBody::rock_material()
{
    return _rock ? _rock.data() : _make(_rock, 1.0f, true);
}

// Makes, lights and dresses a material and stores it in the slot. On failure the slot stays empty
// and null is returned, so the next request tries again.
QQuick3DObject* BeltBody::_make(QPointer<QQuick3DObject>& slot, float albedo_scale, bool shine)
{
    QQuick3DObject* made = ShaderMaterials::material(MATERIAL);
    if (!made)
        return nullptr;
    slot = made;
    // A null vector stands for a direction not yet set. The first material made takes the light's,
    // and later ones reuse it so that all three agree.
    if (_sun_direction.isNull())
        _sun_direction = PlanetLook::light()->direction();
    PlanetLook::light_up(made, _sun_direction);
    _dress_body(made, albedo_scale);
    // Only the rocks turn by their per-instance spin data; the others read it as nothing.
    made->setProperty("spin_on", shine);
    if (shine)
        AsteroidShine::shared()->apply(made);
    else
        AsteroidShine::shared()->apply_off(made);
    return made;
}

void BeltBody::apply_detailed(QObject* material)
{
    if (!material)
        return;
    _detailed.add(material);
    _dress_detailed(material);
}

void BeltBody::apply_props(QObject* material)
{
    if (!material)
        return;
    _props.add(material);
    _dress_props(material);
}

void BeltBody::_dress_body(QObject* material, float albedo_scale) const
{
    material->setProperty("night_floor", _night_floor);
    material->setProperty("rim_power", _rim_power);
    material->setProperty("rim_strength", _rim_strength);
    material->setProperty("rim_color", _rim_color);
    material->setProperty("albedo_scale", albedo_scale);
}

void BeltBody::_dress_detailed(QObject* material) const
{
    material->setProperty("night_floor", _night_floor);
    material->setProperty("rim_power", _rim_power);
    material->setProperty("rim_strength", _rim_strength);
    material->setProperty("rim_color", _rim_color);
    // The _on_detailed switch reaches the shader as belt_glow, so the night and rim values are
    // written even while it is off.
    material->setProperty("belt_glow", _on_detailed);
}

void BeltBody::_dress_props(QObject* material) const
{
    material->setProperty("night_floor", _night_floor);
    material->setProperty("belt_glow", _on_detailed);
}

// Materials not made yet are skipped, as _make dresses them with the current values later.
void BeltBody::_edited()
{
    if (_plain)
        _dress_body(_plain, ceiling());
    _detailed.each([this](QObject* m) { _dress_detailed(m); });
    _props.each([this](QObject* m) { _dress_props(m); });
    if (_vertex)
        _dress_body(_vertex, 1.0f);
    if (_rock)
        _dress_body(_rock, 1.0f);
    emit changed();
}

void BeltBody::set_sun_direction(const QVector3D& direction)
{
    _sun_direction = direction;
    for (QQuick3DObject* m : {_plain.data(), _vertex.data(), _rock.data()})
        PlanetLook::light_up(m, direction);
}

// Sends the kept direction out again, or adopts the light's if none was set. The ceiling depends
// on the sun's energy, so the plain material's albedo is refreshed too; the other two have a fixed
// scale.
void BeltBody::relight()
{
    set_sun_direction(_sun_direction.isNull() ? PlanetLook::light()->direction() : _sun_direction);
    if (_plain)
        _plain->setProperty("albedo_scale", ceiling());
}

void BeltBody::push_time(float seconds)
{
    for (QQuick3DObject* m : {_plain.data(), _vertex.data(), _rock.data()}) {
        if (m)
            m->setProperty("time", seconds);
    }
}

// Full up to _halo_zoom_full, then falling in a line to 0 at _halo_zoom_gone. With 10 and 30, a
// zoom of 15 gives 0.75.
float BeltBody::halo_fade(float zoom) const
{
    if (zoom <= _halo_zoom_full)
        return 1.0f;
    // A span of at least 1 avoids dividing by zero when the two zooms are equal or reversed.
    const float span = std::max(_halo_zoom_gone - _halo_zoom_full, 1.0f);
    return std::clamp(1.0f - (zoom - _halo_zoom_full) / span, 0.0f, 1.0f);
}

float BeltBody::ceiling() const
{
    return albedo_ceiling(PlanetLook::light()->sun_energy());
}

// Takes the largest single channel over all map colours, since that one would pass full brightness
// first. An empty palette gives 0, and so a scale of 1.
float BeltBody::albedo_ceiling(float sun_energy)
{
    float brightest = 0.0f;
    for (const Rgba& c : PlanetPresets::map_colors())
        brightest = std::max({brightest, c.r, c.g, c.b});
    return albedo_ceiling(sun_energy, brightest);
}

float BeltBody::albedo_ceiling(float sun_energy, float brightest)
{
    if (brightest <= 0.0f || sun_energy <= 0.0f)
        return 1.0f;
    return std::min(1.0f, 1.0f / (brightest * sun_energy));
}
