/*
 * Builds translation, x rotation and perspective matrices and multiplies them. As they act on
 * column vectors, `a * b` applies b first, so a chain reads from right to left.
 */
#include "ui/map/mat4d.h"

#include <cmath>
#include <numbers>

namespace {
double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}
}

Mat4d Mat4d::identity()
{
    Mat4d r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0;
    return r;
}

Mat4d Mat4d::translation(const Vec3d& offset)
{
    Mat4d r = identity();
    r.m[3] = offset.x;
    r.m[7] = offset.y;
    r.m[11] = offset.z;
    return r;
}

// At 90 degrees (0, 1, 0) goes to (0, 0, 1).
Mat4d Mat4d::rotation_x(double degrees)
{
    const double c = std::cos(radians(degrees));
    const double s = std::sin(radians(degrees));
    Mat4d r = identity();
    r.m[5] = c;
    r.m[6] = -s;
    r.m[9] = s;
    r.m[10] = c;
    return r;
}

Mat4d Mat4d::perspective(double fov_degrees, double aspect, double near, double far)
{
    const double f = 1.0 / std::tan(radians(fov_degrees) / 2.0);
    Mat4d r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    // Near and far must differ. With near 1 and far 3, m[10] is -2 and m[11] is -3; w is -z, so z
    // = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
    r.m[10] = (far + near) / (near - far);
    r.m[11] = 2.0 * far * near / (near - far);
    r.m[14] = -1.0;
    return r;
}

Mat4d Mat4d::operator*(const Mat4d& o) const
{
    Mat4d r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, col);
            r.m[row * 4 + col] = sum;
        }
    }
    return r;
}

Vec3d Mat4d::map_direction(const Vec3d& d) const
{
    return {m[0] * d.x + m[1] * d.y + m[2] * d.z,
        m[4] * d.x + m[5] * d.y + m[6] * d.z,
        m[8] * d.x + m[9] * d.y + m[10] * d.z};
}
