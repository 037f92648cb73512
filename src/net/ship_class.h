#pragma once

#include <boost/json/fwd.hpp>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

class ShipClass;
using ShipClassMap = QMap<QString, std::shared_ptr<const ShipClass>>;

// One ship class's numbers from the price list; its looks are the definitions' ShipDef.
class ShipClass {
public:
    static inline const QString CARGO_LINE = QStringLiteral("cargo");
    static inline const QString ROLE_SCOUT = QStringLiteral("scout");
    static inline const QString ROLE_SETTLE = QStringLiteral("settle");

    QString id;
    double hold = 0.0; // above 0: can be sent to mine
    bool combat = false;
    QString line; // "cargo" for the cargo line, anything else the war line
    double cargo = 0.0;
    double speed = 0.0;
    double hull = 0.0;
    double shield = 0.0;
    double guns = 0.0; // above 0: can raid
    double mass = 0.0;
    QStringList roles;

    bool can(const QString& role) const { return roles.contains(role); }

    // Class rows by id; a row without an id is dropped with a warning, a later row with the same
    // id replaces an earlier one.
    static ShipClassMap map_of(const boost::json::value* value);
};
