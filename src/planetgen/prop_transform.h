#pragma once

#include "planetgen/vec3.h"

// Where one prop stands: a basis (three columns, scaled by the prop's size) and an origin.
struct PropTransform {
    Vec3 x;
    Vec3 y;
    Vec3 z;
    Vec3 origin;

    Vec3 basis(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    Vec3 apply(const Vec3& v) const { return basis(v) + origin; }
    bool operator==(const PropTransform& o) const { return x == o.x && y == o.y && z == o.z && origin == o.origin; }
};
