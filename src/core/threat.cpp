/*
 * Builds a Threat from one JSON row and totals its ships.
 */
#include "core/threat.h"

#include "core/counts.h"
#include "core/wire_read.h"

std::shared_ptr<Threat> Threat::from_view(const boost::json::object& row)
{
    auto threat = std::make_shared<Threat>();
    threat->planet_id = WireRead::int_at(row, "planet_id", -1);
    // names_its_fleet tests only whether the map is empty, so zero counts must not be kept.
    threat->ships = WireRead::counts(WireRead::at(row, "ships"), WireRead::Keep::POSITIVE);
    threat->arrive_at = WireRead::real_at(row, "arrive_at", -1.0);
    return threat;
}

int Threat::ship_count() const
{
    return Counts::total(ships);
}
