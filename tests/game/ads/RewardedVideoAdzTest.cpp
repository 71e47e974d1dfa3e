/*
 * Runs the reward operations one at a time and checks what each makes the ad manager log: online,
 * offline, and with no manager found on the component's first frame. The component looks the
 * manager up once and keeps the result, so the order of making it, stepping the world and
 * switching the manager's root decides the outcome. Two smaller tests check the log levels and a
 * video watched to its end. The log is emptied after the set-up, so the compared lines come from
 * the operation alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads_Scripts/RewardedVideoAdz.h"
#include "game/ads/AdsWorld.h"
#include "game/ads/RequestLog.h"
#include "platform/core/Log.h"
#include "platform/services/sim/AdScreen.h"

using namespace engine;
using testing_support::AdsWorld;
using testing_support::kInterstitialRequestLog;
using testing_support::kRewardedRequestLog;
using testing_support::Join;
using Lines = std::vector<std::string>;

namespace {


TEST(RewardedVideoAdzTest, EachOperationAsksOnlyWithTheAdManagerAndTheNetworkButKindZeroAsksOffline) {
    enum class Situation { Online, Offline, NoManager };
    struct Case {
        const char* operation;
        // A pointer to the member function, so that one loop can call any of the operations on the
        // component it has just made.
        void (RewardedVideoAdz::*run)();
        Situation situation;
        Lines log;
    };
    // ShowrewardedAD logs its marker even offline, because it checks the network only for the
    // request itself; without a manager it logs nothing at all. GameReward puts its own line after
    // the three request lines, and offline drops that line too. The spin wheel and the double
    // claim ask for a rewarded video, the others for an interstitial.
    const Case cases[] = {
        {"ShowrewardedAD", &RewardedVideoAdz::ShowrewardedAD, Situation::Online, Join({kInterstitialRequestLog, {"#TEMPFIX:"}})},
        {"ShowrewardedAD", &RewardedVideoAdz::ShowrewardedAD, Situation::Offline, {"#TEMPFIX:"}},
        {"ShowrewardedAD", &RewardedVideoAdz::ShowrewardedAD, Situation::NoManager, {}},
        {"SpinWheelReward", &RewardedVideoAdz::SpinWheelReward, Situation::Online, kRewardedRequestLog},
        {"SpinWheelReward", &RewardedVideoAdz::SpinWheelReward, Situation::Offline, {}},
        {"SpinWheelReward", &RewardedVideoAdz::SpinWheelReward, Situation::NoManager, {}},
        {"RewardClaim2x", &RewardedVideoAdz::RewardClaim2x, Situation::Online, kRewardedRequestLog},
        {"RewardClaim2x", &RewardedVideoAdz::RewardClaim2x, Situation::Offline, {}},
        {"RewardClaim2x", &RewardedVideoAdz::RewardClaim2x, Situation::NoManager, {}},
        {"freecoinEvent", &RewardedVideoAdz::freecoinEvent, Situation::Online, kInterstitialRequestLog},
        {"freecoinEvent", &RewardedVideoAdz::freecoinEvent, Situation::NoManager, {}},
        {"playerUnlockfun", &RewardedVideoAdz::playerUnlockfun, Situation::Online, kInterstitialRequestLog},
        {"playerUnlockfun", &RewardedVideoAdz::playerUnlockfun, Situation::NoManager, {}},
        {"playerCarUnlockfun", &RewardedVideoAdz::playerCarUnlockfun, Situation::Online, kInterstitialRequestLog},
        {"playerCarUnlockfun", &RewardedVideoAdz::playerCarUnlockfun, Situation::NoManager, {}},
        {"GameReward", &RewardedVideoAdz::GameReward, Situation::Online, Join({kInterstitialRequestLog, {"Reward Game"}})},
        {"GameReward", &RewardedVideoAdz::GameReward, Situation::Offline, {}},
        {"GameReward", &RewardedVideoAdz::GameReward, Situation::NoManager, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + (c.situation == Situation::Online    ? " online"
                                                 : c.situation == Situation::Offline ? " offline"
                                                                                     : " without an ad manager"));
        AdsWorld w;
        AdsWorld::Online(c.situation != Situation::Offline);
        w.remote->AdInter = true;
        // The root stays off while the component is made and has its first frame, so the component
        // finds no manager.
        if (c.situation == Situation::NoManager) w.root->SetActive(false);
        auto* rewards = w.Add<RewardedVideoAdz>(w.Make("RewardPanel"));
        // The first frame, which has to pass while the root is still in the state the case asks
        // for.
        w.Step();
        // The manager is back before the operation runs, and the case still expects silence: the
        // lookup is not repeated. In the other situations the root is already active and this
        // changes nothing.
        w.root->SetActive(true);
        AdsWorld::TakeLog();
        (rewards->*c.run)();
        EXPECT_EQ(AdsWorld::TakeLog(), c.log);
    }
}

TEST(RewardedVideoAdzTest, OnlyTheGameRewardLineIsAWarning) {
    AdsWorld w;
    AdsWorld::Online(true);
    auto* rewards = w.Add<RewardedVideoAdz>(w.Make("RewardPanel"));
    w.Step();
    rewards->GameReward();
    rewards->ShowrewardedAD();
    // Counted by level as well as text, so a line logged at the other level would give 0 here
    // instead of 1.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Reward Game"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Info, "#TEMPFIX:"), 1);
}

TEST(RewardedVideoAdzTest, AWatchedVideoEarnsItsRewardAndTheGameStaysAsItWas) {
    // Each operation gets a world of its own, so the second starts with no video or log line left
    // from the first.
    for (void (RewardedVideoAdz::*ask)() : {&RewardedVideoAdz::SpinWheelReward, &RewardedVideoAdz::RewardClaim2x}) {
        AdsWorld w;
        AdsWorld::Online(true);
        ServiceSettings::Current().firstNetwork.rewarded.watchSeconds = 0.5;
        auto* rewards = w.Add<RewardedVideoAdz>(w.Make("RewardPanel"));
        w.manager->InitializeRewardedAds();
        // With a video ready the request goes on to display it. Without the wait it would log that
        // none is loaded and ask for a load, and there would be nothing to watch.
        ASSERT_TRUE(w.StepUntil([&] { return w.first().IsRewardedAdReady("rewarded"); }, 10));
        AdsWorld::TakeLog();
        (rewards->*ask)();
        EXPECT_EQ(AdsWorld::TakeLog(), (Lines{"Reward AppLovin Show Call", "Reward AppLovin Will Display"}));
        // One second is past the half-second watch set above, so the reward is earned before the
        // video is closed.
        w.StepSeconds(1);
        ASSERT_TRUE(AdScreen::Current().Close());
        w.Step(2);
        EXPECT_TRUE(Log::Contains("Rewarded ad received reward"));
        // Every entry must be plain information, so a warning or an error raised while the reward
        // is handed over fails the test even though the reward line was logged.
        for (const auto& e : Log::Entries()) EXPECT_EQ(e.level, LogLevel::Info) << e.text;
    }
}

}  // namespace
