#include "core/look_hash.h"

quint64 LookHash::magnitude(qint64 n, qint64 salt)
{
    const quint64 sum = static_cast<quint64>(n) * KNUTH + static_cast<quint64>(salt);
    // The top bit is the sign of the signed sum; its magnitude is the two's-complement negation.
    return (sum >> 63) ? (~sum + 1u) : sum;
}

int LookHash::pick(qint64 n, qint64 salt, int pool)
{
    if (pool <= 0)
        return 0;
    return static_cast<int>(magnitude(n, salt) % static_cast<quint64>(pool));
}
