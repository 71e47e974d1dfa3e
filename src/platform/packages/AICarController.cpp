/*
 * Moves a car straight from waypoint to waypoint, a little further at each PhysicsStep. current_
 * holds the target between steps; passing the last waypoint sets it back to 0, counts a lap and,
 * the first time, sends TriggerEvent.
 */
#include "platform/packages/AICarController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REGISTER(AICarController) {
    t.Heading("AI");
    t.Field("waypoints", &AICarController::waypoints);
    t.Field("speed", &AICarController::speed).Help("Driving speed in metres per second.");
    t.Field("reachRadius", &AICarController::reachRadius).Help("How close counts as passing a waypoint, in metres.");
}

void AICarController::PhysicsStep(float dt) {
    const int count = static_cast<int>(waypoints.size());
    if (count == 0) return;
    // The list is public and may have become shorter since the last step.
    if (current_ >= count) current_ = 0;
    const Ref<Transform>& target = waypoints[static_cast<size_t>(current_)];
    // Skipping the last waypoint wraps to 0 without counting a lap.
    if (!target.exists()) {
        // A missing waypoint is skipped rather than driven to.
        current_ = (current_ + 1) % count;
        return;
    }
    Transform* self = transform();
    const Vector3 here = self->position();
    const Vector3 goal = target->position();
    // Within 0.1 mm there is no usable direction, so the car keeps its heading.
    if (Vec3::SqrMagnitude(goal - here) > 1e-8f) self->SetRotation(Quat::LookRotation(Vec3::Normalized(goal - here)));
    self->SetPosition(Vec3::MoveTowards(here, goal, speed * dt));
    if (Vec3::Distance(self->position(), goal) > reachRadius) return;

    if (current_ + 1 < count) {
        ++current_;
        return;
    }
    current_ = 0;
    ++laps_;
    if (lastWaypointReported_) return;
    // Set before the lookup: a listener added to the car later is never called.
    lastWaypointReported_ = true;
    Engine::Safely("TriggerEvent", this, [&] { gameObject()->SendMessage("TriggerEvent"); });
}

}  // namespace engine
