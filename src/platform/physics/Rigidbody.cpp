/*
 * Registers the body's fields and has it join or leave the current physics world when enabled or
 * disabled; without an engine, neither happens.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER(Rigidbody) {
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("velocity", &Rigidbody::velocity);
}

void Rigidbody::OnEnable() {
    if (auto* world = PhysicsWorld::Current()) world->Add(*this);
}

void Rigidbody::OnDisable() {
    if (auto* world = PhysicsWorld::Current()) world->Remove(*this);
}

}  // namespace engine
