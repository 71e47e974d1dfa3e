#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class Collider;

// A package component that moves its object in the physics step, before trigger detection, so
// that whatever it carries through a trigger volume is reported. It can travel to a target:
// along the ground (its height kept), facing the way it goes, until one of its colliders
// touches one of the target's (the target's object or below) or it stands on the target's spot.
class PhysicsMover : public Behaviour {
    ENGINE_OBJECT(PhysicsMover, Behaviour)
public:
    enum class Travel { Idle, Underway, Arrived, Stopped };

    PhysicsMover();

    void TravelTo(Transform* target);
    void CancelTravel();
    Travel travel() const { return travel_; }
    // Why the last journey stopped short.
    const std::string& travelNote() const { return note_; }

    // Which physics-step system moves it (lower runs first).
    virtual int MotionOrder() const = 0;
    virtual void PhysicsStep(float dt) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // One step of the journey at `speed` metres per second.
    void Advance(float speed, float dt);
    void StopTravel(std::string why);
    // What a journey's end says when the component goes off on the way.
    virtual std::string OffNote() const;

private:
    bool Touches(const GameObject& target);
    static void ListColliders(const GameObject& root, std::vector<const Collider*>& out);

    Ref<Transform> target_;
    Travel travel_ = Travel::Idle;
    // The last heading turned into a rotation: on a straight stretch the next is mostly the same.
    bool looked_ = false;
    Vector3 lookedAlong_{0.0f};
    Quaternion look_{1.0f, 0.0f, 0.0f, 0.0f};
    std::string note_;
    // The colliders of its own tree and of the target's, as they stood at `collidersEpoch_`
    // (GameObject::StructureEpoch): walking both trees on every step of a journey costs more
    // than the tests.
    uint64_t collidersEpoch_ = 0;
    const GameObject* collidersOf_ = nullptr;
    std::vector<const Collider*> own_, theirs_;
};

}  // namespace engine
