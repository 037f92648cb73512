/*
 * Converts parsed JSON answers into the client's state objects: the empire with its bases, queues
 * and missions, mission plans, the alliance and the standings. A value of the wrong shape is
 * swapped for a shared empty object or array, so the same reading code runs on and ends with
 * fallback values instead of an error. Callers therefore get an object in any case and have to
 * judge it by its fields. stack goes the other way and builds JSON from ship counts.
 */
#include "core/view_unpack.h"

#include "core/wire_read.h"

#include <boost/json.hpp>
#include <algorithm>

namespace json = boost::json;

namespace {

const json::object& empty_object()
{
    // Static because callers hold the result by reference; a temporary would be gone before they
    // read a field.
    static const json::object none;
    return none;
}

// The reference points into the given value or at the shared empty object, so it must not outlive
// the JSON it came from.
const json::object& object_or_empty(const json::value* value)
{
    const json::object* fields = WireRead::object_of(value);
    return fields ? *fields : empty_object();
}

} // namespace

std::shared_ptr<EmpireState> ViewUnpack::empire(const json::value& view, double at)
{
    // A view that is not an object gives an empire without bases or missions, still stamped with
    // at.
    return empire(object_or_empty(&view), at);
}

std::shared_ptr<EmpireState> ViewUnpack::empire(const json::object& fields, double at)
{
    auto empire = std::make_shared<EmpireState>();
    // The same time goes to each base below, so the empire and its bases count as read at one
    // moment.
    empire->updated_at = at;
    empire->research = levels(WireRead::at(fields, "research"));
    empire->research_queue = queue(WireRead::at(fields, "research_queue"));
    const json::array& bases = list(WireRead::at(fields, "bases"));
    empire->bases.reserve(static_cast<qsizetype>(bases.size()));
    // base takes the raw value, so even a row that is not an object yields a BaseState and the
    // bases keep the positions they have in the array.
    for (const json::value& row : bases)
        empire->bases.append(base(row, at));
    empire->missions.reserve(static_cast<qsizetype>(list(WireRead::at(fields, "missions")).size()));
    WireRead::each_row(WireRead::at(fields, "missions"),
                       [&](const json::object& row) { empire->missions.append(mission(row)); });
    return empire;
}

std::shared_ptr<BaseState> ViewUnpack::base(const json::value& row, double at)
{
    auto base = std::make_shared<BaseState>();
    base->updated_at = at;
    const json::object& fields = object_or_empty(&row);
    base->planet_id = WireRead::int_at(fields, "planet_id", -1);
    base->solar = WireRead::real_at(fields, "solar", 1.0);
    base->ground = WireRead::int_at(fields, "ground", 0);
    // Missing drills become 1.0 in all three places, like solar above, while missing stocks become
    // zero, so a gap in the answer does not show goods that were not reported.
    base->drills = WireRead::res_list(WireRead::at(fields, "drills"), ResList{1.0, 1.0, 1.0});
    base->stocks = WireRead::res_list(WireRead::at(fields, "stocks"), Quivern::zero_res());
    base->modules = levels(WireRead::at(fields, "modules"));
    base->ships = levels(WireRead::at(fields, "ships"));
    base->damaged = levels(WireRead::at(fields, "damaged"));
    base->queue = queue(WireRead::at(fields, "queue"));
    base->ship_queue = queue(WireRead::at(fields, "ship_queue"));
    base->repair_queue = queue(WireRead::at(fields, "repair_queue"));
    return base;
}

QueueEntry ViewUnpack::queue_entry(const json::object& row)
{
    QueueEntry entry;
    entry.what = WireRead::id_at(row, "what");
    entry.target_level = WireRead::int_at(row, "target_level");
    entry.amount = WireRead::int_at(row, "amount");
    entry.done = WireRead::int_at(row, "done");
    entry.started_at = WireRead::real_at(row, "started_at");
    // Written as a negated comparison so that a NaN length also ends up 0.
    const double length = WireRead::real_at(row, "finishes_at") - entry.started_at;
    // A start of 100 and a finish of 160 give 60; a finish of 90, before the start, gives 0, so
    // the duration is never negative.
    entry.duration = length > 0.0 ? length : 0.0;
    return entry;
}

QVector<QueueEntry> ViewUnpack::queue(const json::value* rows)
{
    QVector<QueueEntry> entries;
    // The array length is only a capacity; entries are added one by one in the callback, in the
    // order of the rows. Rows that are not an array reserve nothing.
    entries.reserve(static_cast<qsizetype>(list(rows).size()));
    WireRead::each_row(rows, [&](const json::object& row) { entries.append(queue_entry(row)); });
    return entries;
}

IdCounts ViewUnpack::levels(const json::value* value)
{
    // Zero counts are left out, so code that reads research, modules or ships must take an absent
    // id as 0.
    return WireRead::counts(value, WireRead::Keep::NON_ZERO);
}

json::object ViewUnpack::stack(const IdCounts& ships)
{
    json::object sent;
    for (auto it = ships.cbegin(); it != ships.cend(); ++it) {
        // Counts of zero or less are not sent: 3 of one ship and 0 of another give an object with
        // one member, and a selection of nothing gives an empty object.
        if (it.value() > 0)
            sent[it.key().toStdString()] = it.value();
    }
    return sent;
}

const json::array& ViewUnpack::list(const json::value* value)
{
    // Static for the same reason as in empty_object: the array is returned by reference and has to
    // outlive the call.
    static const json::array none;
    const json::array* entries = WireRead::list_of(value);
    return entries ? *entries : none;
}

std::shared_ptr<Mission> ViewUnpack::mission(const json::object& row)
{
    auto mission = std::make_shared<Mission>();
    mission->id = WireRead::int_at(row, "id");
    mission->base_index = WireRead::int_at(row, "base_index", 0);
    mission->mine_id = WireRead::int_at(row, "mine_id", -1);
    mission->planet_id = WireRead::int_at(row, "planet_id", -1);
    // A place that cannot be read becomes (-1, -1), in line with the -1 used for the ids above.
    mission->place = WireRead::cell(WireRead::at(row, "place")).value_or(QPoint(-1, -1));
    mission->kind = WireRead::id_at(row, "kind");
    mission->ships = levels(WireRead::at(row, "ships"));
    // Loot is taken whole or not at all: when exact_res has no value, every resource reads as
    // zero.
    mission->loot = WireRead::exact_res(WireRead::at(row, "loot")).value_or(Quivern::zero_res());
    mission->fought = WireRead::flag_at(row, "fought");
    mission->departed_at = WireRead::real_at(row, "departed_at");
    mission->arrive_at = WireRead::real_at(row, "arrive_at");
    // The marker for an absent time differs by field: -1 for mine_until, return_at and
    // mine_until_about, but 0 for recall_until. Code that tests for an unset time must use the
    // right one.
    mission->mine_until = WireRead::real_at(row, "mine_until", -1.0);
    mission->return_at = WireRead::real_at(row, "return_at", -1.0);
    mission->recall_until = WireRead::real_at(row, "recall_until", 0.0);
    mission->cargo_res = WireRead::int_at(row, "cargo_res", -1);
    mission->cargo_amount = WireRead::real_at(row, "cargo_amount");
    mission->cargo_since = WireRead::real_at(row, "cargo_since");
    mission->cargo_rate = WireRead::real_at(row, "cargo_rate");
    mission->cargo_ends = WireRead::real_at(row, "cargo_ends");
    mission->mine_until_about = WireRead::real_at(row, "mine_until_about", -1.0);
    mission->ambushed = WireRead::flag_at(row, "ambushed");
    mission->damaged = levels(WireRead::at(row, "damaged"));
    mission->destroyed = levels(WireRead::at(row, "destroyed"));
    mission->cargo_lost = WireRead::real_at(row, "cargo_lost");
    return mission;
}

std::shared_ptr<MissionPlan> ViewUnpack::plan(const json::value& answer)
{
    auto plan = std::make_shared<MissionPlan>();
    // An answer that is not an object gives a plan made of fallback values, not a null pointer.
    const json::object& row = object_or_empty(&answer);
    plan->distance = WireRead::real_at(row, "distance");
    plan->travel_seconds = WireRead::real_at(row, "travel_seconds");
    plan->mine_seconds = WireRead::real_at(row, "mine_seconds");
    plan->cargo_res = WireRead::int_at(row, "cargo_res", -1);
    plan->cargo_amount = WireRead::real_at(row, "cargo_amount");
    plan->fuel = WireRead::real_at(row, "fuel");
    plan->solar = WireRead::real_at(row, "solar");
    plan->known_at = WireRead::real_at(row, "known_at");
    plan->reason = WireRead::id_at(row, "reason");
    plan->exhausts_mine = WireRead::flag_at(row, "exhausts_mine");
    plan->ambush_chance = WireRead::real_at(row, "ambush_chance");
    plan->ships = WireRead::int_at(row, "ships");
    plan->speed = WireRead::real_at(row, "speed");
    plan->capacity = WireRead::real_at(row, "capacity");
    plan->attack = WireRead::real_at(row, "attack");
    return plan;
}

std::shared_ptr<AllianceView> ViewUnpack::alliance(const json::value& answer)
{
    auto view = std::make_shared<AllianceView>();
    const json::object& fields = object_or_empty(&answer);
    // Invites are read before the test for an alliance, because a player without one returns early
    // and would otherwise lose them.
    WireRead::each_row(WireRead::at(fields, "invites"), [&](const json::object& row) {
        AllianceView::Invite invite;
        invite.alliance = WireRead::int_at(row, "alliance");
        invite.name = WireRead::text_at(row, "name");
        invite.tag = WireRead::id_at(row, "tag");
        invite.members = WireRead::int_at(row, "members");
        view->invites.append(invite);
    });
    const json::object* alliance = WireRead::object_of(WireRead::at(fields, "alliance"));
    if (!alliance)
        return view;
    // Set only past the early return, so it tells whether the answer held an alliance at all; the
    // name, rank and member lists are filled from here on.
    view->joined = true;
    view->id = WireRead::int_at(*alliance, "id");
    view->name = WireRead::text_at(*alliance, "name");
    view->tag = WireRead::id_at(*alliance, "tag");
    view->rank = WireRead::id_at(*alliance, "rank");
    view->renames_left = WireRead::int_at(*alliance, "renames_left");
    WireRead::each_row(WireRead::at(*alliance, "members"), [&](const json::object& row) {
        AllianceView::Member member;
        member.user = WireRead::int_at(row, "user");
        member.name = WireRead::text_at(row, "name");
        // A member row without a rank counts as a plain member.
        member.rank = WireRead::id_at(row, "rank", AllianceView::MEMBER);
        // The key is "planet" here and in the standings, while bases and missions use "planet_id";
        // with the wrong key each row would fall back to -1.
        member.planet_id = WireRead::int_at(row, "planet", -1);
        member.points = WireRead::int_at(row, "points");
        view->members.append(member);
    });
    WireRead::each_row(WireRead::at(*alliance, "invited"), [&](const json::object& row) {
        AllianceView::Invited invited;
        invited.user = WireRead::int_at(row, "user");
        invited.name = WireRead::text_at(row, "name");
        view->invited.append(invited);
    });
    return view;
}

Standing ViewUnpack::standing(const json::object& row)
{
    Standing standing;
    standing.place = WireRead::int_at(row, "place");
    standing.user = WireRead::int_at(row, "user");
    standing.name = WireRead::text_at(row, "name");
    standing.tag = WireRead::id_at(row, "tag");
    standing.points = WireRead::int_at(row, "points");
    standing.bases = WireRead::int_at(row, "bases");
    standing.planet_id = WireRead::int_at(row, "planet", -1);
    // Marks the player's own row as the answer states it; it is not worked out from the user id.
    standing.you = WireRead::flag_at(row, "you");
    return standing;
}

StandingsPage ViewUnpack::standings(const json::value& answer)
{
    StandingsPage page;
    const json::object& fields = object_or_empty(&answer);
    // The count comes from the answer and not from the rows read below. StandingsPage::whole
    // compares the two: 50 rows with a count of 200 are only a part, while a count taken from the
    // rows would make every page look whole.
    page.count = WireRead::int_at(fields, "count");
    page.place = WireRead::int_at(fields, "place");
    page.points = WireRead::int_at(fields, "points");
    // Rows are appended in the order of the answer and are not sorted by place.
    WireRead::each_row(WireRead::at(fields, "rows"),
                       [&](const json::object& row) { page.rows.append(standing(row)); });
    return page;
}
