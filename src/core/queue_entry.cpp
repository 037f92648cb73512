#include "core/queue_entry.h"

#include <algorithm>

double QueueEntry::progress(double now) const
{
    if (duration <= 0.0)
        return 1.0;
    // Written so that NaN (infinite times from the wire) gives 0 rather than passing through.
    const double share = (now - started_at) / duration;
    return share > 0.0 ? std::min(share, 1.0) : 0.0;
}
