/*
 * Turns the price list's class rows into a map of shared records. Each record is filled while
 * still mutable and is const to whoever reads it from the map.
 */
#include "net/ship_class.h"

#include "core/wire_read.h"

#include <QtDebug>

ShipClassMap ShipClass::map_of(const boost::json::value* value)
{
    ShipClassMap classes;
    WireRead::each_row(value, [&](const boost::json::object& row) {
        auto ship = std::make_shared<ShipClass>();
        ship->id = WireRead::id_at(row, "id");
        // The map is keyed by id, so a row without one has no place in it. The return leaves only
        // this row's callback; the rows after it are still read.
        if (ship->id.isEmpty()) {
            qWarning("classes: a row has no id and was dropped");
            return;
        }
        ship->hold = WireRead::real_at(row, "hold");
        ship->combat = WireRead::flag_at(row, "combat");
        ship->line = WireRead::id_at(row, "line");
        ship->cargo = WireRead::real_at(row, "cargo");
        ship->speed = WireRead::real_at(row, "speed");
        ship->hull = WireRead::real_at(row, "hull");
        ship->shield = WireRead::real_at(row, "shield");
        ship->guns = WireRead::real_at(row, "guns");
        ship->mass = WireRead::real_at(row, "mass");
        ship->roles = WireRead::texts(WireRead::at(row, "roles"));
        classes.insert(ship->id, ship);
    });
    return classes;
}
