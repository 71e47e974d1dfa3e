#pragma once

#include "Ads_Scripts/Ads_Manager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// A banner holder that asks for both banners at each enabling while the network is there,
// from the ad manager it found when it was made.
class BannerAdz : public engine::Behaviour {
    ENGINE_OBJECT(BannerAdz, engine::Behaviour)
public:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<Ads_Manager> mediation;
};
