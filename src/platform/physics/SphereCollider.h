/*
 * Describes a sphere whose world volume the base class caches.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_OBJECT(SphereCollider, Collider)
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

protected:
    // The unused places stay 0 so they never register as a change.
    Settings ShapeSettings() const override { return {center.x, center.y, center.z, radius, 0, 0}; }
    ColliderShape MakeShape(const Transform& transform) const override;
};

}  // namespace engine
