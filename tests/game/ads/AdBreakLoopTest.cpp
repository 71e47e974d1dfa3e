/*
 * Runs an AdBreakLoop through simulated quarter-second frames and checks its countdown, the break
 * it opens and what closing that break does. BreakWorld builds the timer and its canvas beside the
 * ad manager and the remote component; a test adjusts those, calls Create to enable the timer,
 * then steps the engine and reads texts, panels, log lines and analytics events. The interval is
 * taken when the timer is enabled, so the one under test must be in place before Create. Ad
 * requests are seen only as log lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "Ads_Scripts/AdBreakLoop.h"
#include "game/ads/AdsWorld.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/sim/SimAnalyticsClient.h"
#include "platform/ui/Text.h"

using namespace engine;
using testing_support::AdsWorld;
using Lines = std::vector<std::string>;

namespace {

// A frame is a quarter of a second, so the counts come out exact.
constexpr double kStep = 0.25;
constexpr const char* kRequest = "Inters AppLovin Show Call";
constexpr const char* kTimeStopWarning = "Invoke: AdBreakLoop has no method 'timestop' to call";

// An ad-break timer with its overlay, its two texts and `panels` break panels, beside the ad
// manager (its static instance) and the remote component (the one that started last).
class BreakWorld {
public:
    // The defaults give the fixture tests three panels and a 2 s count: frame 8 leaves exactly 0,
    // frame 9 goes to -0.25 and frame 10 opens the break.
    explicit BreakWorld(int panels = 3, float interval = 2) {
        w.engine.SetStep(kStep);
        AdsWorld::Online(true);
        Ads_Manager::instance = Ref<Ads_Manager>(w.manager);
        RemoteConfigurationSettingTestAccess::SetInstance(w.remote);
        w.remote->AdInter = true;
        w.remote->IsOtherAds = true;
        w.remote->GamePlayAdTime = interval;

        GameObject* canvas = w.Make("BreakCanvas");
        overlay = w.Make("AdBreak", canvas, false);
        overlayText = w.Add<Text>(w.Make("BreakTime", overlay));
        timeText = w.Add<Text>(w.Make("AdTime", canvas));
        for (int i = 0; i < panels; ++i) breakPanels.push_back(w.Make("BreakPanel" + std::to_string(i), canvas, false));
        // Made inactive, so that adding the component does not yet start it: the panels, overlay
        // and texts are wired first, and Create then activates a complete object.
        holder = w.Make("AdBreakLoop", nullptr, false);
        loop = w.Add<AdBreakLoop>(holder);
        for (GameObject* p : breakPanels) loop->breakPanels.push_back(Ref<GameObject>(p));
        loop->adbreak = Ref<GameObject>(overlay);
        loop->breaktime = Ref<Text>(overlayText);
        loop->time = Ref<Text>(timeText);
    }

    // Creates and enables the timer, as loading its scene would.
    AdBreakLoop* Create() {
        holder->SetActive(true);
        return loop;
    }
    // The break panels showing, by index.
    std::vector<int> OpenPanels() const {
        std::vector<int> open;
        for (size_t i = 0; i < breakPanels.size(); ++i)
            if (breakPanels[i]->activeSelf()) open.push_back(static_cast<int>(i));
        return open;
    }
    static Lines Events() {
        Lines names;
        for (const auto& e : SimAnalyticsClient::Current().events()) names.push_back(e.name);
        return names;
    }
    // Counts whichever path asked: the delayed request after an opening and the one made by
    // CloseBreak write the same text. Take a difference or clear the log to tell them apart.
    static int Requests() { return Log::Count(LogLevel::Info, kRequest); }
    // Steps until a break opens; the frames it took.
    int StepToBreak() {
        // Call it with no break open, since a stop already set would end it after one frame. The
        // limit of 1000 frames is 250 s of game time; the -1 after that fails the callers' checks.
        for (int frames = 1; frames <= 1000; ++frames) {
            w.Step();
            if (loop->stop) return frames;
        }
        return -1;
    }

    AdsWorld w;
    GameObject* overlay = nullptr;
    Text* overlayText = nullptr;
    Text* timeText = nullptr;
    std::vector<GameObject*> breakPanels;
    GameObject* holder = nullptr;
    AdBreakLoop* loop = nullptr;
};

class AdBreakLoopTest : public ::testing::Test, protected BreakWorld {};

TEST(AdBreakIntervalTest, TheRemoteIntervalWhenTheRemoteComponentLivesAndItIsAboveZeroElse50Seconds) {
    enum class Remote { Live, SceneEnded, NeverStarted };
    struct Case {
        const char* name;
        Remote remote;
        float remoteInterval;
        const char* firstText;
    };
    const Case cases[] = {
        {"30 s", Remote::Live, 30, "Ad in: 29"},
        {"zero", Remote::Live, 0, "Ad in: 49"},
        {"negative", Remote::Live, -8, "Ad in: 49"},
        {"not a number", Remote::Live, std::numeric_limits<float>::quiet_NaN(), "Ad in: 49"},
        {"no remote component", Remote::NeverStarted, 30, "Ad in: 49"},
        {"the remote component's scene has ended", Remote::SceneEnded, 30, "Ad in: 49"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakWorld b(3, c.remoteInterval);
        if (c.remote == Remote::SceneEnded) {
            b.w.engine.Destroy(b.w.remote->gameObject());
            b.w.Step();
        }
        // This has to follow BreakWorld's constructor, which sets the instance, and precede
        // Create, which makes the timer look for it.
        if (c.remote == Remote::NeverStarted) RemoteConfigurationSettingTestAccess::SetInstance(nullptr);
        b.Create();
        b.w.Step();
        EXPECT_EQ(b.timeText->text(), c.firstText);
        EXPECT_FALSE(b.overlay->activeSelf());
    }
}

// Quarters and eighths are exact in binary, so no rounding shifts a frame. With 6 s the count is
// exactly 0 at frame 24 and -0.25 at frame 25, and frame 26 opens the break. With 5.875 s it goes
// from 0.125 at frame 23 to -0.125 at frame 24, so the break comes at frame 25. The overlay needs
// less than 5 s left: 4.875 is enough, 5.0 is not.
TEST(AdBreakCountdownTest, TheCountdownTextAndTheOverlayOfTheLastFiveSecondsFrameByFrame) {
    struct Frame {
        int frame;
        const char* timeText;
        bool overlay;
        const char* overlayText;
        bool open;
    };
    struct Case {
        const char* name;
        float interval;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"a count that reaches zero exactly opens the break two frames later",
         6,
         {{1, "Ad in: 5", false, "", false},
          {4, "Ad in: 5", false, "", false},  // 5 s left is not under 5
          {5, "Ad in: 4", true, "4", false},
          {8, "Ad in: 4", true, "4", false},
          {9, "Ad in: 3", true, "3", false},
          {21, "Ad in: 0", true, "0", false},
          {24, "Ad in: 0", true, "0", false},   // 0 left: counted once more
          {25, "Ad in: 0", true, "0", false},   // -0.25 left, read as 0: run out
          {26, "Ad in: 0", false, "0", true}}},  // the frame after: the break
        {"a count that passes zero opens the break the frame after",
         5.875f,
         {{1, "Ad in: 5", false, "", false},
          {4, "Ad in: 4", true, "4", false},
          {23, "Ad in: 0", true, "0", false},
          {24, "Ad in: 0", true, "0", false},
          {25, "Ad in: 0", false, "0", true}}},
        {"an interval under 5 s shows the overlay from the first frame",
         3,
         {{1, "Ad in: 2", true, "2", false}, {12, "Ad in: 0", true, "0", false}, {14, "Ad in: 0", false, "0", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakWorld b(3, c.interval);
        b.Create();
        int done = 0;
        for (const Frame& f : c.frames) {
            SCOPED_TRACE("frame " + std::to_string(f.frame));
            b.w.Step(f.frame - done);
            done = f.frame;
            EXPECT_EQ(b.timeText->text(), f.timeText);
            EXPECT_EQ(b.overlay->activeSelf(), f.overlay);
            // Read even while the overlay is hidden: the text is empty until the overlay first
            // shows and keeps its last "0" once the break opens.
            EXPECT_EQ(b.overlayText->text(), f.overlayText);
            EXPECT_EQ(b.loop->stop, f.open);
            EXPECT_EQ(b.OpenPanels().size(), f.open ? 1u : 0u);
        }
    }
}

TEST_F(AdBreakLoopTest, ABreakOpensOneRandomPanelCountsItAndAsksForAnInterstitialAfterOneAndAHalfSeconds) {
    Create();
    ASSERT_EQ(StepToBreak(), 10);
    EXPECT_EQ(OpenPanels(), std::vector<int>{loop->currentpanel});
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(PreferenceStore::GetInt("AdBreaktime"), 1);
    EXPECT_EQ(Events(), Lines{"GamePlay_AD1"});
    EXPECT_EQ(SimAnalyticsClient::Current().events()[0].parameters.size(), 0u);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "game time goes on during a break";

    // Nothing of the break names a method "timestop": the engine says so when it falls due.
    EXPECT_EQ(Log::Count(LogLevel::Warning, kTimeStopWarning), 0);
    w.Step();
    EXPECT_EQ(Log::Count(LogLevel::Warning, kTimeStopWarning), 1);

    // With the step above this makes five frames, or 1.25 s; the sixth reaches 1.5 s and the
    // request goes out.
    w.Step(4);
    EXPECT_EQ(Requests(), 0);
    w.Step();
    EXPECT_EQ(Requests(), 1) << "1.5 s after the break opened";

    // An open break stays as it is.
    w.Step(40);
    EXPECT_EQ(OpenPanels().size(), 1u);
    EXPECT_EQ(timeText->text(), "Ad in: 0");
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(Events().size(), 1u);
}

// AdCross closes a break without a request of its own and starts the count again, so one timer can
// open twelve breaks in a row. With three panels, indexes 0 to 2 must all turn up among the
// twelve.
TEST(AdBreakPanelsTest, ThePanelIsDrawnFromTheEnginesRandomNumbersAndASinglePanelIsAlwaysTheOne) {
    for (int panels : {1, 3}) {
        SCOPED_TRACE(std::to_string(panels) + " panels");
        BreakWorld b(panels);
        b.Create();
        std::vector<int> opened;
        for (int i = 0; i < 12; ++i) {
            ASSERT_GT(b.StepToBreak(), 0);
            ASSERT_EQ(b.OpenPanels(), std::vector<int>{b.loop->currentpanel});
            opened.push_back(b.loop->currentpanel);
            b.loop->AdCross();
        }
        for (int p = 0; p < panels; ++p)
            EXPECT_NE(std::find(opened.begin(), opened.end(), p), opened.end()) << "panel " << p << " never opened";
    }
}

TEST(AdBreakCloseTest, BothClosesSetGameTimeRunningAndStartTheCountAgainOnlyCloseBreakAsksAndReports) {
    struct Case {
        const char* name;
        void (AdBreakLoop::*close)();
        bool otherAds;
        int requestsAtClose;
        Lines events;
    };
    const Case cases[] = {
        {"CloseBreak", &AdBreakLoop::CloseBreak, true, 1, {"GamePlay_AD1", "GamePlay InApp Cross"}},
        {"CloseBreak, other ads off", &AdBreakLoop::CloseBreak, false, 0, {"GamePlay_AD1", "GamePlay InApp Cross"}},
        {"AdCross", &AdBreakLoop::AdCross, true, 0, {"GamePlay_AD1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakWorld b(3, 2);
        b.w.remote->IsOtherAds = c.otherAds;
        b.Create();
        ASSERT_GT(b.StepToBreak(), 0);
        // Ten frames, or 2.5 s, let the delayed request go out first, so that the difference taken
        // after the close counts the close's own request alone.
        b.w.Step(10);
        const int requests = BreakWorld::Requests();
        EXPECT_EQ(requests, c.otherAds ? 1 : 0) << "the request 1.5 s after the opening";

        // A fetch after the timer was enabled: the count starts again from the interval it took.
        b.w.remote->GamePlayAdTime = 30;
        // The scale is 1 during a break anyway, so without this the check after the close would
        // pass even if the close left it alone.
        Time::SetTimeScale(0);
        (b.loop->*c.close)();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(BreakWorld::Requests() - requests, c.requestsAtClose);
        EXPECT_EQ(BreakWorld::Events(), c.events);
        EXPECT_TRUE(b.OpenPanels().empty());
        EXPECT_FALSE(b.overlay->activeSelf());
        EXPECT_FALSE(b.loop->OnceActive);
        EXPECT_FALSE(b.loop->stop);
        // The first frame of the new count leaves 1.75 s of the old 2 s interval, hence "Ad in: 1"
        // and an overlay already showing; a count from 30 would read "Ad in: 29".
        b.w.Step();
        EXPECT_EQ(b.timeText->text(), "Ad in: 1");
        EXPECT_TRUE(b.overlay->activeSelf());
    }
}

TEST_F(AdBreakLoopTest, ACloseBeforeTheRequestLeavesTheRequestPendingIntoTheNextCount) {
    Create();
    ASSERT_GT(StepToBreak(), 0);
    w.Step(2);
    loop->CloseBreak();
    EXPECT_EQ(Requests(), 1) << "the close's own";
    // Two frames passed before the close, so these four complete the six that make 1.5 s. The new
    // 2 s count needs ten frames to open a break, so the timer is still counting when the old
    // request goes out.
    w.Step(4);
    EXPECT_EQ(Requests(), 2) << "the one due 1.5 s after the opening, during the next count";
    EXPECT_FALSE(loop->stop);
}

TEST(AdBreakCrossTest, TheRequestNeedsTheAdManagerALiveRemoteComponentAndItsOtherAdsSwitch) {
    struct Case {
        const char* name;
        void (*situation)(BreakWorld&);
        int requests;
    };
    const Case cases[] = {
        {"all there", [](BreakWorld&) {}, 1},
        {"no ad manager instance", [](BreakWorld&) { Ads_Manager::instance.reset(); }, 0},
        {"no remote component", [](BreakWorld&) { RemoteConfigurationSettingTestAccess::SetInstance(nullptr); }, 0},
        {"the remote component's scene has ended",
         [](BreakWorld& b) {
             b.w.engine.Destroy(b.w.remote->gameObject());
             b.w.Step();
         },
         0},
        {"other ads off", [](BreakWorld& b) { b.w.remote->IsOtherAds = false; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakWorld b;
        b.Create();
        // Applied after Create, so Cross has to look at the manager and the remote component when
        // it runs, not when the timer was enabled.
        c.situation(b);
        Log::Clear();
        b.loop->Cross();
        EXPECT_EQ(BreakWorld::Requests(), c.requests);
    }
}

TEST_F(AdBreakLoopTest, TheBreakCountStartsAtZeroWithEachNewTimer) {
    Create();
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(StepToBreak(), 0);
        loop->CloseBreak();
    }
    EXPECT_EQ(Events(), (Lines{"GamePlay_AD1", "GamePlay InApp Cross", "GamePlay_AD2", "GamePlay InApp Cross"}));

    // The scene loaded again brings a timer of its own.
    w.engine.Destroy(holder);
    w.Step();
    GameObject* again = w.Make("AdBreakLoop", nullptr, false);
    AdBreakLoop* next = w.Add<AdBreakLoop>(again);
    next->breakPanels = {Ref<GameObject>(breakPanels[0])};
    next->adbreak = Ref<GameObject>(overlay);
    next->breaktime = Ref<Text>(overlayText);
    next->time = Ref<Text>(timeText);
    again->SetActive(true);
    // The default of -1 tells a stored zero from a missing key. Two breaks had raised the count to
    // 2, so without the reset the next event would be GamePlay_AD3.
    EXPECT_EQ(PreferenceStore::GetInt("AdBreaktime", -1), 0);
    EXPECT_EQ(AdBreakLoop::instance.get(), next);
    for (int frames = 0; frames < 100 && !next->stop; ++frames) w.Step();
    EXPECT_EQ(Events().back(), "GamePlay_AD1");
}

TEST_F(AdBreakLoopTest, EnablingAgainDuringABreakLeavesItOpen) {
    Create();
    ASSERT_GT(StepToBreak(), 0);
    holder->SetActive(false);
    holder->SetActive(true);
    // A fresh 2 s count would open another break at the tenth of these twenty frames; the single
    // event and the text still at zero show that enabling began none.
    w.Step(20);
    EXPECT_TRUE(loop->stop);
    EXPECT_EQ(OpenPanels().size(), 1u);
    EXPECT_EQ(timeText->text(), "Ad in: 0");
    EXPECT_EQ(Events().size(), 1u);
}

TEST(AdBreakNoPanelsTest, WithoutBreakPanelsItWarnsOnceAndOpensNoBreak) {
    BreakWorld b(0, 1);
    b.Create();
    // The 1 s count is used up after four frames; the rest of the 200, 50 s in all, leave time for
    // a repeated warning or a late break to appear.
    b.w.Step(200);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "AdBreakLoop on AdBreakLoop has no break panels: no ad break opens"), 1);
    EXPECT_FALSE(b.loop->stop);
    EXPECT_TRUE(BreakWorld::Events().empty());
    EXPECT_EQ(PreferenceStore::GetInt("AdBreaktime", -1), 0);
    EXPECT_EQ(BreakWorld::Requests(), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning, kTimeStopWarning), 0);
    for (const auto& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
    EXPECT_EQ(b.timeText->text(), "Ad in: 0") << "the count stands at zero";
}

}  // namespace
