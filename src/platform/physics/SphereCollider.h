#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_OBJECT(SphereCollider, Collider)
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    ColliderShape WorldShape() const override;
};

}  // namespace engine
