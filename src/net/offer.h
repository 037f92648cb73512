#pragma once

#include "core/quivern.h"
#include "net/offer_effect.h"
#include "net/offer_need.h"

#include <boost/json/fwd.hpp>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <memory>

class Offer;
// Offers by the id they offer. Offers are never changed once read, so a screen may keep one
// after the list that held it was replaced.
using OfferMap = QMap<QString, std::shared_ptr<const Offer>>;

// One priced offer: a module upgrade, a research step, a ship batch or a repair.
class Offer {
public:
    static inline const QString FUNDS = QStringLiteral("funds");

    QString id;
    int level = 0; // present level; 0 for a module not yet built
    ResList cost = Quivern::zero_res(); // per ship for ships and repairs
    double seconds = 0.0;
    QString reason; // empty: can be taken; "funds": only resources are short
    QVariantMap args;
    QVector<OfferNeed> needs;
    QVector<OfferEffect> effects;
    double effect_now = 0.0;
    double effect_next = 0.0;
    double effect_now2 = 0.0;
    double effect_next2 = 0.0;
    QVector<double> caps_now;
    QVector<double> caps_next;

    bool ok() const { return reason.isEmpty(); }
    // A rule, not the stocks, stands in the way.
    bool rule_blocked() const { return !ok() && reason != FUNDS; }
    // The first resource whose stock is below cost × count, or -1.
    int short_res(const ResList& stocks, double count = 1.0) const;
    bool affordable(const ResList& stocks, double count = 1.0) const { return short_res(stocks, count) == -1; }
    // How many times the stocks pay the cost, or -1 when nothing is charged.
    int most_affordable(const ResList& stocks) const;

    static std::shared_ptr<const Offer> from_dict(const boost::json::object& row);
    // Offer rows by id; a later row replaces an earlier one with the same id.
    static OfferMap map_of(const boost::json::value* value);
};
