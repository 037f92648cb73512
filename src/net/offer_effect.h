#pragma once

#include <boost/json/fwd.hpp>
#include <QString>
#include <QVector>

// One named effect of an offer, now and after it is taken.
class OfferEffect {
public:
    QString kind; // "hold", "fuel", "combat", "evasion", or one the interface does not name
    double now = 0.0;
    double next = 0.0;

    static QVector<OfferEffect> list_of(const boost::json::value* value);
};
