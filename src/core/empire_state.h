#pragma once

#include "core/base_state.h"
#include "core/mission.h"
#include "core/queue_entry.h"
#include "core/quivern.h"

#include <QVector>
#include <memory>

// The player's empire from the last state view; a base's position in `bases` is its index on
// the wire, and the first base is the home base.
class EmpireState {
public:
    QVector<std::shared_ptr<BaseState>> bases;
    IdCounts research;
    QVector<QueueEntry> research_queue;
    double updated_at = 0.0;
    QVector<std::shared_ptr<Mission>> missions;

    std::shared_ptr<BaseState> home() const { return bases.isEmpty() ? nullptr : bases.first(); }
    int research_level(const QString& id) const { return research.value(id, 0); }
};
