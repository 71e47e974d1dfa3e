/*
 * Registers the sphere's fields and builds its world-space volume; the transform places the
 * centre, and a negative radius counts as positive.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Transform.h"

namespace engine {

ENGINE_REGISTER(SphereCollider) {
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::MakeShape(const Transform& transform) const {
    return ColliderShape::Sphere(transform.TransformPoint(center), radius);
}

}  // namespace engine
