#include "Scripts/DoorController.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

ENGINE_REGISTER(DoorController) {
    t.Field("openAngle", &DoorController::openAngle);
    t.Field("openSpeed", &DoorController::openSpeed);
    t.Field("isOpen", &DoorController::isOpen);
    t.Field("onDoorOpen", &DoorController::onDoorOpen);
    t.Field("onDoorClose", &DoorController::onDoorClose);
    t.Method("ToggleDoor", &DoorController::ToggleDoor);
}

namespace {
// Below this many degrees the door counts as arrived.
constexpr float kArrivedDegrees = 0.1f;
}  // namespace

void DoorController::Start() {
    closedRotation = transform()->rotation();
    // Turning the yaw in the engine's Euler order is a turn about the world's up axis.
    const Vector3 e = Quat::EulerAngles(closedRotation);
    openRotation = Quat::Euler(e.x, e.y + openAngle, e.z);
}

void DoorController::Update() {
    const bool opening = isOpen;
    const Quaternion& target = opening ? openRotation : closedRotation;
    const float t = std::clamp(Time::deltaTime() * openSpeed, 0.0f, 1.0f);
    const Quaternion now = Quat::Slerp(transform()->rotation(), target, t);
    transform()->SetRotation(now);

    if (opening) {
        if (hasOpenedEventFired) return;
        if (Quat::Angle(now, openRotation) < kArrivedDegrees) {
            // Counted before the handlers run, so a handler that toggles or disables sees it.
            hasOpenedEventFired = true;
            hasEverOpened = true;
            onDoorOpen.Invoke();
        }
    } else {
        if (!hasEverOpened || hasClosedEventFired) return;
        if (Quat::Angle(now, closedRotation) < kArrivedDegrees) {
            hasClosedEventFired = true;
            onDoorClose.Invoke();
        }
    }
}

void DoorController::ToggleDoor() {
    const bool wasOpen = isOpen;
    isOpen = !wasOpen;
    if (wasOpen) {
        hasOpenedEventFired = false;
    } else {
        hasClosedEventFired = false;
    }
}
