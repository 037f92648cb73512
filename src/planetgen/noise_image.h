#pragma once

#include "planetgen/simplex_noise.h"

#include <vector>

// Single-channel images of a 2D noise, row by row, values normalised to 0..1.
class NoiseImage {
public:
    NoiseImage() = delete;

    // An image whose left edge continues its right edge and whose top continues its bottom.
    // Over the last `skirt` share of each axis the noise is blended with its copy one image
    // width (height) earlier, so that the last pixel leads into the first. The lowest value
    // becomes 0 and the highest 1 (all 0 when the image is flat). Empty for a size below 1.
    static std::vector<float> tileable(const SimplexNoise& noise, int width, int height, double skirt);
};
