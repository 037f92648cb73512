/*
 * Fills planet records from their JSON rows. from_row makes a new record and hands it to read_row,
 * which can also write into a record already shared, so that its holders see the new values
 * without swapping pointers.
 */
#include "net/planet.h"

#include "core/wire_read.h"
#include "net/layer.h"

#include <boost/json/object.hpp>

QString Planet::address() const
{
    return Layer::address_of(cx, cy);
}

std::shared_ptr<Planet> Planet::from_row(const boost::json::object& row)
{
    auto planet = std::make_shared<Planet>();
    read_row(row, *planet);
    return planet;
}

void Planet::read_row(const boost::json::object& row, Planet& into)
{
    Planet* planet = &into;
    planet->id = WireRead::int_at(row, "id");
    planet->name = WireRead::text_at(row, "name");
    planet->cx = WireRead::int_at(row, "cx");
    planet->cy = WireRead::int_at(row, "cy");
    planet->x = WireRead::real_at(row, "x");
    planet->y = WireRead::real_at(row, "y");
    // A type number this client does not know reads as the default type.
    const int type = WireRead::int_at(row, "type");
    // The range is checked before the cast. An unknown number skips the assignment: a new record
    // stays at M, a refilled one keeps the type it had.
    if (type >= int(Quivern::PlanetType::M) && type <= int(Quivern::PlanetType::C))
        planet->type = Quivern::PlanetType(type);
    planet->size = WireRead::int_at(row, "size");
    planet->ground = WireRead::int_at(row, "ground");
    planet->halo = WireRead::int_at(row, "halo");
    planet->clouds = WireRead::int_at(row, "clouds");
    planet->water = WireRead::int_at(row, "water");
    planet->seed = WireRead::int_at(row, "seed");
    planet->spin_seconds = WireRead::real_at(row, "spin");
}
