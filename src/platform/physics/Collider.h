#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Transform;

// A volume on an object: solid, or a trigger that reports what enters and leaves it. It takes
// part in physics while it is enabled on an object active in the hierarchy.
//
// What physics asks of every collider each step is kept: the rigid body until any object gains
// or loses a component or changes parent, the volume until its transform moves or its own
// settings change. A still collider costs a comparison or two.
class Collider : public Behaviour {
    ENGINE_OBJECT(Collider, Behaviour)
public:
    bool isTrigger = false;

    // The rigid body on this object or the nearest ancestor that has one.
    Rigidbody* attachedRigidbody() const;
    // The volume in world space.
    const ColliderShape& WorldShape() const;
    const Bounds& bounds() const {
        WorldShape();
        return bounds_;
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // What the volume is made of besides the transform, so that a change of it is seen.
    using Settings = std::array<float, 6>;
    virtual Settings ShapeSettings() const = 0;
    virtual ColliderShape MakeShape(const Transform& transform) const = 0;

private:
    friend class PhysicsWorld;
    mutable uint64_t bodyEpoch_ = 0;  // GameObject::StructureEpoch() when body_ was found
    mutable Rigidbody* body_ = nullptr;
    mutable const Transform* shapeOf_ = nullptr;
    mutable uint64_t shapePose_ = 0;
    mutable Settings shapeSettings_{};
    mutable ColliderShape shape_;
    mutable Bounds bounds_;
    // Its place in the physics world's list while it takes part, and how often it joined.
    const PhysicsWorld* world_ = nullptr;
    size_t worldSlot_ = 0;
    uint64_t joins_ = 0;
};

}  // namespace engine
