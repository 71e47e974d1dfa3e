#pragma once

#include "platform/packages/PhysicsMover.h"

namespace engine {

// The player's car. It drives only while the component is enabled and its engine runs; a
// journey under way ends when the engine stops.
class CarController : public PhysicsMover {
    ENGINE_OBJECT(CarController, PhysicsMover)
public:
    bool engineRunning = true;
    float driveSpeed = 15.0f;  // metres per second

    // Drives to `target`; see PhysicsMover::TravelTo.
    void DriveTo(Transform* target) { TravelTo(target); }

    int MotionOrder() const override { return 20; }
    void PhysicsStep(float dt) override;

protected:
    std::string OffNote() const override;
};

}  // namespace engine
