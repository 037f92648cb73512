#pragma once

#include <QString>

// One queued job: a module build, a research level, a ship batch or a repair batch.
// The server sends the end as a time; the entry keeps its length and gives the end back.
class QueueEntry {
public:
    QString what;          // module id, research branch id or ship class id
    int target_level = 0;  // level a module build or research reaches
    int amount = 0;        // ships in a ship or repair batch
    int done = 0;          // ships of the batch already finished
    double started_at = 0.0;
    double duration = 0.0; // never below 0

    double finishes_at() const { return started_at + duration; }
    // Share of the job done at server time `now`, 0..1; a job without length counts as done.
    double progress(double now) const;
};
