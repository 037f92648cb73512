#pragma once

#include "planetgen/prop_transform.h"
#include "planetgen/rgba.h"

#include <string>
#include <vector>

// Where the props of a body stand, kind by kind in the order of each kind's first placement.
struct PropPlacements {
    struct Kind {
        std::string kind;
        std::vector<PropTransform> transforms;
        std::vector<Rgba> colors;
    };

    std::vector<Kind> kinds;

    bool empty() const { return kinds.empty(); }
    Kind& of(const std::string& kind)
    {
        for (Kind& k : kinds) {
            if (k.kind == kind)
                return k;
        }
        kinds.push_back({kind, {}, {}});
        return kinds.back();
    }
};
