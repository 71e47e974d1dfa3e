/*
 * Turns a call to the registered method name into an event for the scene's listeners.
 */
#include "Scripts/WaypointEvent.h"

ENGINE_REGISTER(WaypointEvent) {
    t.Field("OnLastWaypointReached", &WaypointEvent::OnLastWaypointReached);
    t.Method("TriggerEvent", &WaypointEvent::TriggerEvent);
}

void WaypointEvent::TriggerEvent() { OnLastWaypointReached.Invoke(); }
