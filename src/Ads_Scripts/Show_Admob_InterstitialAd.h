#pragma once

#include "Ads_Scripts/Ads_Manager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// A panel that asks for an interstitial at each enabling while the network is there: the
// first network's, with its own fallback, whatever the name says.
class Show_Admob_InterstitialAd : public engine::Behaviour {
    ENGINE_OBJECT(Show_Admob_InterstitialAd, engine::Behaviour)
public:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<Ads_Manager> mediation;
};
