#pragma once

#include "Ads_Scripts/Ads_Manager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// One operation per reward kind: two ask the ad manager for a rewarded video, the others for
// an interstitial. The callbacks the videos run when their reward is earned grant nothing.
class RewardedVideoAdz : public engine::Behaviour {
    ENGINE_OBJECT(RewardedVideoAdz, engine::Behaviour)
public:
    // Set at its first run; the reward dispatcher reaches it here.
    static engine::Ref<RewardedVideoAdz> ins;

private:
    engine::Ref<Ads_Manager> mediation;

public:
    void Start() override;

    // The reward kinds 0 to 5, in that order.
    void ShowrewardedAD();
    void SpinWheelReward();
    void RewardClaim2x();
    void freecoinEvent();
    void playerUnlockfun();
    void playerCarUnlockfun();

    void GameReward();
    void Showrewarded();

    // What a watched video grants.
    void SpinWheelRewardAd();
    void RewardAd2x();
    void RewardfreecoinEvent();
    void playerUnlockfunEvent();
    void playerCarUnlockfunEvent();

private:
    void GiveGameReward();
    // The ad manager is there and so is the network.
    bool MayAsk() const;
};
