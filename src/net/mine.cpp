/*
 * Keeps what is left of a mine as one reading (amount, time, drain) and works out later amounts
 * from it on demand, so nothing has to tick. Both ways of taking a reading compare times first.
 */
#include "net/mine.h"

#include "core/wire_read.h"
#include "net/layer.h"

#include <boost/json/object.hpp>
#include <algorithm>

double Mine::remaining_at(double now) const
{
    if (drain <= 0.0)
        return left;
    // With 100 left at time 10 and a drain of 2, time 30 gives 60, and time 70 gives 0 instead of
    // -20.
    return std::max(left - drain * (now - left_at), 0.0);
}

void Mine::take_stock(double amount, double at, double per_second)
{
    if (at < left_at)
        return;
    left = amount;
    left_at = at;
    drain = per_second;
}

void Mine::take_frozen(double amount, double at)
{
    // On equal times a draining reading wins, since the frozen one would stop its drain; without a
    // drain, take_stock accepts the equal time.
    if (drain > 0.0 && at <= left_at)
        return;
    take_stock(amount, at, 0.0);
}

QString Mine::address() const
{
    return Layer::address_of(cx, cy);
}

std::shared_ptr<Mine> Mine::from_row(const boost::json::object& row)
{
    auto mine = std::make_shared<Mine>();
    read_row(row, *mine);
    return mine;
}

void Mine::read_row(const boost::json::object& row, Mine& into)
{
    Mine* mine = &into;
    mine->id = WireRead::int_at(row, "id");
    mine->slot_id = WireRead::int_at(row, "slot_id");
    mine->x = WireRead::real_at(row, "x");
    mine->y = WireRead::real_at(row, "y");
    mine->cx = WireRead::int_at(row, "cx");
    mine->cy = WireRead::int_at(row, "cy");
    mine->level = WireRead::int_at(row, "level");
    mine->spin_seconds = WireRead::real_at(row, "spin");
    mine->spin_lean = WireRead::real_at(row, "lean");
    mine->spin_yaw = WireRead::real_at(row, "yaw");
    mine->shape = WireRead::int_at(row, "shape");
}
