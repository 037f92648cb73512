#pragma once

#include "core/quivern.h"

// Sums over levels and ship stacks. Counts come from the wire clamped to int, so a sum is taken
// in 64 bits and saturated rather than left to overflow.
class Counts {
public:
    Counts() = delete;

    static int total(const IdCounts& counts);
    static int saturate(qint64 sum);
};
