/*
 * Holds one set of glint and reflection values and writes them as properties onto the materials
 * handed to it. Each material is remembered in an on or an off list, so a later edit reaches it
 * again through _edited. Setters redress the materials only when the value was taken as a change.
 */
#include "ui/looks/asteroid_shine.h"

#include "core/data_paths.h"
#include "ui/looks/look_field.h"
#include "ui/looks/look_file.h"
#include "ui/looks/shader_materials.h"

#include <QVariant>

AsteroidShine::AsteroidShine(QObject* parent) : QObject(parent) { }

AsteroidShine* AsteroidShine::shared()
{
    // Built and read from its data file on the first call, then kept for the life of the program;
    // it has no parent and is not deleted here.
    static AsteroidShine* kept = [] {
        auto* look = new AsteroidShine;
        LookFile::read_kept(look, DataPaths::data_file(QString::fromLatin1(FILE)), "asteroid_shine",
                            "asteroid_shine: %s cannot be read, the belt runs on the script's defaults");
        return look;
    }();
    return kept;
}

void AsteroidShine::set_glint_color(const QVector3D& value) { if (LookField::take(_glint_color, value)) _edited(); }
void AsteroidShine::set_glint_sharpness(float value) { if (LookField::take(_glint_sharpness, value)) _edited(); }
void AsteroidShine::set_glint_strength(float value) { if (LookField::take(_glint_strength, value)) _edited(); }
void AsteroidShine::set_reflection_strength(float value) { if (LookField::take(_reflection_strength, value)) _edited(); }
void AsteroidShine::set_reflection_base(float value) { if (LookField::take(_reflection_base, value)) _edited(); }

void AsteroidShine::set_environment_map(const QString& value)
{
    if (_environment_map == value)
        return;
    _environment_map = value;
    _edited();
}

void AsteroidShine::apply(QObject* material)
{
    if (!material)
        return;
    _on.add(material);
    _dress(material, true);
}

void AsteroidShine::apply_off(QObject* material)
{
    if (!material)
        return;
    _off.add(material);
    _dress(material, false);
}

void AsteroidShine::_dress(QObject* material, bool on) const
{
    material->setProperty("shine", on);
    material->setProperty("environment_map_url", ShaderMaterials::image_url(_environment_map));
    material->setProperty("glint_color", _glint_color);
    material->setProperty("glint_sharpness", _glint_sharpness);
    // With the shine off both strengths are written as 0, while the stored values stay as they are
    // for the materials in the other list.
    material->setProperty("glint_strength", on ? _glint_strength : 0.0f);
    material->setProperty("reflection_strength", on ? _reflection_strength : 0.0f);
    material->setProperty("reflection_base", _reflection_base);
}

// Redresses both lists before emitting changed, so a listener finds the remembered materials
// already up to date.
void AsteroidShine::_edited()
{
    _on.each([this](QObject* m) { _dress(m, true); });
    _off.each([this](QObject* m) { _dress(m, false); });
    emit changed();
}
