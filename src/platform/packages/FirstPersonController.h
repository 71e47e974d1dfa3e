#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/packages/Crosshair.h"
#include "platform/packages/PhysicsMover.h"

namespace engine {

class Collider;

// The on-foot player rig. It walks to a target at walkSpeed in the physics step (through
// whatever trigger volumes lie on the way), and each frame looks along its camera for
// something to use within useReach. When it wakes without them it gets a kinematic rigid body
// and a body-sized box collider, so that trigger volumes see it.
//
// The use action: when the view rests on a collider whose own object is tagged "Usable", every
// component of that object and of each of its ancestors with a "PickUpItem" method gets it.
class FirstPersonController : public PhysicsMover {
    ENGINE_OBJECT(FirstPersonController, PhysicsMover)
public:
    Ref<Transform> playerCamera;
    float walkSpeed = 4.0f;  // metres per second
    float useReach = 3.0f;   // metres
    Ref<Crosshair> crosshair;

    void WalkTo(Transform* target) { TravelTo(target); }
    // Turns the rig (about the vertical) and its camera to face `point`.
    void LookAt(const Vector3& point);
    // The use action, as the on-screen hand button fires it.
    void Use();

    // The nearest collider along the view within reach, the rig's own left out.
    Collider* AimedCollider() const;
    Vector3 EyePosition() const;
    Vector3 ViewDirection() const;

    void Awake() override;
    void Update() override;
    int MotionOrder() const override { return 10; }
    void PhysicsStep(float dt) override;

protected:
    std::string OffNote() const override;

private:
    std::vector<Ref<GameObject>> chainSpare_;
};

}  // namespace engine
