#pragma once

#include "ui/looks/material_list.h"

#include <QObject>
#include <QVector3D>

// Shading of generated land, props and water: how much of the night side stays visible, how soft
// the terminator is, how strongly glowing bands shine, and the form light of the land. Dresses
// the land, props and water materials it is given and pushes every later edit into them.
class PlanetSurface : public QObject {
    Q_OBJECT
    Q_PROPERTY(float night_keep READ night_keep WRITE set_night_keep NOTIFY changed)
    Q_PROPERTY(float terminator READ terminator WRITE set_terminator NOTIFY changed)
    Q_PROPERTY(float emission_gain READ emission_gain WRITE set_emission_gain NOTIFY changed)
    Q_PROPERTY(float limb_dim READ limb_dim WRITE set_limb_dim NOTIFY changed)
    Q_PROPERTY(float fill_strength READ fill_strength WRITE set_fill_strength NOTIFY changed)
    Q_PROPERTY(QVector3D fill_color READ fill_color WRITE set_fill_color NOTIFY changed)
    Q_CLASSINFO("night_keep", "range 0 1 0.005")
    Q_CLASSINFO("terminator", "range 0 0.5 0.005")
    Q_CLASSINFO("emission_gain", "range 0 2 0.01")
    Q_CLASSINFO("limb_dim", "group Form; range 0 1 0.01")
    Q_CLASSINFO("fill_strength", "group Form; range 0 1 0.005")
    Q_CLASSINFO("fill_color", "group Form; colour")
public:
    static constexpr const char* PATH = "data/planet_surface";
    static constexpr const char* FILE = "planet_surface.json";

    explicit PlanetSurface(QObject* parent = nullptr);

    // The one record of the run, read from its file at the first call.
    static PlanetSurface* shared();

    float night_keep() const { return _night_keep; }
    float terminator() const { return _terminator; }
    float emission_gain() const { return _emission_gain; }
    float limb_dim() const { return _limb_dim; }
    float fill_strength() const { return _fill_strength; }
    QVector3D fill_color() const { return _fill_color; }
    void set_night_keep(float value);
    void set_terminator(float value);
    void set_emission_gain(float value);
    void set_limb_dim(float value);
    void set_fill_strength(float value);
    void set_fill_color(const QVector3D& value);

    void apply(QObject* material);
    void apply_props(QObject* material);
    void apply_water(QObject* material);

    const MaterialList& land_materials() const { return _land; }
    const MaterialList& props_materials() const { return _props; }
    const MaterialList& water_materials() const { return _water; }

signals:
    void changed();

private:
    void _dress_land(QObject* material) const;
    void _dress_night(QObject* material) const;
    void _edited();

    float _night_keep = 0.06f;
    float _terminator = 0.05f;
    float _emission_gain = 0.85f;
    float _limb_dim = 0.0f;
    float _fill_strength = 0.0f;
    QVector3D _fill_color{0.42f, 0.53f, 0.68f};
    MaterialList _land;
    MaterialList _props;
    MaterialList _water;
};
