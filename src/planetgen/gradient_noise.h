#pragma once

#include "planetgen/noise_settings.h"

#include <array>
#include <cstdint>
#include <vector>

// Seeded 3D gradient noise of the Perlin kind (quintic fade, twelve edge gradients) with
// fractional Brownian or ridged sums. Sums are divided by the total octave weight, so results
// stay in about [-1, 1]. An instance is read-only after construction and may be shared.
class GradientNoise {
public:
    explicit GradientNoise(const NoiseSettings& settings);

    const NoiseSettings& settings() const { return _settings; }
    // The fractal sum at a point.
    double sample(double x, double y, double z) const;
    // One octave at frequency 1, without offset.
    double single(double x, double y, double z) const;

private:
    double _lattice(double x, double y, double z) const;

    NoiseSettings _settings;
    std::array<std::uint8_t, 512> _perm {};
    // Each octave samples a shifted copy of the lattice, so octaves do not line up at the origin.
    std::vector<std::array<double, 3>> _offsets;
};
