#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// Turns a button's reward kind (0 to 5) into the matching ad request of RewardedVideoAdz,
// keeping the kind under "Reward". Enabling it sets game time running.
class RewardedLoadingAds : public engine::Behaviour {
    ENGINE_OBJECT(RewardedLoadingAds, engine::Behaviour)
public:
    static engine::Ref<RewardedLoadingAds> ins;

    void OnEnable() override;

    void setvalue(int kind);
    void rewardshowstart();

private:
    void updatepref();
};
