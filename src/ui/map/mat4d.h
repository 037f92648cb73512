#pragma once

#include "ui/map/vec3d.h"

#include <array>

// A 4 × 4 matrix in 64-bit reals acting on column vectors, laid out row by row (m[row * 4 + col]).
class Mat4d {
public:
    std::array<double, 16> m {};

    static Mat4d identity();
    static Mat4d translation(const Vec3d& offset);
    // A turn about the x axis by the given degrees, counter-clockwise looking down the axis.
    static Mat4d rotation_x(double degrees);
    // The right-handed perspective of a camera looking down its -z, vertical field of view in
    // degrees, depth mapped to -1..1 between the near and far planes.
    static Mat4d perspective(double fov_degrees, double aspect, double near, double far);

    double at(int row, int col) const { return m[row * 4 + col]; }
    Mat4d operator*(const Mat4d& o) const;
    // The point (w = 1) carried through the matrix without the perspective divide.
    Vec3d map_point(const Vec3d& p) const;
    // The direction (w = 0): translation left out.
    Vec3d map_direction(const Vec3d& d) const;
    // The point carried through and divided by its w; `w_out` receives that w.
    Vec3d project(const Vec3d& p, double* w_out = nullptr) const;
};

// Inline: the overlay and the map project hundreds of points a frame.
inline Vec3d Mat4d::map_point(const Vec3d& p) const
{
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
        m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
        m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

inline Vec3d Mat4d::project(const Vec3d& p, double* w_out) const
{
    const Vec3d q = map_point(p);
    const double w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
    if (w_out)
        *w_out = w;
    return {q.x / w, q.y / w, q.z / w};
}
