#pragma once

#include "net/layer.h"
#include "ui/map/belt_camera.h"

#include <cmath>
#include <memory>

// A bare belt of the given size (sectors of 10 units) and a camera over it on a 1280 × 720
// screen, shared by the camera and gesture suites.
namespace camera_fixture {
constexpr double WIDTH = 1000.0;
constexpr double HEIGHT = 300.0;

inline std::shared_ptr<Layer> belt(double width = WIDTH, double height = HEIGHT)
{
    auto layer = std::make_shared<Layer>();
    layer->width = width;
    layer->height = height;
    layer->sector_size = 10.0;
    layer->sectors_x = std::isfinite(width) ? int(width / 10.0) : 0;
    layer->sectors_y = std::isfinite(height) ? int(height / 10.0) : 0;
    return layer;
}

inline void put_on(BeltCamera& camera, std::shared_ptr<const Layer> layer = belt())
{
    camera.set_layer(std::move(layer));
    camera.set_frame_size({1280.0, 720.0});
}

inline bool near(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance;
}
}
