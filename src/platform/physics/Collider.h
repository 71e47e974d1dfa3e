#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

class Rigidbody;

// A volume on an object: solid, or a trigger that reports what enters and leaves it. It takes
// part in physics while it is enabled on an object active in the hierarchy.
class Collider : public Behaviour {
    ENGINE_OBJECT(Collider, Behaviour)
public:
    bool isTrigger = false;

    // The rigid body on this object or the nearest ancestor that has one.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape WorldShape() const = 0;
    Bounds bounds() const { return WorldShape().WorldBounds(); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
