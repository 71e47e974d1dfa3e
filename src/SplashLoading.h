#pragma once

#include "platform/core/Behaviour.h"

// The intro scene's loader: the main menu follows once the intro has had its time.
class SplashLoading : public engine::Behaviour {
    ENGINE_OBJECT(SplashLoading, engine::Behaviour)
public:
    void Start() override;

private:
    void LoadMenuScene();
};
