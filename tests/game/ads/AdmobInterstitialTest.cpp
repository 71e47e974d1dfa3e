/*
 * Drives the interstitial path of Ads_Manager against a simulated second network, stepping the
 * world by hand so that loads, shows and closes finish at known points. The fixture opens the
 * conditions a load needs; tests then close one, script a fill or show result, or act on the ad
 * screen. Results are read from three places: the log, the static iAdStatus and the network's list
 * of received calls. TakeLog also empties the log, so where it is called decides which lines the
 * next comparison sees. A completion arrives during a later step, which is why tests step before
 * checking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Ads_Scripts/Ads_Manager.h"
#include "game/ads/AdsWorld.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/sim/AdScreen.h"

using namespace engine;
using testing_support::AdsWorld;
using Access = Ads_ManagerTestAccess;

namespace {

// Counts by comparing whole strings, so only load calls for this one ad unit add to the total; any
// other entry in the call list is passed over.
int SecondNetworkLoads(AdsWorld& world) {
    const auto& calls = world.second().calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), "LoadInterstitialAd second-interstitial"));
}

class AdmobInterstitialTest : public ::testing::Test {
protected:
    // Opens all four conditions: online, the remote switch, the memory gate and the initialised
    // network. A test that wants a load refused has to close one of them itself. The world member
    // is built before this body runs, so its manager and remote settings can be used here.
    AdmobInterstitialTest() {
        AdsWorld::Online(true);
        world.remote->AdInter = true;
        Ads_Manager::adsStatus = AdType::Ads;
        Access::isAdmobInitialized(*world.manager) = true;
    }
    // Requests an interstitial and waits for its completion, handled on the main thread.
    void LoadOne() {
        world.manager->LoadAdmobInterstitial();
        // Relies on the load call having set Loading before it returned, otherwise the wait would
        // end at once. Any other status ends it, so a load without inventory gets through here as
        // well.
        ASSERT_TRUE(world.StepUntil([] { return Ads_Manager::iAdStatus != AdLoadingStatus::Loading; }, 10));
    }

    AdsWorld world;
};

// ---- what keeps it from loading or showing ---------------------------------------------------

struct GateCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    bool initialized;
    AdType memoryGate;
    bool adInter;
    bool online;
    // Lines expected from the show call alone; the load call is expected to log nothing in any of
    // the cases.
    std::vector<std::string> showLog;
};

class AdmobInterstitialGateTest : public AdmobInterstitialTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(AdmobInterstitialGateTest, NeitherLoadsNorShows) {
    const GateCase& c = GetParam();
    // Overwrites the four values the fixture set, so the row alone decides which condition is
    // closed.
    Access::isAdmobInitialized(*world.manager) = c.initialized;
    Ads_Manager::adsStatus = c.memoryGate;
    world.remote->AdInter = c.adInter;
    AdsWorld::Online(c.online);

    world.manager->ShowAdmobInterstitial();
    // Taking the log here leaves it empty, so the check after the load call sees only what that
    // call wrote.
    EXPECT_EQ(AdsWorld::TakeLog(), c.showLog);
    world.manager->LoadAdmobInterstitial();
    EXPECT_TRUE(AdsWorld::TakeLog().empty());
    // Gives a request that was wrongly queued the time to reach the network before the call list
    // is checked.
    world.Step(5);
    EXPECT_TRUE(world.second().calls().empty());
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NotLoaded);
}

// Each row closes one condition and leaves the other three open, so a failing row points at its
// own gate. Being offline is the one refusal that a show call logs; the other three are silent.
INSTANTIATE_TEST_SUITE_P(Cases, AdmobInterstitialGateTest,
                         ::testing::Values(GateCase{"NetworkNotInitialised", false, AdType::Ads, true, true, {}},
                                           GateCase{"MemoryGateClosed", true, AdType::NoAds, true, true, {}},
                                           GateCase{"InterstitialsSwitchedOff", true, AdType::Ads, false, true, {}},
                                           GateCase{"Offline", true, AdType::Ads, true, false, {"QZ >> Admob:iad:ShowCall:Offline"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- loading ----------------------------------------------------------------------------------

TEST_F(AdmobInterstitialTest, AShowRequestWhileALoadRunsStartsNoSecondLoad) {
    // No step is made in this test, so the completion is not handled and the status is still
    // Loading when the show request comes. The show then reports no inventory, and the count of 1
    // is the request made here.
    world.manager->LoadAdmobInterstitial();
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loading);
    AdsWorld::TakeLog();
    world.manager->ShowAdmobInterstitial();
    EXPECT_EQ(AdsWorld::TakeLog(), (std::vector<std::string>{"QZ >> Admob:iad:ShowCall", "QZ >> Admob:Interstitial Ad No Inventory."}));
    EXPECT_EQ(SecondNetworkLoads(world), 1);
}

TEST_F(AdmobInterstitialTest, ALoadEndsLoadedOrWithoutInventoryAndAFailureIsNotRetried) {
    struct Case {
        AdFill fill;
        AdLoadingStatus status;
        std::string line;
        // Whether the manager still has an ad object afterwards; IsInterstitialAdReady has to give
        // the same answer.
        bool held;
    };
    const Case cases[] = {
        {AdFill::fill, AdLoadingStatus::Loaded, "QZ >> Admob:Interstitial Ad loaded.", true},
        {AdFill::nofill, AdLoadingStatus::NoInventory, "QZ >> Admob:Interstitial Ad failed to load with error: no fill", false},
        {AdFill::error, AdLoadingStatus::NoInventory, "QZ >> Admob:Interstitial Ad failed to load with error: simulated load error", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new world per case starts the call list and log afresh. The constructor prepared the
        // fixture's own world, so the gate, the initialised flag and the remote switch are set
        // again for this one.
        AdsWorld fresh;
        Ads_Manager::adsStatus = AdType::Ads;
        Access::isAdmobInitialized(*fresh.manager) = true;
        fresh.remote->AdInter = true;
        // Has to be set before the load call, since it decides how that request ends.
        ServiceSettings::Current().secondNetwork.interstitial.fill = {c.fill};
        fresh.manager->LoadAdmobInterstitial();
        ASSERT_TRUE(fresh.StepUntil([] { return Ads_Manager::iAdStatus != AdLoadingStatus::Loading; }, 10));
        EXPECT_EQ(Ads_Manager::iAdStatus, c.status);
        EXPECT_EQ(AdsWorld::TakeLog(), (std::vector<std::string>{"QZ >> Admob: inter ad :LoadRequest", c.line}));
        EXPECT_EQ(Access::interstitialAd(*fresh.manager) != nullptr, c.held);
        EXPECT_EQ(fresh.manager->IsInterstitialAdReady(), c.held);
        // Two minutes of stepping would let a delayed retry show up as a second load. The count
        // stays at 1 for the two failures and for the filled ad, which is not replaced until it
        // has been shown.
        fresh.StepSeconds(120);
        EXPECT_EQ(SecondNetworkLoads(fresh), 1);
    }
}

// ---- showing and closing ----------------------------------------------------------------------

class AdmobInterstitialCloseTest : public AdmobInterstitialTest, public ::testing::WithParamInterface<bool> {};

// With the switch on nothing is discarded; with it off the slot-1 app-open ad is.
TEST_P(AdmobInterstitialCloseTest, ShowsThenClosesWithoutTouchingGameTimeAndReloads) {
    const bool keepAppOpen = GetParam();
    world.remote->AdmobAdInterClose = keepAppOpen;
    LoadOne();
    // Kept so that the ad held after the reload can be told apart from the one shown here.
    const auto shown = Access::interstitialAd(*world.manager);
    Time::SetTimeScale(0);
    AdsWorld::TakeLog();

    world.manager->ShowAdmobInterstitial();
    // Checked before any step, so the show call itself must set the flag, not the later opening
    // event.
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    world.Step(3);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NotLoaded) << "opened";
    // Cleared by hand so that the check at the end proves it was set a second time, after the ad
    // had opened.
    Ads_Manager::OppenApp_Not_Shown = false;
    ASSERT_TRUE(AdScreen::Current().Close());
    // The status was already NotLoaded once the ad opened, so Loaded can only mean that the reload
    // started by closing has finished.
    ASSERT_TRUE(world.StepUntil([] { return Ads_Manager::iAdStatus == AdLoadingStatus::Loaded; }, 10));

    // The order matters as much as the lines: the app-open decision comes before the closed line,
    // and the old interstitial is destroyed only after the new request has been logged.
    EXPECT_EQ(AdsWorld::TakeLog(),
              (std::vector<std::string>{"QZ >> Admob:iad:ShowCall", "QZ >> Admob:iad:WillDisplay", "QZ >> Admob:Interstitial Ad open.",
                                        "QZ >> Admob:Interstitial Ad recorded an impression.",
                                        "Interstitial ad received a paid event. (currency: USD, value: 3000",
                                        keepAppOpen ? "QZ >> Admob:Interstitial Ad closed and AppOpen Ad kept."
                                                    : "QZ >> Admob:Interstitial Ad closed and AppOpen Ad Destroyed.",
                                        "QZ >> Admob: Interstitial Ad closed.", "QZ >> Admob: inter ad :LoadRequest",
                                        "QZ >> Admob:Interstitial Ad Destroyed.", "QZ >> Admob:Interstitial Ad loaded."}));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "game time stopped before the ad stays stopped";
    EXPECT_NE(Access::interstitialAd(*world.manager), shown);
    // One load from LoadOne and one from the close.
    EXPECT_EQ(SecondNetworkLoads(world), 2);
}

// Bool() yields false and then true, which gives the tests named Off and On.
INSTANTIATE_TEST_SUITE_P(AdmobAdInterClose, AdmobInterstitialCloseTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

TEST_F(AdmobInterstitialTest, AClickSetsTheSkipAndAFailedShowChangesNothing) {
    LoadOne();
    world.manager->ShowAdmobInterstitial();
    world.Step(3);
    // The show call has already set the flag, so it is cleared here to make the click the cause of
    // the next true.
    Ads_Manager::OppenApp_Not_Shown = false;
    ASSERT_TRUE(AdScreen::Current().Click());
    world.Step(3);
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_TRUE(Log::Contains("QZ >> Admob:Interstitial Ad recorded a click."));
    ASSERT_TRUE(AdScreen::Current().Close());
    ASSERT_TRUE(world.StepUntil([] { return Ads_Manager::iAdStatus == AdLoadingStatus::Loaded; }, 10));

    // Changed only after the first ad has been shown and replaced, so the failure hits the second
    // show alone.
    ServiceSettings::Current().secondNetwork.interstitial.show = {AdShow::fail};
    const auto held = Access::interstitialAd(*world.manager);
    AdsWorld::TakeLog();
    world.manager->ShowAdmobInterstitial();
    world.Step(3);
    EXPECT_EQ(AdsWorld::TakeLog(), (std::vector<std::string>{"QZ >> Admob:iad:ShowCall", "QZ >> Admob:iad:WillDisplay",
                                                            "QZ >> Admob:Interstitial Ad failed to show with error: simulated display error"}));
    // A failed show keeps the same ad, still Loaded, and asks for no other: the two loads are
    // LoadOne's and the one after the close.
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loaded);
    EXPECT_EQ(Access::interstitialAd(*world.manager), held);
    EXPECT_EQ(SecondNetworkLoads(world), 2);
}

// ---- threads ----------------------------------------------------------------------------------

// Notes the thread of every log line written.
class ThreadNotes : public LogSink {
public:
    // Write runs on the thread that logs, so the id taken here is that of the code handling the
    // event.
    void Write(const LogEntry& entry) override { lines.emplace_back(entry.text, std::this_thread::get_id()); }
    std::vector<std::pair<std::string, std::thread::id>> lines;
};

TEST_F(AdmobInterstitialTest, EveryCompletionAndEventIsHandledOnTheMainThread) {
    ThreadNotes notes;
    // The sink is registered by address and lives on this stack frame, so it is removed again
    // before the notes are read and go out of scope.
    Log::AddSink(&notes);
    LoadOne();
    world.manager->ShowAdmobInterstitial();
    world.Step(3);
    ASSERT_TRUE(AdScreen::Current().Click());
    world.Step(3);
    ASSERT_TRUE(AdScreen::Current().Close());
    world.Step(3);
    Log::RemoveSink(&notes);

    const std::thread::id network = world.second().threadId();
    // A default id stands for no thread. Together with the next check this shows that the network
    // really works on another thread; without that, the main-thread comparison below would prove
    // nothing.
    ASSERT_NE(network, std::thread::id());
    ASSERT_NE(network, std::this_thread::get_id());
    std::vector<std::string> handled;
    for (const auto& [text, thread] : notes.lines) {
        EXPECT_EQ(thread, std::this_thread::get_id()) << text;
        handled.push_back(text);
    }
    // The loop above would also pass on an empty list, so each expected event has to be found
    // among the noted lines.
    for (const char* line : {"QZ >> Admob:Interstitial Ad loaded.", "QZ >> Admob:Interstitial Ad open.",
                             "QZ >> Admob:Interstitial Ad recorded an impression.", "QZ >> Admob:Interstitial Ad recorded a click.",
                             "Interstitial ad received a paid event. (currency: USD, value: 3000", "QZ >> Admob: Interstitial Ad closed."})
        EXPECT_NE(std::find(handled.begin(), handled.end(), line), handled.end()) << line;
}

}  // namespace
