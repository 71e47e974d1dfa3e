#pragma once

#include "platform/math/Vector3.h"

namespace engine {

// A world-space axis-aligned box: centre and half extents.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    // Touching faces count as intersecting.
    bool Intersects(const Bounds& other) const;
    // Apart by more than float rounding could account for: the exact shapes inside cannot touch.
    // A cheap reject before an exact test whose answer must not change.
    static bool FarApart(const Bounds& a, const Bounds& b);
    // Whether a ray from `origin` along the unit `direction` could enter the box within
    // `maxDistance`, by the same margin: false only where an exact test must miss.
    bool RayMayHit(const Vector3& origin, const Vector3& direction, float maxDistance) const;
};

}  // namespace engine
