/*
 * Checks how Ads_Manager and the PreemptANRs watchdog start up, survive scene changes and act over
 * time, in a simulated engine that moves only when stepped. The fixtures register scenes as
 * builder functions, so loading a scene again makes new objects, and the tests look at which of
 * them remain. Much of the manager's state is static and shared by its copies; building a new
 * TestWorld puts it back to its starting values. Settings such as memory size and Android failures
 * are therefore made after the world is built and before the component that reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads_Scripts/Ads_Manager.h"
#include "Ads_Scripts/PreemptANRs.h"
#include "platform/app/Screen.h"
#include "platform/app/SystemInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/SimAndroidBridge.h"
#include "game/ads/AdsWorld.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Compared as whole log lines, so a change of wording in the manager has to be made here too.
const char* const kShowing = "QZ >> System Memory is greater than 1024, Showing Ads";
const char* const kNotShowing = "QZ >> System Memory is less than or equal to 1024, Not Showing Ads";

// Two scenes that each bring an ad manager on a root of its own, with its no-ad notice.
class AdsManagerTest : public ::testing::Test {
protected:
    AdsManagerTest() {
        for (const char* scene : {"Consent", "MainMenu"}) {
            // Runs on each load of the scene, not here, so made grows by one manager per load. The
            // notice hangs under the manager's root and so goes wherever that root goes, including
            // the persistent scene.
            w.AddScene(scene, [this] {
                auto root = GameObject::Create("AdsManager");
                auto notice = GameObject::Create("NoAdLoaded");
                notice->SetActive(false);
                notice->transform()->SetParent(root->transform(), false);
                auto m = root->AddComponent<Ads_Manager>();
                m->NoAdLoaded = notice;
                made.push_back(Ref<Ads_Manager>(m));
                return std::vector<Ref<GameObject>>{root};
            });
        }
    }
    // Steps one frame so that the load takes effect, then returns the newest manager, which may
    // already have destroyed itself as a surplus copy. The name must be one of the two scenes
    // registered above, because other scenes add nothing to made.
    Ads_Manager& Load(const std::string& scene) {
        w.engine.LoadScene(scene);
        w.Step();
        return *made.back();
    }

    TestWorld w;
    // In order of creation; it still gives access to a manager after that manager is destroyed,
    // which the copy test depends on.
    std::vector<Ref<Ads_Manager>> made;
};

// 1024 and 1025 stand on either side of the limit: exactly 1024 keeps ads off and one megabyte
// more turns them on.
TEST_F(AdsManagerTest, TheMemoryGateOpensAbove1024Megabytes) {
    struct Case {
        int megabytes;
        AdType status;
        const char* line;
    };
    for (const Case& c :
         {Case{1024, AdType::NoAds, kNotShowing}, Case{1025, AdType::Ads, kShowing}, Case{512, AdType::NoAds, kNotShowing}}) {
        TestWorld world;
        // Set before the manager is added, because the gate is decided while it is being made; no
        // step comes before the checks.
        SystemInfo::SetSystemMemorySize(c.megabytes);
        world.Add<Ads_Manager>(world.Make("AdsManager"));
        EXPECT_EQ(Ads_Manager::adsStatus, c.status) << c.megabytes;
        EXPECT_EQ(Log::Count(LogLevel::Info, c.line), 1) << c.megabytes;
        // The gate's line is the only one a new manager writes.
        EXPECT_EQ(Log::Entries().size(), 1u);
    }
}

TEST_F(AdsManagerTest, TheFirstManagerLivesOnAndACopyALaterSceneBringsRemovesItself) {
    SystemInfo::SetSystemMemorySize(2048);
    Ads_Manager& first = Load("Consent");
    EXPECT_EQ(Ads_Manager::instance, Ref<Ads_Manager>(&first));
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    // Being in the persistent scene is what lets the first manager outlast the next scene load.
    EXPECT_EQ(first.gameObject()->scene(), &w.engine.PersistentScene());

    SystemInfo::SetSystemMemorySize(1000);  // each copy writes the gate again
    Ads_Manager::smallBannerStatus = AdLoadingStatus::Loaded;
    Ads_Manager& copy = Load("MainMenu");
    EXPECT_TRUE(copy.IsDestroyed()) << "gone by the end of its first frame";
    // The copy is removed before its first run, so work done at that point, such as clearing the
    // skip flag, does not happen for it.
    EXPECT_FALSE(copy.HasStarted());
    EXPECT_EQ(Ads_Manager::instance, Ref<Ads_Manager>(&first));
    EXPECT_TRUE(first.gameObject()->activeInHierarchy());
    // The copy wrote NoAds for its 1000 megabytes over the Ads that the first manager had set for
    // 2048, although it did not stay. Hence one line of each kind in the log.
    EXPECT_EQ(Ads_Manager::adsStatus, AdType::NoAds);
    EXPECT_EQ(Log::Count(LogLevel::Info, kShowing), 1);
    EXPECT_EQ(Log::Count(LogLevel::Info, kNotShowing), 1);

    // A copy in the scene with the first one goes too; a destroyed instance counts as none.
    w.engine.Destroy(first.gameObject());
    w.Step();
    Ads_Manager& next = Load("MainMenu");
    EXPECT_EQ(Ads_Manager::instance, Ref<Ads_Manager>(&next));
}

TEST_F(AdsManagerTest, ItsFirstRunClearsTheSkipFlagAndAFreshRunStartsAfresh) {
    // The fixture has only registered scenes so far, so these are the values before any manager
    // exists.
    EXPECT_EQ(Ads_Manager::adsStatus, AdType::NoAds) << "until the first manager is made";
    EXPECT_TRUE(Ads_Manager::firstOpen && Ads_Manager::firstOpen2 && Ads_Manager::firstOpen3);
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NotLoaded);
    EXPECT_FALSE(Ads_Manager::isSmallBannerLoaded);
    // Both flags are moved off their usual values, so that the later checks show a real change and
    // not a value that was there all along.
    Ads_Manager::OppenApp_Not_Shown = true;
    Ads_Manager::firstOpen = false;
    w.Add<Ads_Manager>(w.Make("AdsManager"));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown) << "cleared when it first runs, not when it is made";
    w.Step();
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
    {
        // The outer world still has its manager, yet building another world unsets instance and
        // turns firstOpen back to true.
        TestWorld next;
        EXPECT_FALSE(Ads_Manager::instance.isSet());
        EXPECT_TRUE(Ads_Manager::firstOpen);
        EXPECT_EQ(Ads_Manager::adsStatus, AdType::NoAds);
    }
}

// Two calls 0.5 s apart keep the notice up until 1 s after the second; game time counts.
TEST_F(AdsManagerTest, TheNoAdNoticeShowsForOneSecondFromTheLastCall) {
    Ads_Manager& m = Load("Consent");
    GameObject& notice = *m.NoAdLoaded;
    Ads_ManagerTestAccess::EnableNoAdLoaded(m);
    EXPECT_TRUE(notice.activeSelf());
    const double first = w.engine.time();
    w.StepSeconds(0.5);
    Ads_ManagerTestAccess::EnableNoAdLoaded(m);
    const double second = w.engine.time();
    ASSERT_TRUE(w.StepUntil([&] { return !notice.activeSelf(); }, 200));
    // With the first call at 0 s and the second at 0.5 s, the notice has to go at 1.5 s. The
    // tolerance is 0.025 s, so a hide left over from the first call, due at 1.0 s, would be half a
    // second early and fail.
    EXPECT_NEAR(w.engine.time() - second, 1.0, 1.5 / 60) << "not 1 s after the first call, at " << first;
    // Looked up by name, so the string has to match the manager's method exactly. No second hide
    // may be left waiting, as it could cut short a notice shown later.
    EXPECT_FALSE(m.IsInvoking("DisanleNoAd"));

    Ads_ManagerTestAccess::EnableNoAdLoaded(m);
    // Three stepped seconds are well past the one-second wait, so a timer on real time would have
    // hidden the notice.
    w.engine.SetTimeScale(0);
    w.StepSeconds(3);
    EXPECT_TRUE(notice.activeSelf()) << "while game time stands still";
    w.engine.SetTimeScale(1);
    // Slightly more than the whole wait, because none of it ran down while the scale was 0.
    w.StepSeconds(1.1);
    EXPECT_FALSE(notice.activeSelf());
}

// The watchdog: "create" then "start" on the Android side when it first runs, and its object
// lives on whatever the Android side answers.
class WatchdogTest : public ::testing::Test {
protected:
    WatchdogTest() {
        w.AddScene("Consent", [] {
            auto root = GameObject::Create("Watchdog");
            root->AddComponent<PreemptANRs>();
            return std::vector<Ref<GameObject>>{root};
        });
        // Empty on purpose: after it is loaded, only objects moved to the persistent scene are
        // left from Consent.
        w.AddScene("MainMenu", [] { return std::vector<Ref<GameObject>>{}; });
    }
    // Visits Consent twice with the empty scene after each visit, so two watchdogs are made and
    // both have to live through a scene change. The steps let a new one reach its first run before
    // the next load.
    void LoadTwice() {
        for (const char* scene : {"Consent", "MainMenu", "Consent", "MainMenu"}) {
            w.engine.LoadScene(scene);
            w.Step(2);
        }
    }
    // Looks only at root objects of the persistent scene; the comparison adds 1 for a root with
    // the component and 0 for one without.
    int Survivors() {
        int n = 0;
        for (const auto& root : w.engine.PersistentScene().Roots()) n += root->GetComponent<PreemptANRs>() != nullptr;
        return n;
    }

    TestWorld w;
    // Declared after w, so the reference is taken once the world has been built.
    SimAndroidBridge& android = SimAndroidBridge::Current();
    ServiceSettings& settings = ServiceSettings::Current();
};

TEST_F(WatchdogTest, EachCopyMakesItselfPersistentAndCreatesAndStartsTheWatchdog) {
    LoadTwice();
    // Unlike Ads_Manager, a second watchdog does not remove itself, so two loads leave two objects
    // and four Android calls.
    EXPECT_EQ(Survivors(), 2);
    EXPECT_EQ(android.staticCalls(), (std::vector<std::string>{"ANRSupervisor.create", "ANRSupervisor.start",
                                                               "ANRSupervisor.create", "ANRSupervisor.start"}));
    EXPECT_EQ(Trace::Texts("android"), (std::vector<std::string>{"ANRSupervisor.create()", "ANRSupervisor.start()",
                                                                 "ANRSupervisor.create()", "ANRSupervisor.start()"}));
    // Handles to Android objects must all be given back once the calls are done.
    EXPECT_EQ(android.liveHandles(), 0u);
    PreemptANRs* watchdog = w.engine.PersistentScene().Roots().front()->GetComponent<PreemptANRs>();
    watchdog->OnTestButtonClicked();
    const auto& calls = android.staticCalls();
    // Only the last two entries are compared, since the list still holds the four from the loads.
    // The test button starts the watchdog again before it asks for the test ANR.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"ANRSupervisor.start", "ANRSupervisor.generateANROnMainThreadTEST"}));
}

TEST_F(WatchdogTest, AnAndroidErrorIsLoggedOnceAndTheObjectStillLivesOn) {
    struct Case {
        const char* name;
        bool available;
        const char* failStep;
        // Calls that got through before the failure. A failing class lookup leaves none, while a
        // failing start leaves the create that came before it.
        std::vector<std::string> calls;
        const char* error;
    };
    for (const Case& c :
         {Case{"off the phone", false, "", {}, "The ANR watchdog could not be reached: Android bridge not available"},
          Case{"no such class", true, "ANRSupervisor", {}, "The ANR watchdog could not be reached: no class"},
          Case{"start fails", true, "start", {"ANRSupervisor.create"}, "The ANR watchdog could not be reached: no class"}}) {
        SCOPED_TRACE(c.name);
        // Gives each case an empty log and call list, so the totals below belong to that case
        // alone.
        TestWorld world;
        world.AddScene("Consent", [] {
            auto root = GameObject::Create("Watchdog");
            root->AddComponent<PreemptANRs>();
            return std::vector<Ref<GameObject>>{root};
        });
        // Set before the scene is loaded, because the watchdog calls Android on its first run,
        // within the steps that follow.
        ServiceSettings::Current().android.available = c.available;
        ServiceSettings::Current().android.failStep = c.failStep;
        ServiceSettings::Current().android.failMessage = "no class";
        world.engine.LoadScene("Consent");
        world.Step(3);
        // The root is in the persistent scene in all three cases, so a failed call does not keep
        // the object from being made persistent.
        ASSERT_EQ(world.engine.PersistentScene().Roots().size(), 1u);
        EXPECT_EQ(SimAndroidBridge::Current().staticCalls(), c.calls);
        EXPECT_EQ(Log::Count(LogLevel::Error, c.error), 1);
        EXPECT_EQ(Log::Entries().size(), 1u);
        // Also holds when start fails after create succeeded, so the error path gives back what it
        // had taken.
        EXPECT_EQ(SimAndroidBridge::Current().liveHandles(), 0u);
    }
}

}  // namespace
