#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/math/Quaternion.h"

// A hinged door easing between its closed pose and that pose turned about the world's up axis.
// Raises onDoorOpen once per opening and onDoorClose once per closing, the latter only after
// the door has been fully open at least once.
class DoorController : public engine::Behaviour {
    ENGINE_OBJECT(DoorController, engine::Behaviour)
public:
    float openAngle = 90.0f;
    float openSpeed = 2.0f;
    bool isOpen = false;

private:
    engine::Quaternion closedRotation{1, 0, 0, 0};
    engine::Quaternion openRotation{1, 0, 0, 0};

public:
    engine::EventList onDoorOpen;
    engine::EventList onDoorClose;

private:
    bool hasOpenedEventFired = false;
    bool hasClosedEventFired = false;
    bool hasEverOpened = false;

public:
    void Start() override;
    void Update() override;
    void ToggleDoor();
};
