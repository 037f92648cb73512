/*
 * Reads a planet's holder from a wire row and tells how long it has been unseen.
 */
#include "net/tenant.h"

#include "core/wire_read.h"

#include <algorithm>

double Tenant::idle_for(double now) const
{
    // A sighting later than now counts as zero: now 100 and seen_at 130 give 0, not -30.
    return std::max(0.0, now - seen_at);
}

std::optional<Tenant> Tenant::from_wire(const boost::json::object& row, double at)
{
    Tenant tenant;
    // The -1 default makes a missing planet fail the test below.
    tenant.planet = WireRead::int_at(row, "planet", -1);
    if (tenant.planet < 0)
        return std::nullopt;
    tenant.user = WireRead::int_at(row, "user");
    tenant.alliance = WireRead::int_at(row, "alliance");
    tenant.tag = WireRead::text_at(row, "tag");
    tenant.seen_at = WireRead::real_at(row, "seen_at", at);
    return tenant;
}
