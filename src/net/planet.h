#pragma once

#include "core/quivern.h"

#include <QString>
#include <boost/json/fwd.hpp>
#include <memory>

// One planet of the belt as its row tells it. The belt copy, its drawn layer and the screens
// share one object per planet, so a new name shows everywhere at once.
class Planet {
public:
    int id = 0;
    QString name;
    int cx = 0;
    int cy = 0;
    double x = 0.0;
    double y = 0.0;
    Quivern::PlanetType type = Quivern::PlanetType::M;
    int size = 0; // index into the layer's planet radii
    int ground = 0; // look preset ids
    int halo = 0;
    int clouds = 0;
    int water = 0;
    int seed = 0;
    double spin_seconds = 0.0; // 0 keeps the looks' default day

    QString address() const;

    static std::shared_ptr<Planet> from_row(const boost::json::object& row);
    // The row's fields into a record made before; the fields a row does not give are left.
    static void read_row(const boost::json::object& row, Planet& into);
};
