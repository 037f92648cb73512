#pragma once

#include "core/quivern.h"

#include <boost/json/fwd.hpp>
#include <memory>

// A hostile fleet coming at one of the player's planets.
class Threat {
public:
    int planet_id = -1;
    IdCounts ships;         // counts above 0; empty when the fleet was not seen
    double arrive_at = -1.0;

    static std::shared_ptr<Threat> from_view(const boost::json::object& row);

    bool names_its_fleet() const { return !ships.isEmpty(); }
    int ship_count() const;
};
