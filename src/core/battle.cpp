#include "core/battle.h"

#include "core/wire_read.h"

std::shared_ptr<Battle> Battle::from_view(const boost::json::value* value)
{
    const boost::json::object* row = WireRead::object_of(value);
    if (!row)
        return nullptr;
    auto battle = std::make_shared<Battle>();
    battle->seed = WireRead::int64_at(*row, "seed");
    battle->rounds = WireRead::int_at(*row, "rounds");
    battle->winner = WireRead::int_at(*row, "winner", -1);
    WireRead::each_row(WireRead::at(*row, "sides"),
                       [&](const boost::json::object& side) { battle->sides.append(BattleSide::from_view(side)); });
    if (!battle->is_whole())
        return nullptr;
    return battle;
}

int Battle::outcome() const
{
    if (winner < 0)
        return 0;
    return winner == 0 ? 1 : -1;
}
