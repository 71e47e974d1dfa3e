#pragma once

#include "platform/math/Vector3.h"

namespace engine {

// A world-space axis-aligned box: centre and half extents.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    // Touching faces count as intersecting.
    bool Intersects(const Bounds& other) const;
};

}  // namespace engine
