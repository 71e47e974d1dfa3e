#pragma once

#include "platform/core/Behaviour.h"

// Starts the analytics client: checks its dependencies on the device and, when they are all
// there, turns collection on. Events are sent whatever the outcome, so nothing waits for it.
class analyticsInitialization : public engine::Behaviour {
    ENGINE_OBJECT(analyticsInitialization, engine::Behaviour)
public:
    void Start() override;
};
