#pragma once

#include <boost/json/fwd.hpp>
#include <QString>
#include <QVector>

// One requirement of an offer: a module or research branch at a level.
class OfferNeed {
public:
    QString id; // wire key "need"
    int level = 0;
    int have = 0;

    bool met() const { return have >= level; }

    static QVector<OfferNeed> list_of(const boost::json::value* value);
};
