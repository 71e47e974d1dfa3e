#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER(Collider) {
    t.Field("isTrigger", &Collider::isTrigger);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() {
    if (auto* world = PhysicsWorld::Current()) world->Add(*this);
}

void Collider::OnDisable() {
    if (auto* world = PhysicsWorld::Current()) world->Remove(*this);
}

}  // namespace engine
