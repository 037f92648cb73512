#include "net/price_list.h"

#include "core/wire_read.h"
#include "core/view_unpack.h"

#include <boost/json.hpp>

void PriceList::take(const boost::json::value& section)
{
    const boost::json::object* fields = section.if_object();
    if (!fields)
        return;
    version = WireRead::int_at(*fields, "v");
    _classes = ShipClass::map_of(WireRead::at(*fields, "classes"));
    _research = Offer::map_of(WireRead::at(*fields, "research_offers"));
    _modules.clear();
    _ships.clear();
    _repairs.clear();
    // Every entry, object or not, takes its place so that the entries stay aligned with the
    // base indexes; a non-object simply offers nothing.
    for (const boost::json::value& entry : ViewUnpack::list(WireRead::at(*fields, "bases"))) {
        _modules.append(Offer::map_of(WireRead::at(&entry, "module_offers")));
        _ships.append(Offer::map_of(WireRead::at(&entry, "ship_offers")));
        _repairs.append(Offer::map_of(WireRead::at(&entry, "repair_offers")));
    }
}

std::shared_ptr<const Offer> PriceList::_offer_of(const QVector<OfferMap>& bases, int base, const QString& id)
{
    if (base < 0 || base >= bases.size())
        return nullptr;
    return bases[base].value(id);
}
