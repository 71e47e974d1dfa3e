/*
 * Moves the car one physics step at a time through PhysicsMover's travel code; a step that finds
 * the engine off during a journey ends the journey with a note instead of moving.
 */
#include "platform/packages/CarController.h"

namespace engine {

ENGINE_REGISTER(CarController) {
    t.Heading("Vehicle");
    t.Field("engineRunning", &CarController::engineRunning);
    t.Field("driveSpeed", &CarController::driveSpeed).Help("Cruising speed in metres per second.");
}

void CarController::PhysicsStep(float dt) {
    if (travel() != Travel::Underway) return;
    if (!engineRunning) {
        StopTravel("the car's engine stopped");
        return;
    }
    Advance(driveSpeed, dt);
}

std::string CarController::OffNote() const { return "the car's controller was switched off"; }

}  // namespace engine
