#pragma once

#include "Ads_Scripts/Ads_Manager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// A medium-rectangle holder: the rectangle shows while it is enabled. There is one rectangle,
// so disabling any holder takes it off the screen.
class ShowMediumRectangle : public engine::Behaviour {
    ENGINE_OBJECT(ShowMediumRectangle, engine::Behaviour)
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<Ads_Manager> mediation;
};
