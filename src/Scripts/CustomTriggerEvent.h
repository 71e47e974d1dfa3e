#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"

namespace engine {
class Collider;
}

// Turns a trigger volume into scene event lists: one raised at once on each accepted enter or
// exit, and one raised a set delay later.
class CustomTriggerEvent : public engine::Behaviour {
    ENGINE_OBJECT(CustomTriggerEvent, engine::Behaviour)
public:
    std::string requiredTag = "Player";
    engine::EventList TriggerEnterEvent;
    engine::EventList TriggerEnterAfterDelay;
    engine::EventList TriggerExitEvent;
    engine::EventList TriggerExitAfterDelay;
    float enterDelay = 0.0f;
    float exitDelay = 0.0f;

private:
    engine::RoutineHandle enterRoutine;
    engine::RoutineHandle exitRoutine;

public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool IsValidTag(const engine::Collider& other) const;
    engine::Routine InvokeAfterDelay(float delay, const engine::EventList& eventList);
};
