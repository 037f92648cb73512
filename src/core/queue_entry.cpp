#include "core/queue_entry.h"

#include <algorithm>

double QueueEntry::progress(double now) const
{
    if (duration <= 0.0)
        return 1.0;
    return std::clamp((now - started_at) / duration, 0.0, 1.0);
}
