#pragma once

#include <QString>

// The server's forecast of a fleet being composed, with the target and kind it answers so that a
// late forecast for another target is recognised.
class MissionPlan {
public:
    static inline const QString KIND_SPY = QStringLiteral("spy");

    double distance = 0.0;
    double travel_seconds = 0.0;
    double mine_seconds = 0.0;
    int cargo_res = -1; // -1: the target's resource is not known
    double cargo_amount = 0.0;
    double fuel = 0.0;
    double solar = 0.0;
    double known_at = 0.0; // -1: never seen; 0: nothing to tell
    QString reason;        // empty when the sending is allowed
    int asked_id = -1;     // set by the game object from what it asked
    QString asked_kind;    // set by the game object from what it asked
    bool exhausts_mine = false;
    double ambush_chance = 0.0;
    int ships = 0;
    double speed = 0.0;
    double capacity = 0.0;
    double attack = 0.0;

    bool ok() const { return reason.isEmpty(); }
};
