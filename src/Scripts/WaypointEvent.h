#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

// Sits on an AI car; its controller calls TriggerEvent by name when the car passes the last
// waypoint of its path.
class WaypointEvent : public engine::Behaviour {
    ENGINE_OBJECT(WaypointEvent, engine::Behaviour)
public:
    engine::EventList OnLastWaypointReached;

    void TriggerEvent();
};
