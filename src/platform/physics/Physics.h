#pragma once

#include <functional>

#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries against the colliders taking part in physics (enabled, on active objects), triggers
// included.
class Physics {
public:
    // The nearest collider along the ray within `maxDistance`; colliders the ray starts inside
    // are not hit. A zero direction hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit);
    // The same, considering only the colliders `accept` agrees to.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                        const std::function<bool(const Collider&)>& accept);
    static bool Overlap(const Collider& a, const Collider& b);
};

}  // namespace engine
