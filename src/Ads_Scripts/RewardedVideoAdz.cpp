/*
 * Turns each reward operation into a request to the ad manager found at Start. Most operations
 * first pass through MayAsk and do nothing when it fails; the rewarded videos also carry a member
 * function of this component as their callback. The static ins is how other components reach these
 * operations.
 */
#include "Ads_Scripts/RewardedVideoAdz.h"

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

Ref<RewardedVideoAdz> RewardedVideoAdz::ins;

ENGINE_REGISTER(RewardedVideoAdz) {
    t.ClassField("ins", &RewardedVideoAdz::ins);
    t.Private("mediation", &RewardedVideoAdz::mediation);
    t.Method("ShowrewardedAD", &RewardedVideoAdz::ShowrewardedAD);
    t.Method("SpinWheelReward", &RewardedVideoAdz::SpinWheelReward);
    t.Method("RewardClaim2x", &RewardedVideoAdz::RewardClaim2x);
    t.Method("freecoinEvent", &RewardedVideoAdz::freecoinEvent);
    t.Method("playerUnlockfun", &RewardedVideoAdz::playerUnlockfun);
    t.Method("playerCarUnlockfun", &RewardedVideoAdz::playerCarUnlockfun);
    t.Method("GameReward", &RewardedVideoAdz::GameReward);
    t.Method("Showrewarded", &RewardedVideoAdz::Showrewarded);
}

void RewardedVideoAdz::Start() {
    ins = Ref<RewardedVideoAdz>(this);
    // Looked up once, here; while the reference is empty, the operations that request ads return
    // without asking.
    mediation = Engine::Current().FindFirstActive<Ads_Manager>();
}

// The manager is tested first, so the network is not queried when there is nobody to ask.
bool RewardedVideoAdz::MayAsk() const { return mediation && Application::IsNetworkReachable(); }

// The ad manager makes its own network test for this one.
void RewardedVideoAdz::ShowrewardedAD() {
    // Tests only the manager, not MayAsk, so Showrewarded runs offline too.
    if (!mediation) return;
    mediation->ShowInterstitial();
    Showrewarded();
}

void RewardedVideoAdz::SpinWheelReward() {
    // The callback pairs this object with the member function to run on it, so the manager needs
    // no knowledge of the reward kind.
    if (MayAsk()) mediation->ShowRewardedVideo({this, &RewardedVideoAdz::SpinWheelRewardAd});
}

void RewardedVideoAdz::RewardClaim2x() {
    if (MayAsk()) mediation->ShowRewardedVideo({this, &RewardedVideoAdz::RewardAd2x});
}

void RewardedVideoAdz::freecoinEvent() {
    if (MayAsk()) mediation->ShowInterstitial();
}

void RewardedVideoAdz::playerUnlockfun() {
    if (MayAsk()) mediation->ShowInterstitial();
}

void RewardedVideoAdz::playerCarUnlockfun() {
    if (MayAsk()) mediation->ShowInterstitial();
}

void RewardedVideoAdz::GameReward() {
    if (!MayAsk()) return;
    mediation->ShowInterstitial();
    // Follows the request directly, with no callback in between; when MayAsk fails, neither step
    // happens.
    GiveGameReward();
}

void RewardedVideoAdz::GiveGameReward() { Log::Warning("Reward Game"); }

void RewardedVideoAdz::Showrewarded() { Log::Info("#TEMPFIX:"); }

void RewardedVideoAdz::SpinWheelRewardAd() {}
void RewardedVideoAdz::RewardAd2x() {}
void RewardedVideoAdz::RewardfreecoinEvent() {}
void RewardedVideoAdz::playerUnlockfunEvent() {}
void RewardedVideoAdz::playerCarUnlockfunEvent() {}
