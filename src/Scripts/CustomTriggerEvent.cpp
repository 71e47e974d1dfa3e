/*
 * Filters colliders by tag and turns each accepted enter or exit into an immediate event list and,
 * when the matching delay is above zero, a later one. Enter and exit keep separate routine
 * handles, so an exit does not cancel a pending enter event.
 */
#include "Scripts/CustomTriggerEvent.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

using namespace engine;

ENGINE_REGISTER(CustomTriggerEvent) {
    t.Heading("Trigger Settings");
    t.Field("requiredTag", &CustomTriggerEvent::requiredTag);
    t.Heading("Enter Events");
    t.Field("TriggerEnterEvent", &CustomTriggerEvent::TriggerEnterEvent);
    t.Field("TriggerEnterAfterDelay", &CustomTriggerEvent::TriggerEnterAfterDelay);
    t.Heading("Exit Events");
    t.Field("TriggerExitEvent", &CustomTriggerEvent::TriggerExitEvent);
    t.Field("TriggerExitAfterDelay", &CustomTriggerEvent::TriggerExitAfterDelay);
    t.Heading("Delay Settings");
    t.Field("enterDelay", &CustomTriggerEvent::enterDelay);
    t.Field("exitDelay", &CustomTriggerEvent::exitDelay);
}

bool CustomTriggerEvent::IsValidTag(const Collider& other) const {
    // An empty tag switches the filter off, so every collider is accepted.
    if (requiredTag.empty()) return true;
    // The collider's own object decides, not the body or root it belongs to.
    return other.gameObject()->CompareTag(requiredTag);
}

void CustomTriggerEvent::OnTriggerEnter(Collider& other) {
    if (!IsValidTag(other)) return;
    TriggerEnterEvent.Invoke();
    // With a delay of zero or less the delayed list is not raised at all, not even at once. With
    // enterDelay 2, entries at 0 s and 1.5 s raise the immediate list twice but the delayed one
    // once, at about 3.5 s.
    if (enterDelay > 0) {
        // A re-entry restarts the wait rather than stacking a second raise.
        StopRoutine(enterRoutine);
        enterRoutine = StartRoutine(InvokeAfterDelay(enterDelay, TriggerEnterAfterDelay));
    }
}

void CustomTriggerEvent::OnTriggerExit(Collider& other) {
    if (!IsValidTag(other)) return;
    TriggerExitEvent.Invoke();
    if (exitDelay > 0) {
        StopRoutine(exitRoutine);
        exitRoutine = StartRoutine(InvokeAfterDelay(exitDelay, TriggerExitAfterDelay));
    }
}

// The list is held by reference across the wait, so callers must pass one that outlives the
// routine, as the component's own members do.
Routine CustomTriggerEvent::InvokeAfterDelay(float delay, const EventList& eventList) {
    co_await WaitSeconds{delay};
    eventList.Invoke();
}
