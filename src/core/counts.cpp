/*
 * Adds counts in 64 bits and clamps the sum to the int range, so two stacks of 2147483647 total
 * 2147483647 instead of wrapping round.
 */
#include "core/counts.h"

#include <limits>

int Counts::saturate(qint64 sum)
{
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

int Counts::total(const IdCounts& counts)
{
    qint64 sum = 0;
    for (int count : counts)
        sum += count;
    return saturate(sum);
}
