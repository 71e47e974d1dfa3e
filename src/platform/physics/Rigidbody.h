#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {

class PhysicsWorld;

// Makes its object, with the colliders on it and below it, a body that physics may move and
// that trigger volumes report. A non-kinematic body moves by its velocity each physics step.
// Gravity is only a flag here: there is no ground to land on, so nothing falls.
class Rigidbody : public Behaviour {
    ENGINE_OBJECT(Rigidbody, Behaviour)
public:
    bool isKinematic = false;
    bool useGravity = true;
    Vector3 velocity{0, 0, 0};

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    const PhysicsWorld* world_ = nullptr;
    size_t worldSlot_ = 0;
};

}  // namespace engine
