/*
 * Collects the requirement rows of an offer, keeping both the level asked for and the level held
 * for met() to compare.
 */
#include "net/offer_need.h"

#include "core/wire_read.h"

QVector<OfferNeed> OfferNeed::list_of(const boost::json::value* value)
{
    QVector<OfferNeed> needs;
    WireRead::each_row(value, [&](const boost::json::object& row) {
        OfferNeed need;
        need.id = WireRead::id_at(row, "need");
        need.level = WireRead::int_at(row, "level");
        need.have = WireRead::int_at(row, "have");
        needs.append(need);
    });
    return needs;
}
