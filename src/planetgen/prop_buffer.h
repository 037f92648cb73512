#pragma once

#include "planetgen/body_mesh.h"
#include "planetgen/prop_transform.h"

#include <memory>
#include <string>
#include <vector>

// The instances of one prop kind on a body: the library's shared shape and one transform and
// tint per instance.
struct PropBuffer {
    std::string kind;
    std::shared_ptr<const BodyMesh> shape;
    std::vector<PropTransform> transforms;
    std::vector<Rgba> colors;
};
