#pragma once

#include <QString>
#include <boost/json/fwd.hpp>
#include <optional>

// The known holder of a planet and when it was last seen there.
class Tenant {
public:
    int planet = -1;
    int user = 0;
    int alliance = 0; // 0: none
    QString tag;
    double seen_at = 0.0;

    double idle_for(double now) const;

    // Nothing for a row without a planet of 0 or more; `at` stands for a missing "seen_at".
    static std::optional<Tenant> from_wire(const boost::json::object& row, double at);
};
