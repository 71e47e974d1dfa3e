/*
 * Runs an ad timer in fixed quarter-second frames and checks when it counts, shows its notice and
 * asks the ad manager for an interstitial. In the normal cycle the count reaches zero, the check
 * panels are looked at, the notice appears a frame later, and after its wait the request goes out,
 * the notice hides and the count starts again. AdTimerWorld prepares this with a one-second
 * interval and keeps the timer's object inactive until Create. Whatever the timer reads at its
 * start, such as the interval, must therefore be set before Create.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Ads_Scripts/adCheck.h"
#include "game/ads/AdsWorld.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace engine;
using testing_support::AdsWorld;

namespace {

// A frame is a quarter of a second, so the counts come out exact.
constexpr double kStep = 0.25;
constexpr const char* kRequest = "Inters AppLovin Show Call";

// An ad timer beside the ad manager, the remote component as the one that started last, and a
// notice panel; the timer is made when a test has set its world up.
class AdTimerWorld {
public:
    // With an interval of 1 and frames of 0.25 s, the count runs out in the fourth frame; the
    // frame numbers in the tests rest on this.
    AdTimerWorld() {
        w.engine.SetStep(kStep);
        AdsWorld::Online(true);
        w.remote->AdInter = true;
        w.remote->GamePlayAdTime = 1;
        RemoteConfigurationSettingTestAccess::SetInstance(w.remote);
        // Hidden from the start, so that a notice seen active was shown by the timer.
        notice = w.Make("AdNotice", nullptr, false);
        holder = w.Make("AdTimer", nullptr, false);
        timer = w.Add<adCheck>(holder);
        timer->panel = Ref<GameObject>(notice);
        timer->work = true;
    }

    // Creates the timer, as loading its scene would.
    adCheck* Create() {
        // The timer takes its interval during this call, so its count can be read straight away
        // without running a frame.
        holder->SetActive(true);
        return timer;
    }
    // No test here clears the log, so within one test this number can only grow.
    static int Requests() { return Log::Count(LogLevel::Info, kRequest); }

    AdsWorld w;
    GameObject* notice = nullptr;
    GameObject* holder = nullptr;
    adCheck* timer = nullptr;
};

class AdCheckTest : public ::testing::Test, protected AdTimerWorld {};

// The remote interval serves both the start and Reset when the game is online and the value is
// finite and above zero. Otherwise the start takes 60 and Reset takes 50. There is no lower limit
// beyond zero: 0.1 is kept although it is shorter than a frame.
TEST(AdCheckIntervalTest, TheRemoteIntervalOnlineAndTheFixedOnesOfflineOrWithoutAUsableRemoteValue) {
    enum class Remote { Live, SceneEnded, NeverStarted };
    struct Case {
        const char* name;
        bool online;
        Remote remote;
        float remoteInterval;
        float first, afterRestart;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"online", true, Remote::Live, 30, 30, 30},
        {"offline", false, Remote::Live, 30, 60, 50},
        {"the remote component's scene has ended: its value stays", true, Remote::SceneEnded, 30, 30, 30},
        {"no remote component ever started", true, Remote::NeverStarted, 30, 60, 50},
        {"remote interval zero", true, Remote::Live, 0, 60, 50},
        {"remote interval negative", true, Remote::Live, -4, 60, 50},
        {"remote interval not a number", true, Remote::Live, nan, 60, 50},
        {"remote interval infinite", true, Remote::Live, inf, 60, 50},
        {"remote interval under a frame", true, Remote::Live, 0.1f, 0.1f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdTimerWorld t;
        t.w.remote->GamePlayAdTime = c.remoteInterval;
        if (c.remote == Remote::SceneEnded) {
            // This destroys the object but leaves the static instance as it is, and the interval
            // of 30 can still be read. Setting the instance to null, as below, is what leads to
            // the fixed values.
            t.w.engine.Destroy(t.w.remote->gameObject());
            t.w.Step();
        }
        if (c.remote == Remote::NeverStarted) RemoteConfigurationSettingTestAccess::SetInstance(nullptr);
        AdsWorld::Online(c.online);
        EXPECT_EQ(t.Create()->timer, c.first);
        t.timer->Reset();
        EXPECT_EQ(t.timer->timer, c.afterRestart);
    }
}

// The count reaches zero in frame 4, the notice is up from frame 5 to frame 13, and the request
// comes in frame 14. That is nine frames, or 2.25 s, after the notice appeared; eight frames would
// be 2.0 s and are too few.
TEST_F(AdCheckTest, TheCountRunsOutThenTheNoticeShowsFromTheNextFrameFor22SecondsBeforeTheRequest) {
    Create();
    struct Frame {
        float timer;
        bool notice;
        int requests;
    };
    const Frame frames[] = {
        {0.75f, false, 0}, {0.5f, false, 0}, {0.25f, false, 0},
        {0, false, 0},  // run out: the veto test, then a frame's wait
        {0, true, 0}, {0, true, 0}, {0, true, 0}, {0, true, 0}, {0, true, 0}, {0, true, 0}, {0, true, 0}, {0, true, 0},
        {0, true, 0},
        {1, false, 1},  // 2.25 s of notice: the request, the notice hidden and the count started again
        {0.75f, false, 1},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        w.Step();
        EXPECT_EQ(timer->timer, frames[i].timer);
        EXPECT_EQ(notice->activeSelf(), frames[i].notice);
        EXPECT_EQ(Requests(), frames[i].requests);
    }
}

TEST_F(AdCheckTest, TheCountAndTheNoticeStandStillWhileGameTimeIsStoppedOrTheTimerIsOff) {
    // Twenty frames are 5 s, five times the interval, so a count that ignored the flag would have
    // run out long before.
    timer->work = false;
    Create();
    w.Step(20);
    EXPECT_EQ(timer->timer, 1.0f);
    timer->work = true;
    w.Step(2);
    EXPECT_EQ(timer->timer, 0.5f) << "it goes on from where it stood";

    Time::SetTimeScale(0);
    w.Step(20);
    EXPECT_EQ(timer->timer, 0.5f);
    Time::SetTimeScale(1);
    // From 0.5, two frames bring the count to zero and the third shows the notice.
    w.Step(3);
    ASSERT_TRUE(notice->activeSelf());

    Time::SetTimeScale(0);
    // Forty frames would be 10 s at normal speed, well past the length of the notice.
    w.Step(40);
    EXPECT_EQ(Requests(), 0) << "the notice waits on game time";
    EXPECT_TRUE(notice->activeSelf());
    Time::SetTimeScale(1);
    // The full nine frames are needed from here, which shows that the frozen frames added nothing
    // to the wait.
    w.Step(9);
    EXPECT_EQ(Requests(), 1);
}

// A panel counts when it is really on screen, so one that is active itself under a hidden parent
// does not stop the ad. Empty and destroyed entries are passed over and the search goes on to the
// next entry.
TEST(AdCheckVetoTest, ACheckPanelOnScreenWhenTheCountRunsOutSkipsTheRequestAndStartsTheCountAgain) {
    struct Case {
        const char* name;
        // Builds the check panels, in list order.
        List<Ref<GameObject>> (*panels)(AdsWorld&);
        bool skipped;
    };
    const Case cases[] = {
        {"no check panels", [](AdsWorld&) { return List<Ref<GameObject>>{}; }, false},
        {"a check panel showing", [](AdsWorld& w) { return List<Ref<GameObject>>{Ref<GameObject>(w.Make("PausePanel"))}; }, true},
        {"a check panel hidden",
         [](AdsWorld& w) { return List<Ref<GameObject>>{Ref<GameObject>(w.Make("PausePanel", nullptr, false))}; }, false},
        {"a check panel showing under a hidden canvas",
         [](AdsWorld& w) {
             GameObject* canvas = w.Make("DialogueCanvas", nullptr, false);
             return List<Ref<GameObject>>{Ref<GameObject>(w.Make("Dialogue", canvas))};
         },
         false},
        {"an empty entry, then a check panel showing",
         [](AdsWorld& w) { return List<Ref<GameObject>>{Ref<GameObject>(), Ref<GameObject>(w.Make("CompletePanel"))}; }, true},
        {"a check panel that is gone",
         [](AdsWorld& w) {
             const Ref<GameObject> gone(w.Make("MessagePanel"));
             w.engine.Destroy(gone.get());
             w.Step();
             return List<Ref<GameObject>>{gone};
         },
         false},
        {"a hidden check panel, then one showing",
         [](AdsWorld& w) {
             return List<Ref<GameObject>>{Ref<GameObject>(w.Make("PausePanel", nullptr, false)), Ref<GameObject>(w.Make("FailPanel"))};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdTimerWorld t;
        // The list is built by a function because its panels have to belong to the world made for
        // this case.
        t.timer->checkPanel = c.panels(t.w);
        t.Create();
        // Four frames bring the count to zero, the moment at which the panels are tested.
        t.w.Step(4);
        if (c.skipped) {
            EXPECT_EQ(t.timer->timer, 1.0f) << "started again in the frame it ran out";
            t.w.Step();
            EXPECT_FALSE(t.notice->activeSelf());
            EXPECT_EQ(t.timer->timer, 0.75f);
        } else {
            t.w.Step();
            EXPECT_TRUE(t.notice->activeSelf());
        }
        // Fourteen frames have now run. Without a veto that is exactly enough for the request.
        // With one, the count has run out again in frames 8 and 12 and has been turned away each
        // time, as the panel is still showing.
        t.w.Step(9);
        EXPECT_EQ(AdTimerWorld::Requests(), c.skipped ? 0 : 1);
    }
}

TEST_F(AdCheckTest, ACheckPanelThatOpensDuringTheNoticeDoesNotStopTheRequest) {
    GameObject* pause = w.Make("PausePanel", nullptr, false);
    timer->checkPanel = {Ref<GameObject>(pause)};
    Create();
    // Four frames of counting and one more for the notice, so the panel test is already over when
    // the pause panel opens.
    w.Step(5);
    ASSERT_TRUE(notice->activeSelf());
    pause->SetActive(true);
    w.Step(9);
    EXPECT_EQ(Requests(), 1);
    EXPECT_FALSE(notice->activeSelf());
}

// Being offline matters at two moments. When the count runs out it leaves the timer waiting at
// zero until AdCheck is called; when the notice ends it drops the request and starts a new count.
TEST_F(AdCheckTest, OfflineTheRunOutCountWaitsForAdCheckOnlineAndARequestDueOfflineIsDropped) {
    Create();
    AdsWorld::Online(false);
    // The count began online at 1, so it still runs out in the fourth frame.
    w.Step(4);
    w.Step(40);
    EXPECT_EQ(timer->timer, 0.0f) << "the count stands at zero";
    EXPECT_FALSE(notice->activeSelf());

    AdsWorld::Online(true);
    w.Step(40);
    EXPECT_FALSE(notice->activeSelf()) << "the network back is not enough";
    timer->AdCheck();
    w.Step();
    EXPECT_TRUE(notice->activeSelf());

    // The network goes during the notice: no request, and the offline count.
    AdsWorld::Online(false);
    // Nine frames end the notice. The restart happens offline and so takes the fixed 50 instead of
    // the remote 1.
    w.Step(9);
    EXPECT_EQ(Requests(), 0);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(timer->timer, 50.0f);

    // AdCheck while counting does nothing.
    timer->AdCheck();
    // One ordinary frame of counting, 50 to 49.75, shows that the call neither restarted the count
    // nor brought up the notice.
    w.Step();
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(timer->timer, 49.75f);
}

TEST_F(AdCheckTest, ARemoteIntervalThatChangesWhileCountingIsReadAtTheNextStart) {
    w.remote->GamePlayAdTime = 2;
    Create();
    w.Step();
    w.remote->GamePlayAdTime = 3;
    // Together with the frame above this makes eight, or 2 s, so the count under way kept its old
    // interval. The ten frames that follow are one for the notice to appear and nine for its wait,
    // after which the count starts at 3.
    w.Step(7);
    EXPECT_EQ(timer->timer, 0.0f);
    w.Step(10);
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(timer->timer, 3.0f);
}

TEST_F(AdCheckTest, WithoutAnAdManagerTheNoticeComesAndGoesAndTheCountStartsAgain) {
    // The root is inactive just while the timer is created. Bringing it back before the first
    // frame does not help: the timer goes through its whole cycle of 14 frames without a request.
    w.root->SetActive(false);
    Create();
    w.root->SetActive(true);
    w.Step(14);
    EXPECT_EQ(Requests(), 0);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(timer->timer, 1.0f);
    // Doing without the manager is an accepted state, so nothing may be logged as an error.
    for (const auto& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

}  // namespace
