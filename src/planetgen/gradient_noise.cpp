/*
 * Computes seeded gradient noise. The constructor shuffles a table of 256 hashes and draws offsets
 * for the octaves, and sampling just reads them. _lattice() hashes the eight corners of the cell
 * around a point through that table, takes a gradient value at each and blends them; sample() sums
 * this over the octaves, while single() calls it once.
 */
#include "planetgen/gradient_noise.h"

#include "planetgen/seeded_random.h"

#include <algorithm>
#include <cmath>

namespace {
// The slope is 0 at both ends, so neighbouring cells join without a crease; fade(0.5) is 0.5.
double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

// The twelve cube-edge directions, picked by the low four bits (four repeat).
double grad(int hash, double x, double y, double z)
{
    switch (hash & 15) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return -y + z;
    case 10: return y - z;
    case 11: return -y - z;
    case 12: return x + y;
    case 13: return -y + z;
    case 14: return -x + y;
    default: return -y - z;
    }
}

constexpr int OCTAVES_MAX = 16;

// The lattice repeats every 256 cells. Inside this bound the cast is exact and its low byte is
// the cell (two's complement wraps negatives the same way fmod would); beyond it fmod keeps far
// cells in range without a cast overflow.
constexpr double CAST_BOUND = 1073741824.0;

// Cell -1 becomes 255, so the lattice runs on unbroken through 0.
int cell(double floored)
{
    if (std::abs(floored) < CAST_BOUND)
        return static_cast<int>(floored) & 255;
    double m = std::fmod(floored, 256.0);
    // fmod keeps the sign of its first argument, so a remainder of -3 has to be raised to 253.
    if (m < 0.0)
        m += 256.0;
    return static_cast<int>(m) & 255;
}
}

GradientNoise::GradientNoise(const NoiseSettings& settings)
    : _settings(settings)
{
    _settings.octaves = std::clamp(_settings.octaves, 1, OCTAVES_MAX);
    SeededRandom random(settings.seed);
    std::array<std::uint8_t, 256> table {};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(i);
    // A Fisher-Yates shuffle. The offsets below come from the same generator, so changing the
    // order of the draws changes the noise a seed gives.
    for (int i = 255; i > 0; --i)
        std::swap(table[i], table[random.below(static_cast<std::uint32_t>(i + 1))]);
    // The second copy saves wrapping in _lattice(): the largest index read there is 255 + 255 + 1
    // = 511.
    for (int i = 0; i < 512; ++i)
        _perm[i] = table[i & 255];
    _offsets.resize(static_cast<std::size_t>(_settings.octaves));
    // Octave 0 keeps the zero offset that resize() gave it.
    for (std::size_t i = 1; i < _offsets.size(); ++i)
        _offsets[i] = {random.uniform(-64.0, 64.0), random.uniform(-64.0, 64.0), random.uniform(-64.0, 64.0)};
}

double GradientNoise::single(double x, double y, double z) const
{
    return _lattice(x, y, z);
}

double GradientNoise::_lattice(double x, double y, double z) const
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const double fz = std::floor(z);
    if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(fz))
        return 0.0;
    const int xi = cell(fx);
    const int yi = cell(fy);
    const int zi = cell(fz);
    x -= fx;
    y -= fy;
    z -= fz;
    const double u = fade(x);
    const double v = fade(y);
    const double w = fade(z);
    const auto& p = _perm;
    const int a = p[xi] + yi, aa = p[a] + zi, ab = p[a + 1] + zi;
    const int b = p[xi + 1] + yi, ba = p[b] + zi, bb = p[b + 1] + zi;
    return lerp(lerp(lerp(grad(p[aa], x, y, z), grad(p[ba], x - 1, y, z), u),
                     lerp(grad(p[ab], x, y - 1, z), grad(p[bb], x - 1, y - 1, z), u), v),
                lerp(lerp(grad(p[aa + 1], x, y, z - 1), grad(p[ba + 1], x - 1, y, z - 1), u),
                     lerp(grad(p[ab + 1], x, y - 1, z - 1), grad(p[bb + 1], x - 1, y - 1, z - 1), u), v),
                w);
}

double GradientNoise::sample(double x, double y, double z) const
{
    double frequency = _settings.frequency;
    double weight = 1.0;
    double sum = 0.0;
    double total = 0.0;
    for (int octave = 0; octave < _settings.octaves; ++octave) {
        const auto& o = _offsets[static_cast<std::size_t>(octave)];
        const double n = _lattice(x * frequency + o[0], y * frequency + o[1], z * frequency + o[2]);
        // Ridged turns n = 0 into 1 and n = 1 or -1 into -1, so zero crossings become crests.
        sum += (_settings.fractal == NoiseSettings::RIDGED ? 1.0 - 2.0 * std::abs(n) : n) * weight;
        total += weight;
        weight *= _settings.gain;
        frequency *= _settings.lacunarity;
    }
    // A negative gain can bring the weights to 0: two octaves at gain -1 total 1 - 1.
    return total > 0.0 ? sum / total : 0.0;
}
