/*
 * Keeps one set of shading values for land, props and water, and copies them into registered
 * materials as shader properties. A material is dressed when it is applied; from then on, an edit
 * through a setter goes out to the three lists and ends with the changed signal.
 */
#include "ui/looks/planet_surface.h"

#include "core/data_paths.h"
#include "ui/looks/look_field.h"
#include "ui/looks/look_file.h"

#include <QVariant>

PlanetSurface::PlanetSurface(QObject* parent) : QObject(parent) { }

PlanetSurface* PlanetSurface::shared()
{
    static PlanetSurface* kept = [] {
        auto* look = new PlanetSurface;
        LookFile::read_kept(look, DataPaths::data_file(QString::fromLatin1(FILE)), "planet_surface",
                            "planet_surface: %s cannot be read, the ground runs on the script's defaults");
        return look;
    }();
    return kept;
}

// The setters here and below reach the materials only when take returns true; otherwise nothing is
// pushed or signalled.
void PlanetSurface::set_night_keep(float value) { if (LookField::take(_night_keep, value)) _edited(); }
void PlanetSurface::set_terminator(float value) { if (LookField::take(_terminator, value)) _edited(); }
void PlanetSurface::set_emission_gain(float value) { if (LookField::take(_emission_gain, value)) _edited(); }
void PlanetSurface::set_limb_dim(float value) { if (LookField::take(_limb_dim, value)) _edited(); }
void PlanetSurface::set_fill_strength(float value) { if (LookField::take(_fill_strength, value)) _edited(); }
void PlanetSurface::set_fill_color(const QVector3D& value) { if (LookField::take(_fill_color, value)) _edited(); }

void PlanetSurface::apply(QObject* material)
{
    if (!material)
        return;
    // Registering covers later edits only, so the current values are written right away as well.
    _land.add(material);
    _dress_land(material);
}

void PlanetSurface::apply_props(QObject* material)
{
    if (!material)
        return;
    _props.add(material);
    _dress_night(material);
}

void PlanetSurface::apply_water(QObject* material)
{
    if (!material)
        return;
    _water.add(material);
    _dress_night(material);
}

void PlanetSurface::_dress_land(QObject* material) const
{
    // Land takes the night values shared with props and water, plus four of its own.
    _dress_night(material);
    material->setProperty("emission_gain", _emission_gain);
    material->setProperty("limb_dim", _limb_dim);
    material->setProperty("fill_strength", _fill_strength);
    material->setProperty("fill_color", _fill_color);
}

void PlanetSurface::_dress_night(QObject* material) const
{
    material->setProperty("night_keep", _night_keep);
    material->setProperty("terminator", _terminator);
}

void PlanetSurface::_edited()
{
    // The materials are updated before the signal, so a listener already finds them with the new
    // values.
    _land.each([this](QObject* m) { _dress_land(m); });
    _props.each([this](QObject* m) { _dress_night(m); });
    _water.each([this](QObject* m) { _dress_night(m); });
    emit changed();
}
