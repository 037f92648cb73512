#pragma once

#include "planetgen/noise_settings.h"

#include <cstdint>
#include <vector>

// Seeded smooth 2D simplex noise of the OpenSimplex2S kind (triangular lattice, radial
// kernels of squared radius 2/3 with a fourth-power falloff, 24 gradient directions), with
// fractional Brownian or ridged sums divided by the total octave weight: about [-1, 1].
class SimplexNoise {
public:
    explicit SimplexNoise(const NoiseSettings& settings);

    const NoiseSettings& settings() const { return _settings; }
    double sample(double x, double y) const;
    // One octave at frequency 1 of the instance's own seed.
    double single(double x, double y) const { return _lattice(_settings.seed, x, y); }

private:
    double _lattice(std::int64_t seed, double x, double y) const;

    NoiseSettings _settings;
};
