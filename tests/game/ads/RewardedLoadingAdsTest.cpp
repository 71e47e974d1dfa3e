#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads_Scripts/RewardedLoadingAds.h"
#include "Ads_Scripts/RewardedVideoAdz.h"
#include "game/ads/AdsWorld.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"

using namespace engine;
using testing_support::AdsWorld;
using Lines = std::vector<std::string>;

namespace {

// What the ad manager logs and asks of the first network for each request, nothing being
// ready yet.
const Lines kInterstitialLog{"Inters AppLovin Show Call", "Inters AppLovin Not Loaded", "Load Inters AppLovin"};
const Lines kRewardedLog{"Reward AppLovin Show Call", "Reward AppLovin Not Loaded", "Load Reward AppLovin"};
const Lines kInterstitialCalls{"LoadInterstitial interstitial"};
const Lines kRewardedCalls{"LoadRewardedAd rewarded"};

Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The dispatcher and the reward operations on a button panel beside the ad manager, both run.
class RewardWorld {
public:
    RewardWorld() {
        AdsWorld::Online(true);
        w.remote->AdInter = true;
        GameObject* panel = w.Make("RewardPanel");
        dispatcher = w.Add<RewardedLoadingAds>(panel);
        rewards = w.Add<RewardedVideoAdz>(panel);
        w.Step();
        AdsWorld::TakeLog();
    }

    AdsWorld w;
    RewardedLoadingAds* dispatcher = nullptr;
    RewardedVideoAdz* rewards = nullptr;
};

TEST(RewardedLoadingAdsTest, EachRewardKindReachesItsOperationOnlineAndOffline) {
    const Lines dispatched{"adcallllReward", "#TEMPFIX:"};
    struct Case {
        const char* name;
        int kind;
        bool online;
        Lines log, calls;
    };
    const Case cases[] = {
        {"0: interstitial", 0, true, Join({{"rewardcall"}, kInterstitialLog, {"#TEMPFIX:"}, dispatched}), kInterstitialCalls},
        {"0 offline: still asked", 0, false, Join({{"rewardcall", "#TEMPFIX:"}, dispatched}), {}},
        {"1: spin wheel video", 1, true, Join({{"rewardcall"}, kRewardedLog, dispatched}), kRewardedCalls},
        {"2: double reward video", 2, true, Join({{"rewardcall"}, kRewardedLog, dispatched}), kRewardedCalls},
        {"3: free coin interstitial", 3, true, Join({{"rewardcall"}, kInterstitialLog, dispatched}), kInterstitialCalls},
        {"4: player unlock interstitial", 4, true, Join({{"rewardcall"}, kInterstitialLog, dispatched}), kInterstitialCalls},
        {"5: car unlock interstitial", 5, true, Join({{"rewardcall"}, kInterstitialLog, dispatched}), kInterstitialCalls},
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
        AdsWorld::Online(c.online);
        r.dispatcher->setvalue(c.kind);
        EXPECT_EQ(AdsWorld::TakeLog(), c.log);
        EXPECT_EQ(r.w.first().calls(), c.calls);
        EXPECT_EQ(PreferenceStore::GetInt("Reward", -100), c.kind);
    }
}

TEST(RewardedLoadingAdsTest, BeforeTheRewardOperationsFirstRunNothingIsAsked) {
    AdsWorld w;
    AdsWorld::Online(true);
    GameObject* panel = w.Make("RewardPanel");
    auto* dispatcher = w.Add<RewardedLoadingAds>(panel);
    w.Add<RewardedVideoAdz>(panel);
    dispatcher->setvalue(3);
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{"rewardcall", "adcallllReward", "#TEMPFIX:"}));
    EXPECT_EQ(w.first().calls(), Lines{});
}

TEST(RewardedLoadingAdsTest, EnablingItSetsGameTimeRunning) {
    AdsWorld w;
    GameObject* panel = w.Make("RewardPanel", nullptr, false);
    auto* dispatcher = w.Add<RewardedLoadingAds>(panel);
    Time::SetTimeScale(0);
    panel->SetActive(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(RewardedLoadingAds::ins.get(), dispatcher);
}

}  // namespace
