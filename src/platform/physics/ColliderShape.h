#pragma once

#include <optional>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"

namespace engine {

// A collider's volume in world space: an oriented box or a sphere.
struct ColliderShape {
    enum class Kind { Box, Sphere };

    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};   // boxes only
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // boxes only
    float radius = 0.5f;                // spheres only

    static ColliderShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
    static ColliderShape Sphere(const Vector3& center, float radius);

    // The smallest axis-aligned box around the shape.
    Bounds WorldBounds() const;
    // Shapes that touch count as overlapping.
    bool Overlaps(const ColliderShape& other) const;
    bool Contains(const Vector3& point) const;
    // Distance along the unit `direction` at which a ray from `origin` enters the shape, within
    // `maxDistance`. A ray that starts inside the shape does not hit it, as on the phone.
    std::optional<float> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) const;
};

}  // namespace engine
