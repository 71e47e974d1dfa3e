/*
 * Registers the box's fields and builds its world-space volume, halving size because
 * ColliderShape::Box takes half extents: 1 becomes 0.5.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"

namespace engine {

ENGINE_REGISTER(BoxCollider) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::MakeShape(const Transform& transform) const {
    return ColliderShape::Box(transform.TransformPoint(center), transform.rotation(), size * 0.5f);
}

}  // namespace engine
