/*
 * Follows a rewarded video through the simulated network: set up, load, show, earn, close. The
 * manager holds the caller's callback while a video is out and uses it up on the first reward, so
 * repeated events, early closes, failed shows and destroyed callers can all be checked by counting
 * what RewardTaker receives. The time scale and the static OppenApp_Not_Shown flag outlast single
 * calls, so the tests reset them by hand wherever a later change has to be visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads_Scripts/Ads_Manager.h"
#include "game/ads/AdsWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/sim/AdScreen.h"

using namespace engine;
using testing_support::AdsWorld;
using Access = Ads_ManagerTestAccess;

namespace {

// Stands in for the component that asks for a rewarded video: counts its rewards and notes the
// time scale each one found.
class RewardTaker : public Behaviour {
    ENGINE_OBJECT(RewardTaker, Behaviour)
public:
    void Granted() {
        ++rewards;
        // Taken inside the callback, because a look afterwards could not tell whether game time
        // was set running before the reward or after it.
        timeScaleSeen = Time::timeScale();
    }
    int rewards = 0;
    // No time scale used here is negative, so -1 means that no reward has arrived.
    float timeScaleSeen = -1;
};

ENGINE_REGISTER(RewardTaker) {}

class RewardedTest : public ::testing::Test {
protected:
    RewardedTest() {
        AdsWorld::Online(true);
        // Half a second lets a one-second step pass the end of the video, while a step of two
        // frames stays short of it.
        ServiceSettings::Current().firstNetwork.rewarded.watchSeconds = 0.5;
        taker = world.Add<RewardTaker>(world.Make("RewardButton"));
    }
    Ads_Manager::RewardUserDelegate Reward() { return {taker, &RewardTaker::Granted}; }
    // Sets the video up and waits until one is ready.
    void LoadOne() {
        world.manager->InitializeRewardedAds();
        // A failed assertion in a helper leaves the helper only: the test is marked as failed but
        // its remaining lines still run.
        ASSERT_TRUE(world.StepUntil([&] { return world.first().IsRewardedAdReady("rewarded"); }, 10));
        AdsWorld::TakeLog();
    }
    // Shows the ready video, waits until its reward is earned and closes it.
    void WatchToTheEnd() {
        world.manager->ShowRewardedVideo(Reward());
        world.StepSeconds(1);
        // Close has to report success, which proves that a video was on the screen to be closed.
        ASSERT_TRUE(AdScreen::Current().Close());
        world.Step(2);
    }
    // The reward event as the network raises it.
    static void RaiseReward() {
        // Raised without any video, which lets a test repeat a reward the network has already
        // reported.
        FirstNetworkClient::Current().rewarded.OnAdReceivedRewardEvent.Invoke("rewarded", AdReward{"reward", 1}, AdInfo{});
    }

    AdsWorld world;
    RewardTaker* taker = nullptr;
};

TEST(RewardedShowTest, OfflineOrWithoutAReadyVideoNothingShowsAndTheCallbackIsNotKept) {
    struct Case {
        const char* name;
        bool online;
        std::vector<std::string> log;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"offline", false, {}, {}},
        {"no ready video",
         true,
         {"Reward AppLovin Show Call", "Reward AppLovin Not Loaded", "Load Reward AppLovin"},
         {"LoadRewardedAd rewarded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        AdsWorld::Online(c.online);
        RewardTaker* taker = world.Add<RewardTaker>(world.Make("RewardButton"));
        world.manager->ShowRewardedVideo({taker, &RewardTaker::Granted});
        EXPECT_EQ(AdsWorld::TakeLog(), c.log);
        EXPECT_EQ(world.first().calls(), c.calls);
        // A callback kept after a refused show could be paid out by some later video that was
        // asked for by something else.
        EXPECT_FALSE(Access::RewardPending());
        EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
        // The no-ad notice tells the player, for a second of game time.
        EXPECT_TRUE(world.notice->activeSelf());
        // The two waits lie on either side of the one-second notice: at 0.9 seconds it is still
        // up, and at 1.1 it is gone.
        world.StepSeconds(0.9);
        EXPECT_TRUE(world.notice->activeSelf());
        world.StepSeconds(0.2);
        EXPECT_FALSE(world.notice->activeSelf());
    }
}

TEST_F(RewardedTest, AWatchedVideoGrantsItsRewardOnceAfterSettingGameTimeRunning) {
    LoadOne();
    // The game is paused, yet the video still reaches its reward below, so its progress does not
    // depend on the time scale.
    Time::SetTimeScale(0);
    world.manager->ShowRewardedVideo(Reward());
    EXPECT_EQ(AdsWorld::TakeLog(), (std::vector<std::string>{"Reward AppLovin Show Call", "Reward AppLovin Will Display"}));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);

    world.StepSeconds(1);
    EXPECT_EQ(taker->rewards, 1);
    EXPECT_EQ(taker->timeScaleSeen, 1.0f) << "game time runs again before the reward";
    // The network reports the same reward again: nothing more is granted.
    RaiseReward();
    // The second event is logged, hence the count of two below, but the first one used the
    // callback up and nothing is left to grant.
    EXPECT_EQ(taker->rewards, 1);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Rewarded ad received reward"), 2);

    // Showing the video has already set this, so it is cleared to prove that closing sets it
    // again.
    Ads_Manager::OppenApp_Not_Shown = false;
    AdsWorld::TakeLog();
    ASSERT_TRUE(AdScreen::Current().Close());
    world.Step(2);
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    const std::vector<std::string> log = AdsWorld::TakeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "Rewarded ad dismissed");
    // Closing starts the next load by itself, which is why the wait below needs no new set-up.
    // More lines may follow these two, so only the first two are checked.
    EXPECT_EQ(log[1], "Load Reward AppLovin");
    EXPECT_EQ(taker->rewards, 1);

    // The next show grants its own reward, once.
    ASSERT_TRUE(world.StepUntil([&] { return world.first().IsRewardedAdReady("rewarded"); }, 10));
    WatchToTheEnd();
    EXPECT_EQ(taker->rewards, 2);
}

TEST_F(RewardedTest, HandlersSetUpTwiceStillGrantOneReward) {
    world.manager->InitializeRewardedAds();
    LoadOne();
    WatchToTheEnd();
    EXPECT_EQ(taker->rewards, 1);
    // The reward count alone would not catch a doubled handler, because the first call uses up the
    // callback. The number of log lines does.
    EXPECT_EQ(Log::Count(LogLevel::Info, "Rewarded ad received reward"), 1);
}

TEST_F(RewardedTest, TheRewardNeverReachesAComponentThatIsGone) {
    LoadOne();
    world.manager->ShowRewardedVideo(Reward());
    const Ref<RewardTaker> kept(taker);  // only to read its count once it is gone
    world.engine.Destroy(taker->gameObject());
    world.Step();
    // Paused only once the taker is gone, so the running time scale below must come from the
    // handling of the reward and not from the component that asked.
    Time::SetTimeScale(0);
    world.StepSeconds(1);
    EXPECT_TRUE(Log::Contains("Rewarded ad received reward"));
    EXPECT_EQ(kept->rewards, 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    for (const auto& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

TEST_F(RewardedTest, AVideoClosedEarlyOrFailingToShowGrantsNothingAndLeavesGameTimeAlone) {
    LoadOne();
    Time::SetTimeScale(0);
    world.manager->ShowRewardedVideo(Reward());
    // Two frames fall short of the half-second watch, so the close below comes before the reward
    // is earned.
    world.Step(2);
    ASSERT_TRUE(AdScreen::Current().Close());
    world.StepSeconds(1);
    EXPECT_EQ(taker->rewards, 0);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    Time::SetTimeScale(1);
    ServiceSettings::Current().firstNetwork.rewarded.show = {AdShow::fail};
    ASSERT_TRUE(world.StepUntil([&] { return world.first().IsRewardedAdReady("rewarded"); }, 10));
    AdsWorld::TakeLog();
    world.manager->ShowRewardedVideo(Reward());
    world.Step(2);
    const std::vector<std::string> log = AdsWorld::TakeLog();
    ASSERT_GE(log.size(), 4u);
    // The first two lines belong to the show request, so the failure is third and the new load
    // follows it at once.
    EXPECT_EQ(log[2], "Rewarded ad failed to display with error code: DisplayFailed");
    EXPECT_EQ(log[3], "Load Reward AppLovin");
    // A failed display is not counted as a failed load, so the retry count stays at zero.
    EXPECT_EQ(Access::rewardedRetryAttempt(*world.manager), 0);
    world.StepSeconds(1);
    EXPECT_EQ(taker->rewards, 0);
}

TEST_F(RewardedTest, AClickSetsTheSkip) {
    LoadOne();
    world.manager->ShowRewardedVideo(Reward());
    world.Step(2);
    // Showing sets the flag as well, so it is cleared first to make the click the one thing that
    // can set it here.
    Ads_Manager::OppenApp_Not_Shown = false;
    ASSERT_TRUE(AdScreen::Current().Click());
    world.Step(2);
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_TRUE(Log::Contains("Rewarded ad clicked"));
}

}  // namespace
