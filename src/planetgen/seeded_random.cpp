#include "planetgen/seeded_random.h"

#include <cmath>
#include <numbers>

namespace {
// A fixed stream keeps the sequence a function of the seed alone.
constexpr std::uint64_t STREAM = 0x5156524e47454eull;
}

SeededRandom::SeededRandom(std::int64_t seed)
    : _engine(static_cast<std::uint64_t>(seed), STREAM)
{
}

std::uint32_t SeededRandom::below(std::uint32_t bound)
{
    if (bound == 0)
        return 0;
    return _engine(bound);
}

double SeededRandom::uniform(double lo, double hi)
{
    const double u = static_cast<double>(_engine()) / 4294967295.0;
    return lo + (hi - lo) * u;
}

double SeededRandom::normal(double mean, double deviation)
{
    // u1 lies in (0, 1] so the logarithm stays finite.
    const double u1 = (static_cast<double>(_engine()) + 1.0) / 4294967296.0;
    const double u2 = static_cast<double>(_engine()) / 4294967296.0;
    const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    return mean + deviation * z;
}
