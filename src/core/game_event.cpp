/*
 * Turns one row of the feed, already parsed from JSON, into a new GameEvent, matching short wire
 * keys such as "star" and "from" to their fields.
 */
#include "core/game_event.h"

#include "core/wire_read.h"

std::shared_ptr<GameEvent> GameEvent::from_view(const boost::json::object& row)
{
    auto event = std::make_shared<GameEvent>();
    event->id = WireRead::int_at(row, "id");
    event->starred = WireRead::flag_at(row, "star");
    event->at = WireRead::real_at(row, "at");
    event->kind = WireRead::id_at(row, "kind");
    // The three index fields fall back to -1, their default in the class, so that 0 can still name
    // a real base or planet.
    event->base_index = WireRead::int_at(row, "base", -1);
    event->planet_id = WireRead::int_at(row, "planet", -1);
    // A place that does not read as a cell becomes (-1, -1), which is also the field's default.
    event->place = WireRead::cell(WireRead::at(row, "place")).value_or(QPoint(-1, -1));
    event->raider_planet = WireRead::int_at(row, "from", -1);
    event->what = WireRead::id_at(row, "what");
    event->level = WireRead::int_at(row, "level");
    event->amount = WireRead::int_at(row, "amount");
    event->res = WireRead::int_at(row, "res");
    event->value = WireRead::real_at(row, "value");
    event->lost = WireRead::int_at(row, "lost");
    event->hurt = WireRead::int_at(row, "hurt");
    event->loot = WireRead::exact_res(WireRead::at(row, "loot")).value_or(Quivern::zero_res());
    event->won = WireRead::int_at(row, "won");
    event->battle = Battle::from_view(WireRead::at(row, "battle"));
    return event;
}
