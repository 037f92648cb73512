/*
 * Builds a battle from its JSON view and tells its result as the player sees it, with the player's
 * side at index 0.
 */
#include "core/battle.h"

#include "core/wire_read.h"

#include <boost/json.hpp>

std::shared_ptr<Battle> Battle::from_view(const boost::json::value* value)
{
    const boost::json::object* row = WireRead::object_of(value);
    if (!row)
        return nullptr;
    auto battle = std::make_shared<Battle>();
    battle->seed = WireRead::int64_at(*row, "seed");
    battle->rounds = WireRead::int_at(*row, "rounds");
    // The fallback is -1 because 0 would name the player's side as the winner.
    battle->winner = WireRead::int_at(*row, "winner", -1);
    const boost::json::value* sides = WireRead::at(*row, "sides");
    if (const boost::json::array* rows = WireRead::list_of(sides))
        battle->sides.reserve(static_cast<qsizetype>(rows->size()));
    WireRead::each_row(sides,
                       [&](const boost::json::object& side) { battle->sides.append(BattleSide::from_view(side)); });
    // Counts the sides that were appended, not the rows in the array, which only sized the
    // reservation.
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
