/*
 * Reads priced offers from their JSON rows and works out what a set of stocks can pay for.
 * from_dict turns one row into a shared, read-only Offer and map_of files these by id; the two
 * cost checks then walk the offer's cost and the stocks side by side, by resource index.
 */
#include "net/offer.h"

#include "core/wire_read.h"

#include <boost/json.hpp>
#include <cmath>
#include <limits>

// Stops at the lowest resource index that falls short. With a cost of 20 and a count of 3, a stock
// of 59 is short and exactly 60 pays.
int Offer::short_res(const ResList& stocks, double count) const
{
    for (int res = 0; res < Quivern::RES_COUNT; ++res) {
        // Written so that a stock that is no number (NaN) pays nothing.
        if (!(stocks[res] >= cost[res] * count))
            return res;
    }
    return -1;
}

// The scarcest charged resource decides: costs of 30 and 20 against stocks of 100 and 50 give 3
// and 2, so the answer is 2.
int Offer::most_affordable(const ResList& stocks) const
{
    int least = std::numeric_limits<int>::max();
    bool charged = false;
    for (int res = 0; res < Quivern::RES_COUNT; ++res) {
        // Skipping free resources also keeps a zero divisor out of the quotient below.
        if (!(cost[res] > 0.0))
            continue;
        charged = true;
        // A tiny cost can make the quotient far larger than an int; it is clamped, not cast.
        least = std::min(least, WireRead::clamp_int(std::floor(stocks[res] / cost[res]), 0));
    }
    return charged ? least : -1;
}

std::shared_ptr<const Offer> Offer::from_dict(const boost::json::object& row)
{
    auto offer = std::make_shared<Offer>();
    offer->id = WireRead::id_at(row, "id");
    offer->level = WireRead::int_at(row, "level");
    offer->cost = WireRead::res_list(WireRead::at(row, "cost"), Quivern::zero_res());
    offer->seconds = WireRead::real_at(row, "seconds");
    offer->reason = WireRead::id_at(row, "reason");
    offer->args = WireRead::variant_map(WireRead::at(row, "args"));
    offer->needs = OfferNeed::list_of(WireRead::at(row, "needs"));
    offer->effects = OfferEffect::list_of(WireRead::at(row, "effects"));
    offer->effect_now = WireRead::real_at(row, "effect_now");
    offer->effect_next = WireRead::real_at(row, "effect_next");
    offer->effect_now2 = WireRead::real_at(row, "effect_now2");
    offer->effect_next2 = WireRead::real_at(row, "effect_next2");
    offer->caps_now = WireRead::reals(WireRead::at(row, "caps_now"));
    offer->caps_next = WireRead::reals(WireRead::at(row, "caps_next"));
    return offer;
}

OfferMap Offer::map_of(const boost::json::value* value)
{
    OfferMap offers;
    WireRead::each_row(value, [&](const boost::json::object& row) {
        std::shared_ptr<const Offer> offer = from_dict(row);
        offers.insert(offer->id, offer);
    });
    return offers;
}
