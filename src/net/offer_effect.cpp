/*
 * Turns the effect rows of an offer into a vector, in the order in which WireRead::each_row hands
 * the rows over.
 */
#include "net/offer_effect.h"

#include "core/wire_read.h"

QVector<OfferEffect> OfferEffect::list_of(const boost::json::value* value)
{
    QVector<OfferEffect> effects;
    WireRead::each_row(value, [&](const boost::json::object& row) {
        OfferEffect effect;
        effect.kind = WireRead::id_at(row, "kind");
        effect.now = WireRead::real_at(row, "now");
        effect.next = WireRead::real_at(row, "next");
        effects.append(effect);
    });
    return effects;
}
