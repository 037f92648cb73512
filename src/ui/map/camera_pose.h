#pragma once

#include "ui/map/vec3d.h"

// Where the belt camera model last placed the 3D camera: what the view's perspective camera is
// set to (position, Euler rotation in degrees, vertical field of view, clip distances).
struct CameraPose {
    Vec3d position;
    Vec3d euler_degrees;
    double fov_degrees = 0.0;
    double clip_near = 0.0;
    double clip_far = 0.0;
};
