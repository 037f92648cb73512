/*
 * Turns the camera's combined matrix into six inward-facing planes of unit normal, against which
 * `reaches` tests a sphere one by one.
 */
#include "ui/map/view_bounds.h"

#include "ui/map/belt_camera.h"

#include <cmath>

ViewBounds ViewBounds::of(const BeltCamera& camera)
{
    ViewBounds bounds;
    const Mat4d clip = camera.projection_matrix() * camera.view_matrix();
    // A point is inside when -w <= x, y, z <= w in clip space: each side is w ± one row.
    const int rows[6][2] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
    for (int p = 0; p < 6; ++p) {
        std::array<double, 4> plane {};
        for (int c = 0; c < 4; ++c)
            plane[size_t(c)] = clip.at(3, c) + rows[p][1] * clip.at(rows[p][0], c);
        // Dividing by the normal's length makes a plane's value a distance that can be compared
        // with a radius. One unusable plane discards all six, and the result culls nothing.
        const double length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        if (!std::isfinite(length) || !(length > 0.0) || !std::isfinite(plane[3]))
            return ViewBounds();
        for (double& v : plane)
            v /= length;
        bounds._planes[size_t(p)] = plane;
    }
    bounds._culls = true;
    return bounds;
}

bool ViewBounds::reaches(const Vec3d& centre, double radius) const
{
    if (!_culls)
        return true;
    if (!centre.is_finite() || !std::isfinite(radius))
        return false;
    for (const auto& plane : _planes) {
        // The test errs towards keeping: a sphere near a corner can pass all six planes and still
        // miss the frame.
        if (plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3] < -radius)
            return false;
    }
    return true;
}
