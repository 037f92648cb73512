#pragma once

#include <cstdint>
#include <pcg_random.hpp>

// A reproducible stream of random reals for one use (one seed, one owner, one thread).
// The conversions are our own: the standard library's distributions differ between toolchains,
// and saved looks must come out the same everywhere.
class SeededRandom {
public:
    explicit SeededRandom(std::int64_t seed);

    // A body's seed plus one of the fixed offsets of its noises and draws. Any 64-bit seed is a
    // valid seed, so the sum wraps instead of overflowing.
    static std::int64_t offset(std::int64_t seed, std::int64_t by)
    {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(seed) + static_cast<std::uint64_t>(by));
    }

    std::uint32_t next_u32() { return _engine(); }
    // Uniform in [0, bound), without modulo bias; 0 for a bound of 0.
    std::uint32_t below(std::uint32_t bound);
    // Uniform in the closed range [lo, hi]; both ends can come out.
    double uniform(double lo, double hi);
    // Normally distributed (Box-Muller); takes exactly two engine draws.
    double normal(double mean = 0.0, double deviation = 1.0);

private:
    pcg32 _engine;
};
