#pragma once

#include "platform/core/Behaviour.h"

// A panel's interstitial placement: the switches say which placements the panel stands for.
// At each enabling the first placement whose switch and remote switch are both on asks for
// one interstitial; the menu and intro placements from the second network when their remote
// switch for it says so.
class ShowInterstitialAdsScipt : public engine::Behaviour {
    ENGINE_OBJECT(ShowInterstitialAdsScipt, engine::Behaviour)
public:
    bool IsMainMenuOneAds = false;
    bool IsMainMenuTwoAds = false;
    bool IsMainMenuThreeAds = false;
    bool IsMainMenuFourthAds = false;
    bool IsMainMenuFiveAds = false;
    bool IsMainMenuSixAds = false;
    bool IsExitAds = false;
    bool IsPauesAds = false;
    bool IsLevelFailAds = false;
    bool IsLevelCompleteAds = false;
    bool IsGameOtherAds = false;
    bool IsFirstGameIntroAd = false;
    bool IsSecondGameIntroAd = false;

    void OnEnable() override;
};
