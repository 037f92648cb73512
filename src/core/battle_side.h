#pragma once

#include "core/quivern.h"

#include <boost/json/fwd.hpp>
#include <QString>
#include <memory>

// One side of a fought battle: who it was and its ships at the start and at the end.
class BattleSide {
public:
    QString tag;        // "raiders", "garrison", "pirates", ...
    IdCounts start;     // counts above 0 only
    IdCounts survivors; // counts above 0 only

    static std::shared_ptr<BattleSide> from_view(const boost::json::object& row);

    int started_with() const;
    int left_with() const;
    int destroyed() const;
    // Ships lost per class, only classes with a loss.
    IdCounts losses() const;
};
