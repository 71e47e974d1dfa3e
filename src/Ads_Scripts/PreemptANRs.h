#pragma once

#include "platform/core/Behaviour.h"

// Starts the Android side's watchdog for an app that no longer responds, and keeps its own
// object for the whole run.
class PreemptANRs : public engine::Behaviour {
    ENGINE_OBJECT(PreemptANRs, engine::Behaviour)
public:
    void Start() override;

    // For a test button: makes the watchdog see a main thread that hangs.
    void OnTestButtonClicked();
};
