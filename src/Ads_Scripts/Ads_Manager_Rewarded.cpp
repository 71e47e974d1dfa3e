#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

void Ads_Manager::InitializeRewardedAds() {
    // filled in with the rewarded video
}

void Ads_Manager::LoadRewardedVideo() {
    // filled in with the rewarded video
}

void Ads_Manager::ShowRewardedVideo(RewardUserDelegate /*callback*/) {
    // filled in with the rewarded video
}

void Ads_Manager::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the rewarded video
}

void Ads_Manager::OnRewardedAdFailedEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& /*errorInfo*/) {
    // filled in with the rewarded video
}

void Ads_Manager::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& /*errorInfo*/,
                                                   const engine::AdInfo& /*adInfo*/) {
    // filled in with the rewarded video
}

void Ads_Manager::OnRewardedAdClickedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the rewarded video
}

void Ads_Manager::OnRewardedAdDismissedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the rewarded video
}

void Ads_Manager::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/, const engine::AdReward& /*reward*/,
                                                  const engine::AdInfo& /*adInfo*/) {
    // filled in with the rewarded video
}
