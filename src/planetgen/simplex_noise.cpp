#include "planetgen/simplex_noise.h"

#include "planetgen/seeded_random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {
// Skewing the plane turns the triangular lattice into the integer grid and back.
const double SKEW = 0.5 * (std::sqrt(3.0) - 1.0);
const double UNSKEW = (3.0 - std::sqrt(3.0)) / 6.0;
constexpr double RADIUS_SQUARED = 2.0 / 3.0;
// Brings the peak of a single octave close to 1.
constexpr double GRADIENT_SCALE = 18.24;
constexpr std::uint64_t PRIME_X = 0x5205402B9270C86Full;
constexpr std::uint64_t PRIME_Y = 0x598CD327003817B5ull;
constexpr std::uint64_t HASH_MULTIPLIER = 0x53A3F72DEEC546F5ull;
constexpr int OCTAVES_MAX = 16;

struct Gradient {
    double x;
    double y;
};

const std::array<Gradient, 24>& gradients()
{
    static const std::array<Gradient, 24> table = [] {
        std::array<Gradient, 24> out {};
        for (int i = 0; i < 24; ++i) {
            // Offset by half a step so that no gradient lies on an axis of the lattice.
            const double angle = (i + 0.5) * std::numbers::pi / 12.0;
            out[static_cast<std::size_t>(i)] = {std::cos(angle) * GRADIENT_SCALE, std::sin(angle) * GRADIENT_SCALE};
        }
        return out;
    }();
    return table;
}

const Gradient& gradient_at(std::int64_t seed, std::int64_t i, std::int64_t j)
{
    std::uint64_t hash = static_cast<std::uint64_t>(seed) ^ (static_cast<std::uint64_t>(i) * PRIME_X)
        ^ (static_cast<std::uint64_t>(j) * PRIME_Y);
    hash *= HASH_MULTIPLIER;
    hash ^= hash >> 32;
    return gradients()[static_cast<std::size_t>(hash % 24)];
}

// Cell indices wrap far from the origin instead of overflowing the cast.
std::int64_t cell(double floored)
{
    constexpr double RANGE = 1099511627776.0; // 2^40
    return static_cast<std::int64_t>(std::fmod(floored, RANGE));
}
}

SimplexNoise::SimplexNoise(const NoiseSettings& settings)
    : _settings(settings)
{
    _settings.octaves = std::clamp(_settings.octaves, 1, OCTAVES_MAX);
    gradients();
}

double SimplexNoise::_lattice(std::int64_t seed, double x, double y) const
{
    const double s = (x + y) * SKEW;
    const double xs = x + s;
    const double ys = y + s;
    // Huge finite inputs can overflow in the skew; such points get no noise, like infinite ones,
    // instead of a NaN cell index.
    if (!std::isfinite(xs) || !std::isfinite(ys))
        return 0.0;
    const double xsb = std::floor(xs);
    const double ysb = std::floor(ys);
    const double xi = xs - xsb;
    const double yi = ys - ysb;
    const std::int64_t ib = cell(xsb);
    const std::int64_t jb = cell(ysb);
    // Every lattice vertex within the kernel radius of a point of this cell lies in the
    // 4 x 4 block around it; vertices out of reach add nothing.
    double value = 0.0;
    for (int di = -1; di <= 2; ++di) {
        for (int dj = -1; dj <= 2; ++dj) {
            const double t = (di + dj) * UNSKEW;
            const double dx = (xi - di) - ((xi + yi) * UNSKEW - t);
            const double dy = (yi - dj) - ((xi + yi) * UNSKEW - t);
            const double a = RADIUS_SQUARED - dx * dx - dy * dy;
            if (a <= 0.0)
                continue;
            const Gradient& g = gradient_at(seed, ib + di, jb + dj);
            value += (a * a) * (a * a) * (g.x * dx + g.y * dy);
        }
    }
    return value;
}

double SimplexNoise::sample(double x, double y) const
{
    double frequency = _settings.frequency;
    double weight = 1.0;
    double sum = 0.0;
    double total = 0.0;
    std::int64_t seed = _settings.seed;
    for (int octave = 0; octave < _settings.octaves; ++octave) {
        const double n = _lattice(seed, x * frequency, y * frequency);
        sum += (_settings.fractal == NoiseSettings::RIDGED ? 1.0 - 2.0 * std::abs(n) : n) * weight;
        total += weight;
        weight *= _settings.gain;
        frequency *= _settings.lacunarity;
        seed = SeededRandom::offset(seed, 1);
    }
    return total > 0.0 ? sum / total : 0.0;
}
