/*
 * These tests follow an interstitial of the first network through its life: loading with retries,
 * showing, closing, clicking and failing to show, and the minimum time between two ads. The retry
 * tests run for the rewarded format too, through a table of functions and log lines. Results are
 * read from the log, from the calls the simulated networks recorded and from the manager's state,
 * while game time and the UTC clock move only as the test steps the world. Since the log and the
 * calls pile up, most tests empty or measure them just before the action they examine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Ads_Scripts/Ads_Manager.h"
#include "game/ads/AdsWorld.h"
#include "platform/app/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/sim/AdScreen.h"

using namespace engine;
using testing_support::AdsWorld;
using Access = Ads_ManagerTestAccess;

namespace {

// This is the frame length the tests reckon with. It is also the tolerance for measured waits,
// since a timer can run out only on a frame.
constexpr double kFrame = 1.0 / 60.0;

// The whole text has to match, the ad unit's name included.
int CountCalls(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// ---- retrying a failed load: both formats of the first network that retry ---------------

struct RetryingFormat {
    const char* name;
    void (*initialize)(Ads_Manager&);
    void (*load)(Ads_Manager&);
    // A function, not a reference, because the table is built before any test runs; the settings
    // are then looked up when a test asks for them.
    ServiceSettings::FirstNetwork::Format& (*settings)();
    const char* loadLine;
    const char* failedLine;
    const char* loadedLine;
    int32_t (*failuresInARow)(const Ads_Manager&);
};

// The lines are compared as whole texts, so they must follow the manager's wording exactly. The
// failed lines carry the NoFill code, so a pattern has to fail with nofill for its failures to be
// found.
const RetryingFormat kRetryingFormats[] = {
    {"Interstitial", [](Ads_Manager& m) { m.InitializeInterstitialAds(); }, [](Ads_Manager& m) { m.LoadInterstitial(); },
     []() -> ServiceSettings::FirstNetwork::Format& { return ServiceSettings::Current().firstNetwork.interstitial; },
     "Load Inters AppLovin", "Interstitial failed to load with error code: NoFill", "Interstitial loaded", &Access::interstitialRetryAttempt},
    {"Rewarded", [](Ads_Manager& m) { m.InitializeRewardedAds(); }, [](Ads_Manager& m) { m.LoadRewardedVideo(); },
     []() -> ServiceSettings::FirstNetwork::Format& { return ServiceSettings::Current().firstNetwork.rewarded; },
     "Load Reward AppLovin", "Rewarded ad failed to load with error code: NoFill", "Rewarded ad loaded", &Access::rewardedRetryAttempt},
};

class LoadRetryTest : public ::testing::TestWithParam<RetryingFormat> {
protected:
    // With the network and the interstitial switch on from the start, the fill pattern alone
    // decides how a load ends.
    LoadRetryTest() {
        AdsWorld::Online(true);
        world.remote->AdInter = true;
    }
    // This has to be called before the format is initialised, because the set-up already sends the
    // first load.
    void Fill(std::vector<AdFill> pattern) { GetParam().settings().fill = std::move(pattern); }
    // Game time of every load request and every failure so far, in order.
    std::vector<double> TimesOf(const std::string& line) const {
        std::vector<double> times;
        // Each entry carries the game time at which it was written, so waits can be worked out
        // afterwards from the log alone.
        for (const auto& e : Log::Entries())
            if (e.text == line) times.push_back(e.gameTime);
        return times;
    }
    size_t Loads() const { return TimesOf(GetParam().loadLine).size(); }

    AdsWorld world;
};

// Each retry waits 2 to the power of the failures in a row, at most 64 s, on game time.
TEST_P(LoadRetryTest, WaitsLongerAfterEachFailureInARowAndStartsAgainAfterALoad) {
    struct Retry {
        int failuresInARow;
        double waitSeconds;
    };
    // Six failures give 2 to the 6th, 64 s; a seventh would give 128 s and is held at 64.
    const std::vector<Retry> series = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}};
    // One answer for each load: seven failures, the load that ends the first chain, and one more
    // failure to open the second.
    Fill({AdFill::nofill, AdFill::nofill, AdFill::nofill, AdFill::nofill, AdFill::nofill, AdFill::nofill, AdFill::nofill,
          AdFill::fill, AdFill::nofill});

    GetParam().initialize(*world.manager);
    // The waits add up to 2+4+8+16+32+64+64 = 190 s, so 200 s of frames leave room for the answers
    // themselves.
    ASSERT_TRUE(world.StepUntil([&] { return !TimesOf(GetParam().loadedLine).empty(); }, 200 * 60));
    ASSERT_EQ(Loads(), series.size() + 1);
    EXPECT_EQ(GetParam().failuresInARow(*world.manager), 0) << "a load resets the count";

    const std::vector<double> loads = TimesOf(GetParam().loadLine);
    const std::vector<double> failures = TimesOf(GetParam().failedLine);
    ASSERT_EQ(failures.size(), series.size());
    // loads[0] is the request made by the set-up, so the retry that follows failures[i] is loads[i
    // + 1]. For i = 2 that is the fourth load, due 8 s after the third failure.
    for (size_t i = 0; i < series.size(); ++i) {
        SCOPED_TRACE("failures in a row: " + std::to_string(series[i].failuresInARow));
        EXPECT_NEAR(loads[i + 1] - failures[i], series[i].waitSeconds, kFrame + 1e-6);
    }

    // The next failure after a load waits the first step of the series again.
    GetParam().load(*world.manager);
    // Eight loads belong to the first chain; the one just asked for is the ninth and its retry the
    // tenth, which makes series.size() + 3. Stopping there leaves the ninth load's failure as the
    // last one in the log.
    ASSERT_TRUE(world.StepUntil([&] { return Loads() == series.size() + 3; }, 10 * 60));
    EXPECT_EQ(GetParam().failuresInARow(*world.manager), 1);
    EXPECT_NEAR(TimesOf(GetParam().loadLine).back() - TimesOf(GetParam().failedLine).back(), 2.0, kFrame + 1e-6);
}

TEST_P(LoadRetryTest, ARetryWaitsWhileGameTimeIsStopped) {
    Fill({AdFill::nofill, AdFill::fill});
    GetParam().initialize(*world.manager);
    ASSERT_TRUE(world.StepUntil([&] { return TimesOf(GetParam().failedLine).size() == 1; }, 10));

    Time::SetTimeScale(0);
    // Thirty seconds is many times the 2 s that the first retry has to wait.
    world.StepSeconds(30);
    EXPECT_EQ(Loads(), 1u) << "paused: no retry however long the real wait";
    Time::SetTimeScale(1);
    // The full 2 s are still due after the pause, with one frame more for the timer to be noticed.
    world.StepSeconds(2.0 + kFrame);
    EXPECT_EQ(Loads(), 2u);
}

TEST_P(LoadRetryTest, ARetryThatFindsTheDeviceOfflineEndsTheChain) {
    Fill({AdFill::nofill});
    GetParam().initialize(*world.manager);
    ASSERT_TRUE(world.StepUntil([&] { return TimesOf(GetParam().failedLine).size() == 1; }, 10));

    AdsWorld::Online(false);
    // This is far beyond the longest wait of 64 s. The retry that comes due offline sends no
    // request, so no failure follows that could plan another.
    world.StepSeconds(200);
    EXPECT_EQ(Loads(), 1u);
    EXPECT_EQ(TimesOf(GetParam().failedLine).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(FirstNetwork, LoadRetryTest, ::testing::ValuesIn(kRetryingFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- showing --------------------------------------------------------------------------------

class InterstitialTest : public ::testing::Test {
protected:
    InterstitialTest() {
        AdsWorld::Online(true);
        world.remote->AdInter = true;
        // The fall-back reads its switch through this live instance, whereas the manager's other
        // switches come through its own reference. One of the show cases ends the instance to tell
        // the two apart.
        RemoteConfigurationSettingTestAccess::SetInstance(world.remote);
        // The second network, ready to take over when asked.
        Ads_Manager::adsStatus = AdType::Ads;
        // Setting the flag by hand spares the tests from running the second network's start.
        Access::isAdmobInitialized(*world.manager) = true;
    }
    // Loads the first network's interstitial and waits until it is ready.
    void LoadOne() {
        world.manager->InitializeInterstitialAds();
        ASSERT_TRUE(world.StepUntil([&] { return Log::Contains("Interstitial loaded"); }, 10));
        // Taking the log here leaves a test with only the lines of its own actions.
        AdsWorld::TakeLog();
    }

    AdsWorld world;
};

// One show: the conditions it meets, then everything it must cause. Empty lists mean that it was
// refused before it logged or asked for anything.
struct ShowCase {
    const char* name;
    bool online;
    bool adInter;
    bool ready;
    bool fallBackSwitch;
    bool remoteAlive;
    std::vector<std::string> log;
    std::vector<std::string> firstNetworkCalls;  // after the load that made it ready
    int secondNetworkLoads;
};

// The parameter comes in through the interface alone, because TestWithParam would bring a second
// Test base beside the fixture's.
class ShowInterstitialTest : public InterstitialTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowInterstitialTest, ShowsTheFirstNetworksAdOrReloadsAndFallsBackWhenTheLiveSwitchSaysSo) {
    const ShowCase& c = GetParam();
    if (c.ready) LoadOne();
    // The network's list of calls only grows, so its length now marks where the calls of this show
    // begin.
    const size_t callsBefore = world.first().calls().size();
    world.remote->ConvterMaxAdToAdmobAd = c.fallBackSwitch;
    if (!c.remoteAlive) {
        // Its scene has ended; the manager's own reference still reads its switches.
        world.engine.Destroy(world.remote->gameObject());
        world.Step();
        ASSERT_FALSE(RemoteConfigurationSetting::instance().exists());
    }
    // The case's own conditions are set only after the load, which needs the network.
    world.remote->AdInter = c.adInter;
    AdsWorld::Online(c.online);
    AdsWorld::TakeLog();
    // Cleared here, so that finding it set afterwards can be put down to this show.
    Ads_Manager::OppenApp_Not_Shown = false;

    world.manager->ShowInterstitial();

    EXPECT_EQ(AdsWorld::TakeLog(), c.log);
    const std::vector<std::string>& calls = world.first().calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(callsBefore), calls.end()), c.firstNetworkCalls);
    EXPECT_EQ(CountCalls(world.second().calls(), "LoadInterstitialAd second-interstitial"), c.secondNetworkLoads);
    // Only an ad of the first network that really goes up sets the flag; a fall-back to the second
    // network leaves it clear.
    EXPECT_EQ(Ads_Manager::OppenApp_Not_Shown, c.ready && c.online && c.adInter);
}

const std::vector<std::string> kNotLoaded = {"Inters AppLovin Show Call", "Inters AppLovin Not Loaded", "Load Inters AppLovin"};
// The first three lines are those of the plain case: the first network is asked to reload whether
// or not the second takes over. The second has nothing loaded either, so it too answers with a
// load and not an ad.
const std::vector<std::string> kFallback = {"Inters AppLovin Show Call", "Inters AppLovin Not Loaded", "Load Inters AppLovin",
                                            "QZ >> Admob:iad:ShowCall", "QZ >> Admob:Interstitial Ad No Inventory.",
                                            "QZ >> Admob: inter ad :LoadRequest"};

// Each refusal has every other condition in its favour, so just one thing can explain it. Ready
// keeps the fall-back switch on to show that a loaded ad leaves the second network alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowInterstitialTest,
    ::testing::Values(
        ShowCase{"Offline", false, true, true, true, true, {}, {}, 0},
        ShowCase{"InterstitialsSwitchedOff", true, false, true, true, true, {}, {}, 0},
        ShowCase{"Ready", true, true, true, true, true, {"Inters AppLovin Show Call", "Inters AppLovin Will Display"},
                 {"ShowInterstitial interstitial"}, 0},
        ShowCase{"NotReady", true, true, false, false, true, kNotLoaded, {"LoadInterstitial interstitial"}, 0},
        ShowCase{"NotReadyFallsBack", true, true, false, true, true, kFallback, {"LoadInterstitial interstitial"}, 1},
        ShowCase{"NotReadyRemoteGone", true, true, false, true, false, kNotLoaded, {"LoadInterstitial interstitial"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- closing ----------------------------------------------------------------------------------

struct CloseCase {
    const char* scene;
    bool mainMenuAppOpen;
    bool gamePlayAppOpen;
    bool appOpenAfter;
};

class InterstitialCloseTest : public InterstitialTest, public ::testing::WithParamInterface<CloseCase> {};

// In "MainMenu" only its own switch counts, anywhere else only the gameplay one.
TEST_P(InterstitialCloseTest, ResumesGameTimeReloadsClearsTheSkipAndAsksForAnAppOpenAdByScene) {
    const CloseCase& c = GetParam();
    world.AddScene(c.scene, [] { return std::vector<Ref<GameObject>>{}; });
    // The root that carries the manager has to survive the change of scene on the next line.
    world.engine.DontDestroyOnLoad(world.root);
    world.engine.LoadScene(c.scene);
    world.Step();
    ASSERT_EQ(world.engine.ActiveScene().name(), c.scene);
    world.remote->IsMainMenuAppOpen = c.mainMenuAppOpen;
    world.remote->IsGamePlayAppOpen = c.gamePlayAppOpen;
    LoadOne();

    Time::SetTimeScale(0);  // a pause panel behind the ad
    world.manager->ShowInterstitial();
    world.Step(2);
    // The show must have set the flag, or finding it clear after the close would prove nothing.
    ASSERT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    ASSERT_TRUE(AdScreen::Current().Close());
    AdsWorld::TakeLog();
    world.Step(2);

    // Closing sets the scale to 1 outright and does not restore the value from before the ad,
    // which was 0 here.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
    std::vector<std::string> expected = {"Interstitial dismissed", "Load Inters AppLovin"};
    if (c.appOpenAfter) expected.push_back("Show AppOpen Ad");
    const std::vector<std::string> log = AdsWorld::TakeLog();
    // Only the beginning of the log is compared, because the reload may add lines of its own.
    // Taking the smaller size keeps a short log from being read past its end; the comparison then
    // fails on length.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(std::min(log.size(), expected.size()))), expected);
    // Counting over the whole log also catches a request that comes after the part compared above.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Show AppOpen Ad"), c.appOpenAfter ? 1 : 0);
}

// Each scene is tried with only the other scene's switch on, which must bring nothing. The row
// with "mainmenu" shows that the name is matched by case: it counts as any other scene, so the
// menu switch does not help it.
INSTANTIATE_TEST_SUITE_P(ScenesAndSwitches, InterstitialCloseTest,
                         ::testing::Values(CloseCase{"MainMenu", true, false, true}, CloseCase{"MainMenu", false, true, false},
                                           CloseCase{"MainMenu", false, false, false}, CloseCase{"GameplayScene", false, true, true},
                                           CloseCase{"GameplayScene", true, false, false}, CloseCase{"mainmenu", true, false, false}),
                         [](const auto& info) {
                             // Scenes repeat in the table and test names must be unique, so the
                             // switches become part of the name.
                             return std::string(info.param.scene) + (info.param.mainMenuAppOpen ? "_MenuOn" : "_MenuOff") +
                                    (info.param.gamePlayAppOpen ? "_GameOn" : "_GameOff");
                         });

TEST_F(InterstitialTest, AClickSetsTheSkipAndAFailedShowReloadsAtOnceWithoutCounting) {
    LoadOne();
    world.manager->ShowInterstitial();
    world.Step(2);
    // The show has already set the flag, so it is cleared to let the click set it again.
    Ads_Manager::OppenApp_Not_Shown = false;
    ASSERT_TRUE(AdScreen::Current().Click());
    world.Step(2);
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_TRUE(Log::Contains("Interstitial Ad is Clicked"));
    ASSERT_TRUE(AdScreen::Current().Close());
    world.Step(3);

    ServiceSettings::Current().firstNetwork.interstitial.show = {AdShow::fail};
    // The close above asked for a new ad; this waits until that one is ready to be shown.
    ASSERT_TRUE(world.StepUntil([&] { return world.first().IsInterstitialReady("interstitial"); }, 10));
    AdsWorld::TakeLog();
    world.manager->ShowInterstitial();
    world.Step(2);
    // The new ad is loaded within two frames, while even the shortest retry would wait 2 s, so the
    // reload did not go through the retry timer.
    EXPECT_EQ(AdsWorld::TakeLog(), (std::vector<std::string>{"Inters AppLovin Show Call", "Inters AppLovin Will Display",
                                                            "Interstitial failed to display with error code: DisplayFailed",
                                                            "Load Inters AppLovin", "Interstitial loaded"}));
    EXPECT_EQ(Access::interstitialRetryAttempt(*world.manager), 0);
}

// ---- the spacing check ------------------------------------------------------------------------

// Moves the simulated UTC clock on by exactly `ticks`, in one frame.
void Advance(AdsWorld& world, int64_t ticks) {
    const DateTime before = Clock::UtcNow();
    // The cast comes before the division, which would otherwise drop the fraction of a second.
    world.engine.SetStep(static_cast<double>(ticks) / TimeSpan::TicksPerSecond);
    world.Step();
    world.engine.SetStep(kFrame);
    // The ticks travel through a double number of seconds. The cases turn on a single tick, so
    // this makes sure that none was lost to rounding.
    ASSERT_EQ((Clock::UtcNow() - before).Ticks(), ticks);
}

TEST(InterstitialSpacingTest, PassesAtMostOncePerFifteenSecondsOfUtcTime) {
    struct Case {
        const char* name;
        int64_t ticksSinceLastPass;
        bool passes;
    };
    // The wait must be strictly longer than 15 s: exactly 15 s is still refused and one tick more
    // passes.
    const Case cases[] = {
        {"just under", 15 * TimeSpan::TicksPerSecond - 1, false},
        {"exactly 15 s", 15 * TimeSpan::TicksPerSecond, false},
        {"one tick over", 15 * TimeSpan::TicksPerSecond + 1, true},
        {"a millisecond over", 15 * TimeSpan::TicksPerSecond + TimeSpan::TicksPerMillisecond, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        EXPECT_TRUE(world.manager->isDealayCompleteForInterAds()) << "the first check of a run passes";
        const DateTime stamp = Access::TimeForInterAds();
        EXPECT_TRUE(stamp == Clock::UtcNow());
        Advance(world, c.ticksSinceLastPass);

        EXPECT_EQ(world.manager->isDealayCompleteForInterAds(), c.passes);
        // The time is measured from the last pass, not the last question. If a refusal moved the
        // stamp, a game asking every 10 s would never get another ad.
        EXPECT_TRUE(Access::TimeForInterAds() == (c.passes ? Clock::UtcNow() : stamp)) << "only a pass moves the stamp";
        // Both checks write the line, a refused one just like one that passes.
        EXPECT_EQ(Log::Count(LogLevel::Info, "In Interval"), 2);
    }
}

TEST(InterstitialSpacingTest, InterIntervalOnePassesEveryCallWithoutTouchingTheStamp) {
    AdsWorld world;
    PreferenceStore::SetInt("InterInterval", 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(world.manager->isDealayCompleteForInterAds());
    Advance(world, TimeSpan::TicksPerSecond);
    EXPECT_TRUE(world.manager->isDealayCompleteForInterAds());
    EXPECT_TRUE(Access::TimeForInterAds() == DateTime::MinValue());
    EXPECT_TRUE(AdsWorld::TakeLog().empty()) << "nothing logged";

    // Any other value spaces them as usual.
    PreferenceStore::SetInt("InterInterval", 2);
    // The stamp is still at its minimum, as the calls above never moved it, so this check passes
    // and sets it; the next one, at the same instant, is refused.
    EXPECT_TRUE(world.manager->isDealayCompleteForInterAds());
    EXPECT_FALSE(world.manager->isDealayCompleteForInterAds());
}

}  // namespace
