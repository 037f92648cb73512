/*
 * Fills an image with 2D noise that tiles. Pixels near the right or bottom edge are blended with
 * samples taken one image size earlier. A second pass stretches the values to 0..1, which has to
 * wait until the lowest and highest of the whole image are known.
 */
#include "planetgen/noise_image.h"

#include <algorithm>
#include <limits>

namespace {
// The weight of the wrapped copy: 0 before the skirt, rising smoothly to 1 at the far edge.
double skirt_weight(int pixel, int size, double skirt)
{
    const double width = skirt * size;
    const double start = size - width;
    if (width <= 0.0 || pixel < start)
        return 0.0;
    // For size 100 and skirt 0.1 the skirt starts at 90 and pixel 95 gets 0.5; weight 1 would fall
    // on pixel 100, whose copy is pixel 0.
    const double t = std::clamp((pixel - start) / width, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}
}

std::vector<float> NoiseImage::tileable(const SimplexNoise& noise, int width, int height, double skirt)
{
    if (width < 1 || height < 1)
        return {};
    skirt = std::clamp(skirt, 0.0, 1.0);
    std::vector<double> values(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    double lowest = std::numeric_limits<double>::max();
    double highest = std::numeric_limits<double>::lowest();
    for (int y = 0; y < height; ++y) {
        const double wy = skirt_weight(y, height, skirt);
        for (int x = 0; x < width; ++x) {
            const double wx = skirt_weight(x, width, skirt);
            const double here = noise.sample(x, y);
            // The copies are sampled only where their weight is above 0; elsewhere the 0.0 is
            // multiplied away.
            const double left = wx > 0.0 ? noise.sample(x - width, y) : 0.0;
            const double up = wy > 0.0 ? noise.sample(x, y - height) : 0.0;
            const double corner = wx > 0.0 && wy > 0.0 ? noise.sample(x - width, y - height) : 0.0;
            const double top = here + (left - here) * wx;
            const double bottom = up + (corner - up) * wx;
            const double v = top + (bottom - top) * wy;
            values[static_cast<std::size_t>(y) * width + x] = v;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    std::vector<float> image(values.size(), 0.0f);
    const double span = highest - lowest;
    if (span > 0.0) {
        for (std::size_t i = 0; i < values.size(); ++i)
            image[i] = static_cast<float>((values[i] - lowest) / span);
    }
    return image;
}
