/*
 * Shows the first network's rewarded ad and runs the caller's reward once the network reports it
 * earned. The callback waits in NotifyReward between the show and that report. A close, a failed
 * display and an online show request with nothing ready each ask for the next ad; failed loads go
 * through LoadAgainLater with rewardedRetryAttempt as their count.
 */
#include <utility>

#include "Ads_Scripts/Ads_Manager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace engine;

// Runs the reward only while its target is alive. The lock can succeed for an object already
// marked as destroyed, so both are tested; an empty delegate does nothing.
void Ads_Manager::RewardUserDelegate::operator()() const {
    const auto target = target_.lock();
    if (target && !target->IsDestroyed() && run_) run_();
}

void Ads_Manager::ShowRewardedVideo(RewardUserDelegate callback) {
    if (!Application::IsNetworkReachable()) {
        EnableNoAdLoaded();
        return;
    }
    Log::Info("Reward AppLovin Show Call");
    FirstNetworkClient& network = FirstNetworkClient::Current();
    if (network.IsRewardedAdReady(LovinRewarded)) {
        OppenApp_Not_Shown = true;
        Log::Info("Reward AppLovin Will Display");
        // Stored before the show call, so the reward report cannot arrive ahead of it. It replaces
        // a callback left by an earlier show that gave no reward; when no ad can be shown, the new
        // callback is dropped.
        NotifyReward = std::move(callback);
        network.ShowRewardedAd(LovinRewarded);
        return;
    }
    Log::Info("Reward AppLovin Not Loaded");
    EnableNoAdLoaded();
    LoadRewardedVideo();
}

void Ads_Manager::InitializeRewardedAds() {
    Log::Info("Initial Reward AppLovin");
    FirstNetworkClient::RewardedEvents& events = FirstNetworkClient::Current().rewarded;
    events.OnAdLoadedEvent.AddListener(this, &Ads_Manager::OnRewardedAdLoadedEvent);
    events.OnAdLoadFailedEvent.AddListener(this, &Ads_Manager::OnRewardedAdFailedEvent);
    events.OnAdDisplayFailedEvent.AddListener(this, &Ads_Manager::OnRewardedAdFailedToDisplayEvent);
    events.OnAdClickedEvent.AddListener(this, &Ads_Manager::OnRewardedAdClickedEvent);
    events.OnAdHiddenEvent.AddListener(this, &Ads_Manager::OnRewardedAdDismissedEvent);
    events.OnAdReceivedRewardEvent.AddListener(this, &Ads_Manager::OnRewardedAdReceivedRewardEvent);
    events.OnAdRevenuePaidEvent.AddListener(this, &Ads_Manager::OnAdRevenuePaidEvent);
    LoadRewardedVideo();
}

void Ads_Manager::LoadRewardedVideo() {
    // Offline no request is made, so no failure event comes to schedule another try.
    if (!Application::IsNetworkReachable()) return;
    Log::Info("Load Reward AppLovin");
    FirstNetworkClient::Current().LoadRewardedAd(LovinRewarded);
}

void Ads_Manager::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void Ads_Manager::OnRewardedAdFailedEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& errorInfo) {
    Log::Info("Rewarded ad failed to load with error code: " + AdErrorCodeName(errorInfo.code));
    LoadAgainLater(rewardedRetryAttempt, "LoadRewardedVideo");
}

void Ads_Manager::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& errorInfo,
                                                   const engine::AdInfo& /*adInfo*/) {
    Log::Info("Rewarded ad failed to display with error code: " + AdErrorCodeName(errorInfo.code));
    LoadRewardedVideo();
}

void Ads_Manager::OnRewardedAdClickedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("Rewarded ad clicked");
    OppenApp_Not_Shown = true;
}

void Ads_Manager::OnRewardedAdDismissedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("Rewarded ad dismissed");
    // Left raised, unlike after an interstitial: ShowAppOpenAd2 is called just below, and the
    // return of focus must not add another app-open ad. NotifyReward is not cleared, so a reward
    // reported after the close still runs.
    OppenApp_Not_Shown = true;
    LoadRewardedVideo();
    ShowAppOpenAd2();
}

void Ads_Manager::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/, const engine::AdReward& /*reward*/,
                                                  const engine::AdInfo& /*adInfo*/) {
    Log::Info("Rewarded ad received reward");
    Time::SetTimeScale(1);
    // One reward per show: a second report of the same show finds nothing left to run.
    const RewardUserDelegate reward = std::exchange(NotifyReward, {});
    // NotifyReward is already empty here, so if the reward starts another show, the callback
    // stored by that show is kept.
    if (reward) reward();
}
