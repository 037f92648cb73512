#pragma once

#include "net/offer.h"
#include "net/ship_class.h"

#include <boost/json/fwd.hpp>
#include <QString>
#include <QVector>
#include <memory>

// The server's versioned price list: research offers for the empire, module, ship and repair
// offers per base (in base order), and the ship classes.
class PriceList {
public:
    int version = 0; // 0 before any list

    // Replaces the whole list from its wire form; a value that is not an object changes nothing.
    void take(const boost::json::value& section);

    std::shared_ptr<const ShipClass> ship_class(const QString& id) const { return _classes.value(id); }
    std::shared_ptr<const Offer> research_offer(const QString& id) const { return _research.value(id); }
    std::shared_ptr<const Offer> module_offer(int base, const QString& id) const { return _offer_of(_modules, base, id); }
    std::shared_ptr<const Offer> ship_offer(int base, const QString& id) const { return _offer_of(_ships, base, id); }
    std::shared_ptr<const Offer> repair_offer(int base, const QString& id) const { return _offer_of(_repairs, base, id); }
    int base_count() const { return static_cast<int>(_modules.size()); }

private:
    static std::shared_ptr<const Offer> _offer_of(const QVector<OfferMap>& bases, int base, const QString& id);

    ShipClassMap _classes;
    OfferMap _research;
    QVector<OfferMap> _modules;
    QVector<OfferMap> _ships;
    QVector<OfferMap> _repairs;
};
