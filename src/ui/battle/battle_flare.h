#pragma once

#include "ui/battle/battle_bolt.h"

#include <QString>
#include <vector>

// One additive sprite layer of the replay's effects over a list of bolts that its owner keeps
// and refills in place: a flare at each bolt's end (a head layer, aged from its arrival) or at
// its start (aged from its departure).
struct BattleFlare {
    enum Turn {
        FLAT,  // square to the camera, upright
        SPUN,  // square to the camera, turned by the bolt's spin
        AIMED, // square to the camera, its width along the bolt's direction on the screen
    };

    QString material; // the picture of the layer's additive material
    const std::vector<BattleBolt>* over = nullptr;
    bool head = true;
    double size = 0.0;    // half-size in lead units
    double seconds = 0.0; // life
    double from = 0.0;    // scale at birth
    double spread = 0.0;  // growth in scale over the life
    Turn turn = FLAT;

    double alive(const BattleBolt& bolt, double t) const
    {
        return ((head ? t - bolt.until : t - bolt.at)) / seconds;
    }
    bool lit(const BattleBolt& bolt, double t) const
    {
        if (!(size > 0.0) || !(seconds > 0.0))
            return false;
        const double age = alive(bolt, t);
        return age >= 0.0 && age < 1.0;
    }
};
