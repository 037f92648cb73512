/*
 * Derives a fleet's phase, progress, place on the route and cargo from its stored times and a
 * clock reading, without changing the record. phase_at is the base that most of the other queries
 * switch on, and span_share turns a pair of times into a share. A raid waiting for its battle is
 * tested before the phase wherever an end or a progress is asked for.
 */
#include "core/mission.h"

#include "core/counts.h"

#include <algorithm>

double Mission::span_share(double now, double from, double to)
{
    if (to <= from)
        return 1.0;
    // Written so that NaN (infinite times from the wire) gives 0 rather than passing through.
    const double share = (now - from) / (to - from);
    return share > 0.0 ? std::min(share, 1.0) : 0.0;
}

Mission::Phase Mission::phase_at(double now) const
{
    // With no fixed end nothing can move the fleet past MINING, whatever return_at holds.
    if (mine_until < 0.0)
        return now >= arrive_at ? MINING : OUTBOUND;
    // The latest time is tested first. With arrival at 100, mining until 160 and return at 220, a
    // clock of 170 fails this test, passes the next and gives INBOUND. An unknown return leaves
    // the fleet INBOUND.
    if (return_at >= 0.0 && now >= return_at)
        return DONE;
    if (now >= mine_until)
        return INBOUND;
    if (now >= arrive_at)
        return MINING;
    return OUTBOUND;
}

bool Mission::awaiting_battle(double now) const
{
    return kind == KIND_RAID && !fought && now >= arrive_at;
}

double Mission::phase_ends_at(double now) const
{
    if (awaiting_battle(now))
        return -1.0;
    switch (phase_at(now)) {
    case OUTBOUND: return arrive_at;
    case MINING: return mine_until < 0.0 ? mine_until_about : mine_until;
    case INBOUND:
    case DONE: return return_at;
    }
    return -1.0;
}

bool Mission::phase_ends_known(double now) const
{
    if (awaiting_battle(now))
        return false;
    return !(phase_at(now) == MINING && mine_until < 0.0 && mine_until_about < 0.0);
}

bool Mission::phase_ends_about(double now) const
{
    return phase_at(now) == MINING && mine_until < 0.0 && mine_until_about >= 0.0;
}

double Mission::phase_progress(double now) const
{
    if (awaiting_battle(now))
        return 1.0;
    switch (phase_at(now)) {
    case OUTBOUND: return span_share(now, departed_at, arrive_at);
    case MINING:
        // Open-ended mining is measured by cargo instead of time: 30 of 120 gives 0.25. Without a
        // cargo limit the share is 0, because span_share would count the empty span as complete.
        if (mine_until < 0.0)
            return cargo_ends <= 0.0 ? 0.0 : span_share(cargo_at(now), 0.0, cargo_ends);
        return span_share(now, arrive_at, mine_until);
    case INBOUND: return span_share(now, mine_until, return_at);
    case DONE: return 1.0;
    }
    return 1.0;
}

double Mission::route_share(double now) const
{
    switch (phase_at(now)) {
    case OUTBOUND: return span_share(now, departed_at, arrive_at);
    case MINING: return 1.0;
    // The share runs backwards on the way home: a quarter of the return flown gives 0.75.
    case INBOUND: return 1.0 - span_share(now, mine_until, return_at);
    case DONE: return is_colony() ? 1.0 : 0.0;
    }
    return 0.0;
}

Quivern::MarchKind Mission::march_kind(double now) const
{
    if (kind == KIND_COLONY)
        return Quivern::SETTLE;
    if (kind == KIND_SCOUT)
        return Quivern::SCAN;
    // A raid goes by its battle, not by its phase, so it shows ATTACK until fought is set.
    if (kind == KIND_RAID)
        return fought ? Quivern::HOME : Quivern::ATTACK;
    switch (phase_at(now)) {
    case OUTBOUND: return Quivern::MINE;
    case MINING: return Quivern::HOLD;
    default: return Quivern::HOME;
    }
}

bool Mission::facing_home(double now) const
{
    const Phase phase = phase_at(now);
    return phase == INBOUND || (phase == DONE && !is_colony());
}

double Mission::cargo_at(double now) const
{
    if (cargo_rate <= 0.0)
        return cargo_amount;
    // No time gathered adds nothing, even at an infinite rate (whose product with 0 is NaN).
    const double elapsed = now - cargo_since;
    const double grown = elapsed > 0.0 ? cargo_amount + cargo_rate * elapsed : cargo_amount;
    // A limit of 0 or less means no cap.
    return cargo_ends > 0.0 ? std::min(grown, cargo_ends) : grown;
}

bool Mission::can_turn_back(double now) const
{
    // 0 is the server's "never"; it must hold even for a clock reading before the epoch.
    if (recall_until == 0.0)
        return false;
    return recall_until < 0.0 || now < recall_until;
}

int Mission::ship_count() const
{
    return Counts::total(ships);
}
