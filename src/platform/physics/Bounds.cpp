/*
 * Compares boxes, given as centre and half sizes, one axis at a time. Intersects uses the plain
 * sizes. FarApart and RayMayHit add a margin that grows with the coordinates, so that rounding
 * does not reject a near touch.
 */
#include "platform/physics/Bounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

bool Bounds::Intersects(const Bounds& other) const {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(center[i] - other.center[i]) > extents[i] + other.extents[i]) return false;
    return true;
}

namespace {

// Room for rounding at coordinates of size `scale`, far above what float arithmetic loses.
float Margin(float scale) { return 1e-3f + 1e-4f * scale; }

}  // namespace

bool Bounds::FarApart(const Bounds& a, const Bounds& b) {
    for (int i = 0; i < 3; ++i) {
        // Centres 0 and 5 with extents 1 and 2 leave a gap of 2, well over the margin of 0.0018.
        const float gap = std::fabs(a.center[i] - b.center[i]) - (a.extents[i] + b.extents[i]);
        if (gap > Margin(std::fabs(a.center[i]) + std::fabs(b.center[i]) + a.extents[i] + b.extents[i])) return true;
    }
    return false;
}

bool Bounds::RayMayHit(const Vector3& origin, const Vector3& direction, float maxDistance) const {
    float lo = 0, hi = maxDistance + Margin(maxDistance);
    for (int i = 0; i < 3; ++i) {
        const float e = extents[i] + Margin(std::fabs(center[i]) + std::fabs(origin[i]) + extents[i] + maxDistance);
        const float o = origin[i] - center[i];
        // Nearly parallel to this pair of faces, the ray stays between them or outside; dividing
        // would blow up.
        if (std::fabs(direction[i]) < 1e-6f) {
            if (std::fabs(o) > e) return false;
            continue;
        }
        float t1 = (-e - o) / direction[i], t2 = (e - o) / direction[i];
        if (t1 > t2) std::swap(t1, t2);
        // lo to hi is the stretch of ray inside every slab so far; once empty, the box is missed.
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    return true;
}

}  // namespace engine
