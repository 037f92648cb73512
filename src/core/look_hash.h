#pragma once

#include <QtGlobal>

// The multiplicative hash that picks a body's glow, weather and start phase from its id or seed:
// |n × KNUTH + salt| in 64-bit integers that wrap. The wrap and the absolute value are done in
// unsigned arithmetic, so the most negative product has a magnitude (2^63) instead of undefined
// behaviour, and a pick is always a valid index.
class LookHash {
public:
    LookHash() = delete;

    static constexpr quint64 KNUTH = 2654435761u;
    static constexpr qint64 SALT_HALO = 17;
    static constexpr qint64 SALT_WEATHER = 101;
    static constexpr qint64 SALT_PHASE = 37;

    // |n × KNUTH + salt| of the wrapped 64-bit two's-complement sum.
    static quint64 magnitude(qint64 n, qint64 salt);
    // magnitude modulo `pool`, in [0, pool); 0 for an empty pool.
    static int pick(qint64 n, qint64 salt, int pool);
};
