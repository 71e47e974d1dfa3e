/*
 * Sends reward kinds through the dispatcher's setvalue and checks three results: the log lines,
 * the calls that reach the first ad network, and the kind stored in the preferences. The
 * dispatcher works with the reward operations on the same panel, and those must have had their
 * first frame before a kind can lead to an ad request. RewardWorld brings both to that state; the
 * later tests leave it out to check the time before the first run and the moment of enabling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads_Scripts/RewardedLoadingAds.h"
#include "Ads_Scripts/RewardedVideoAdz.h"
#include "game/ads/AdsWorld.h"
#include "game/ads/RequestLog.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"

using namespace engine;
using testing_support::AdsWorld;
using testing_support::kInterstitialRequestLog;
using testing_support::kRewardedRequestLog;
using testing_support::Join;
using Lines = std::vector<std::string>;

namespace {

// The network's own record of a request: the operation, then the ad unit it was asked for.
const Lines kInterstitialCalls{"LoadInterstitial interstitial"};
const Lines kRewardedCalls{"LoadRewardedAd rewarded"};

// The dispatcher and the reward operations on a button panel beside the ad manager, both run.
class RewardWorld {
public:
    RewardWorld() {
        AdsWorld::Online(true);
        w.remote->AdInter = true;
        GameObject* panel = w.Make("RewardPanel");
        dispatcher = w.Add<RewardedLoadingAds>(panel);
        rewards = w.Add<RewardedVideoAdz>(panel);
        // Gives both components their first frame. Without it the dispatcher would reach no ad
        // operation, as the next test shows.
        w.Step();
        AdsWorld::TakeLog();
    }

    AdsWorld w;
    RewardedLoadingAds* dispatcher = nullptr;
    RewardedVideoAdz* rewards = nullptr;
};

TEST(RewardedLoadingAdsTest, EachRewardKindReachesItsOperationOnlineAndOffline) {
    // These two lines end every run, after whatever the chosen operation logged.
    const Lines dispatched{"adcallllReward", "#TEMPFIX:"};
    struct Case {
        const char* name;
        int kind;
        bool online;
        Lines log, calls;
    };
    // Kind 0 online gives seven lines: the opening one, three for the request, its own marker,
    // then the two closing ones. Offline it loses only the three request lines. Kinds 1 to 5
    // offline log exactly what an unknown kind logs, and none of these reaches the network.
    const Case cases[] = {
        {"0: interstitial", 0, true, Join({{"rewardcall"}, kInterstitialRequestLog, {"#TEMPFIX:"}, dispatched}), kInterstitialCalls},
        {"0 offline: still asked", 0, false, Join({{"rewardcall", "#TEMPFIX:"}, dispatched}), {}},
        {"1: spin wheel video", 1, true, Join({{"rewardcall"}, kRewardedRequestLog, dispatched}), kRewardedCalls},
        {"2: double reward video", 2, true, Join({{"rewardcall"}, kRewardedRequestLog, dispatched}), kRewardedCalls},
        {"3: free coin interstitial", 3, true, Join({{"rewardcall"}, kInterstitialRequestLog, dispatched}), kInterstitialCalls},
        {"4: player unlock interstitial", 4, true, Join({{"rewardcall"}, kInterstitialRequestLog, dispatched}), kInterstitialCalls},
        {"5: car unlock interstitial", 5, true, Join({{"rewardcall"}, kInterstitialRequestLog, dispatched}), kInterstitialCalls},
        {"1 offline", 1, false, Join({{"rewardcall"}, dispatched}), {}},
        {"2 offline", 2, false, Join({{"rewardcall"}, dispatched}), {}},
        {"3 offline", 3, false, Join({{"rewardcall"}, dispatched}), {}},
        {"4 offline", 4, false, Join({{"rewardcall"}, dispatched}), {}},
        {"5 offline", 5, false, Join({{"rewardcall"}, dispatched}), {}},
        {"6: no such kind", 6, true, Join({{"rewardcall"}, dispatched}), {}},
        {"7: no such kind", 7, true, Join({{"rewardcall"}, dispatched}), {}},
        {"-1: no such kind", -1, true, Join({{"rewardcall"}, dispatched}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardWorld r;
        // Must come after RewardWorld is built, because its constructor goes online.
        AdsWorld::Online(c.online);
        r.dispatcher->setvalue(c.kind);
        EXPECT_EQ(AdsWorld::TakeLog(), c.log);
        EXPECT_EQ(r.w.first().calls(), c.calls);
        // The kind is stored even when it is unknown or the device is offline. The default of -100
        // is no kind in the table, so a value that was never written cannot pass for the -1 case.
        EXPECT_EQ(PreferenceStore::GetInt("Reward", -100), c.kind);
    }
}

TEST(RewardedLoadingAdsTest, BeforeTheRewardOperationsFirstRunNothingIsAsked) {
    AdsWorld w;
    AdsWorld::Online(true);
    GameObject* panel = w.Make("RewardPanel");
    auto* dispatcher = w.Add<RewardedLoadingAds>(panel);
    w.Add<RewardedVideoAdz>(panel);
    // No step has run since the components were added, so kind 3 leaves only the dispatcher's
    // three lines and no request between them.
    dispatcher->setvalue(3);
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{"rewardcall", "adcallllReward", "#TEMPFIX:"}));
    EXPECT_EQ(w.first().calls(), Lines{});
}

TEST(RewardedLoadingAdsTest, EnablingItSetsGameTimeRunning) {
    AdsWorld w;
    // Made inactive so that adding the component does not enable it yet. On an active panel the
    // enabling would come before the pause below, and the time scale would stay at 0.
    GameObject* panel = w.Make("RewardPanel", nullptr, false);
    auto* dispatcher = w.Add<RewardedLoadingAds>(panel);
    Time::SetTimeScale(0);
    panel->SetActive(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(RewardedLoadingAds::ins.get(), dispatcher);
}

}  // namespace
