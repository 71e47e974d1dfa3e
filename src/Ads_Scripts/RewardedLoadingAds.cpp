/*
 * Dispatches a reward kind to an operation of the reward component. The kind travels through the
 * preference store: setvalue writes it, and updatepref reads it back and uses it as the index into
 * a table of member pointers. The order of that table therefore fixes what each number means.
 */
#include "Ads_Scripts/RewardedLoadingAds.h"

#include <iterator>

#include "Ads_Scripts/RewardedVideoAdz.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"

using namespace engine;

namespace {

constexpr const char* kRewardKey = "Reward";

// The operation of each reward kind, by kind.
constexpr void (RewardedVideoAdz::*kRewardKinds[])() = {
    &RewardedVideoAdz::ShowrewardedAD,  &RewardedVideoAdz::SpinWheelReward, &RewardedVideoAdz::RewardClaim2x,
    &RewardedVideoAdz::freecoinEvent,   &RewardedVideoAdz::playerUnlockfun, &RewardedVideoAdz::playerCarUnlockfun,
};

}  // namespace

Ref<RewardedLoadingAds> RewardedLoadingAds::ins;

ENGINE_REGISTER(RewardedLoadingAds) {
    t.ClassField("ins", &RewardedLoadingAds::ins);
    t.Method("setvalue", &RewardedLoadingAds::setvalue);
    t.Method("rewardshowstart", &RewardedLoadingAds::rewardshowstart);
}

void RewardedLoadingAds::OnEnable() {
    ins = Ref<RewardedLoadingAds>(this);
    Time::SetTimeScale(1);
}

void RewardedLoadingAds::setvalue(int kind) {
    Log::Info("rewardcall");
    // Must come before updatepref, which takes no argument and learns the kind from this key.
    PreferenceStore::SetInt(kRewardKey, kind);
    updatepref();
    Log::Info("#TEMPFIX:");
}

void RewardedLoadingAds::updatepref() {
    const int kind = PreferenceStore::GetInt(kRewardKey, 0);
    const Ref<RewardedVideoAdz>& rewards = RewardedVideoAdz::ins;
    // The range test guards the array index: 5 reaches the last entry, playerCarUnlockfun, while 6
    // or -1 calls nothing.
    if (rewards && kind >= 0 && kind < static_cast<int>(std::size(kRewardKinds))) (rewards.get()->*kRewardKinds[kind])();
    Log::Info("adcallllReward");
}

void RewardedLoadingAds::rewardshowstart() {}
