#pragma once

#include <cstdint>

// How a fractal noise is summed: the seed of its lattice, the frequency of its first octave,
// the number of octaves and how frequency and weight change from one octave to the next.
struct NoiseSettings {
    enum Fractal { FBM, RIDGED };

    std::int64_t seed = 0;
    double frequency = 1.0;
    int octaves = 1;
    double lacunarity = 2.0;
    double gain = 0.5;
    Fractal fractal = FBM;
};
