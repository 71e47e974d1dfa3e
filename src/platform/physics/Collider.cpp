/*
 * Computes a collider's rigid body and world volume on demand, and joins or leaves the current
 * physics world as the collider is enabled or disabled.
 */
#include "platform/physics/Collider.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER(Collider) {
    t.Field("isTrigger", &Collider::isTrigger);
}

Rigidbody* Collider::attachedRigidbody() const {
    const uint64_t epoch = GameObject::StructureEpoch();
    // A null result is kept too, so a collider without a body does not search its ancestors again
    // until the epoch changes.
    if (bodyEpoch_ != epoch) {
        body_ = gameObject() ? gameObject()->GetComponentInParent<Rigidbody>().get() : nullptr;
        bodyEpoch_ = epoch;
    }
    return body_;
}

const ColliderShape& Collider::WorldShape() const {
    const Transform& t = *transform();
    const Settings settings = ShapeSettings();
    // Comparing the settings themselves catches direct writes to public fields such as a box's
    // size, which announce no change.
    if (&t != shapeOf_ || t.poseVersion() != shapePose_ || std::memcmp(&settings, &shapeSettings_, sizeof settings) != 0) {
        shape_ = MakeShape(t);
        bounds_ = shape_.WorldBounds();
        shapeOf_ = &t;
        shapePose_ = t.poseVersion();
        shapeSettings_ = settings;
    }
    return shape_;
}

void Collider::OnEnable() {
    if (auto* world = PhysicsWorld::Current()) world->Add(*this);
}

void Collider::OnDisable() {
    if (auto* world = PhysicsWorld::Current()) world->Remove(*this);
}

}  // namespace engine
