#pragma once

#include "core/queue_entry.h"
#include "core/quivern.h"

#include <QVector>

// One of the player's bases as the last state view told it. `Game` overwrites `stocks` with the
// extrapolated amounts between views, so the screens hold bases by pointer.
class BaseState {
public:
    double updated_at = 0.0;
    ResList stocks = Quivern::zero_res();
    IdCounts modules;
    QVector<QueueEntry> queue;
    IdCounts ships;
    QVector<QueueEntry> ship_queue;
    IdCounts damaged;
    QVector<QueueEntry> repair_queue;
    double solar = 1.0;
    int planet_id = -1;
    int ground = 0;
    ResList drills{1.0, 1.0, 1.0};

    int ship_count(const QString& id) const { return ships.value(id, 0); }
    int damaged_count(const QString& id) const { return damaged.value(id, 0); }
    int level_of(const QString& id) const { return modules.value(id, 0); }
};
