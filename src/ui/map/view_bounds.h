#pragma once

#include "ui/map/vec3d.h"

#include <array>

class BeltCamera;

// The six planes of the frame a camera model draws as it was last applied: whether a body's
// bounding sphere can reach the picture. The belt's groups hand over only the bodies that can,
// since the renderer pays for every instance of a table, seen or not.
class ViewBounds {
public:
    // Bounds that keep everything: a frame without area or a camera that is not finite.
    ViewBounds() = default;
    static ViewBounds of(const BeltCamera& camera);

    bool culls() const { return _culls; }
    // A sphere that lies wholly outside some plane cannot reach the frame; anything is reached
    // by bounds that do not cull, and a sphere that is not finite reaches nothing they cull.
    bool reaches(const Vec3d& centre, double radius) const;

private:
    std::array<std::array<double, 4>, 6> _planes {};
    bool _culls = false;
};
