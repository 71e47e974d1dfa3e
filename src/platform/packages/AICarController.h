#pragma once

#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/packages/PhysicsMover.h"

namespace engine {

// Drives its car round a path of waypoints, lap after lap, while enabled. A waypoint counts as
// passed once the car is within reachRadius of it. Passing the last waypoint for the first time
// in this controller's life sends "TriggerEvent" to the components of the car's own object.
class AICarController : public PhysicsMover {
    ENGINE_OBJECT(AICarController, PhysicsMover)
public:
    List<Ref<Transform>> waypoints;
    float speed = 10.0f;       // metres per second
    float reachRadius = 2.0f;  // metres

    int MotionOrder() const override { return 20; }
    void PhysicsStep(float dt) override;

    int lapsCompleted() const { return laps_; }

private:
    int current_ = 0;
    int laps_ = 0;
    bool lastWaypointReported_ = false;
};

}  // namespace engine
