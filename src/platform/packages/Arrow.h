#pragma once

#include "platform/core/Behaviour.h"

namespace engine {

class BoxCollider;
class Rigidbody;

// An arrow shot by the rig's bow. Stuck in something it is a kinematic trigger; `falling` is
// set once it has been knocked loose. Its object always has a rigid body and a box collider:
// they are added when it wakes without them.
class Arrow : public Behaviour {
    ENGINE_OBJECT(Arrow, Behaviour)
public:
    bool falling = false;

    void Awake() override;
    // The arrow's rigid body and box collider, added when the object does not have them yet
    // (an arrow on an object that was never active has not woken). None once it is destroyed.
    Rigidbody* body();
    BoxCollider* box();
};

}  // namespace engine
