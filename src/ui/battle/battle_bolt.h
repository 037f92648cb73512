#pragma once

#include <QVector3D>
#include <QVector4D>

// One planned bolt, one wreck or one debris shard of a staged battle. A wreck has `from` equal to
// `to` and leaves at its moment of death with `until` 0.
struct BattleBolt {
    QVector3D from;          // the muzzle; for a wreck or a shard, the wreck's place
    QVector3D to;            // the aim point
    double at = 0.0;         // second of the film at which it leaves
    double until = 0.0;      // second at which it arrives
    QVector4D paint {1.0f, 1.0f, 1.0f, 1.0f}; // linear colour of its side
    double length = 0.0;     // streak length in world units
    double wide = 0.0;       // streak half-width in world units
    double grow_at = 1.0;    // scale of the flares laid at `from`
    double grow_until = 1.0; // scale of the flares laid at `to`
    double spin = 0.0;       // turn of its spun flares, radians
    bool lands = false;      // its arrival is a burst that takes a model, else a tick
};
