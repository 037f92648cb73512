/*
 * Reads one side's ship counts from its JSON row and works out the losses, in total and per class,
 * from the start and survivor counts.
 */
#include "core/battle_side.h"

#include "core/counts.h"
#include "core/wire_read.h"

#include <algorithm>

std::shared_ptr<BattleSide> BattleSide::from_view(const boost::json::object& row)
{
    auto side = std::make_shared<BattleSide>();
    side->tag = WireRead::id_at(row, "tag");
    side->start = WireRead::counts(WireRead::at(row, "start"), WireRead::Keep::POSITIVE);
    side->survivors = WireRead::counts(WireRead::at(row, "survivors"), WireRead::Keep::POSITIVE);
    return side;
}

int BattleSide::started_with() const
{
    return Counts::total(start);
}

int BattleSide::left_with() const
{
    return Counts::total(survivors);
}

// Compares totals, while losses() compares class by class: a start of {a: 5, b: 5} with survivors
// {a: 2, b: 7} gives 1 here but a loss of 3 for a there.
int BattleSide::destroyed() const
{
    return Counts::saturate(std::max<qint64>(0, qint64(started_with()) - left_with()));
}

IdCounts BattleSide::losses() const
{
    IdCounts lost;
    for (auto it = start.cbegin(); it != start.cend(); ++it) {
        const qint64 gone = qint64(it.value()) - survivors.value(it.key(), 0);
        if (gone > 0)
            lost.insert(it.key(), Counts::saturate(gone));
    }
    return lost;
}
