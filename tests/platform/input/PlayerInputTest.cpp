#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "InputWorld.h"
#include "platform/app/Application.h"
#include "platform/input/WalkthroughRunner.h"
#include "platform/packages/TweenAnimation.h"

using namespace engine;
using input_test::InputWorld;
using input_test::notes;
using testing_support::TestWorld;
using Notes = std::vector<std::string>;

namespace {

class PlayerInputTest : public ::testing::Test, public InputWorld {};

// A pop-up that slides in, and the on-screen Use button, as the gameplay scene has them.
TweenAnimation* SlidingIn(InputWorld& s) {
    auto tween = s.play->gameObject()->AddComponent<TweenAnimation>();
    tween->bringsIntoView = true;
    tween->duration = 0.5f;
    return tween;
}
Button* UseButton(InputWorld& s, bool shown) {
    GameObject* go = s.w.Make("UseButton", s.canvas, shown);
    auto* b = s.w.Add<Button>(go);
    TestWorld::Bind(b->onClick, s.rig, "Use");
    return b;
}

TEST_F(PlayerInputTest, TapIsAppliedAtTheInputStageOfTheNextFrame) {
    ASSERT_TRUE(input().Tap("Canvas/Play"));
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(input().Idle());
    w.Step();
    EXPECT_EQ(notes, (Notes{"Play clicked"}));
    EXPECT_TRUE(input().Idle());
}

TEST_F(PlayerInputTest, TapByLabelFindsTheShownButton) {
    // A second "Play" that is hidden must not be the one pressed.
    auto* other = w.Make("Other", canvas, false);
    w.Add<Button>(other)->label = "Play";
    ASSERT_TRUE(input().Tap("Play"));
    w.Step();
    EXPECT_EQ(notes, (Notes{"Play clicked"}));
}

TEST_F(PlayerInputTest, TapOnAButtonHiddenBeforeTheFrameFailsThen) {
    ASSERT_TRUE(input().Tap("Canvas/Play"));
    play->gameObject()->SetActive(false);
    w.Step();
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(input().TakeFailures(), (Notes{"tap Canvas/Play: the button is not shown"}));
}

TEST_F(PlayerInputTest, TapsAndSlidesApplyWhileGameTimeStands) {
    w.engine.SetTimeScale(0);
    ASSERT_TRUE(input().Slide("Canvas/Volume", 0.25f));
    ASSERT_TRUE(input().Tap("Canvas/Play"));
    w.Step();
    EXPECT_EQ(volume->value(), 0.25f);
    EXPECT_EQ(notes, (Notes{"Play clicked"}));
}

TEST_F(PlayerInputTest, WalkPassesThroughATriggerVolumeAndEndsOnArrival) {
    ASSERT_TRUE(input().WalkTo("Goal"));
    EXPECT_TRUE(input().Travelling());
    ASSERT_TRUE(w.StepUntil([&] { return input().Idle(); }, 1200));
    EXPECT_EQ(notes, (Notes{"Zone entered by Player"}));
    EXPECT_NEAR(rig->transform()->position().z, 30, 1e-3);
    EXPECT_TRUE(input().TakeFailures().empty());
}

TEST_F(PlayerInputTest, WalkThatEndsShortIsAFailure) {
    ASSERT_TRUE(input().WalkTo("Goal"));
    w.Step(5);
    rig->gameObject()->SetActive(false);
    w.Step();
    EXPECT_TRUE(input().Idle());
    EXPECT_EQ(input().TakeFailures(), (Notes{"walk Goal: stopped short, the player is no longer on foot"}));
}

TEST_F(PlayerInputTest, DriveTakesThePlayersCarToTheTarget) {
    ASSERT_TRUE(input().DriveTo("Goal"));
    ASSERT_TRUE(w.StepUntil([&] { return input().Idle(); }, 1200));
    EXPECT_NEAR(Vec3::Distance(car->transform()->position(), {0, 0, 30}), 0, 1e-3);
}

TEST_F(PlayerInputTest, DriveChoosesTheCarTheRigRidesIn) {
    // The world's car comes first in the scene's order; the player rides in a later one.
    GameObject* ridden = w.Make("Ridden");
    ridden->transform()->SetPosition({50, 0, 0});
    w.Add<CarController>(ridden);
    rig->gameObject()->SetActive(false);
    rig->transform()->SetParent(ridden->transform());
    const Vector3 otherAt = car->transform()->position();
    ASSERT_TRUE(input().DriveTo("Goal"));
    ASSERT_TRUE(w.StepUntil([&] { return input().Idle(); }, 1200));
    EXPECT_NEAR(Vec3::Distance(ridden->transform()->position(), {0, 0, 30}), 0, 1e-3);
    EXPECT_EQ(car->transform()->position(), otherAt);
}

TEST_F(PlayerInputTest, UseWithAPathAimsAtTheObjectAndUsesItNextFrame) {
    rig->LookAt({0, 1.6f, -5});
    ASSERT_TRUE(input().Use("Shelf"));
    EXPECT_TRUE(notes.empty());
    w.Step();
    EXPECT_EQ(notes, (Notes{"Shelf used"}));
}

TEST_F(PlayerInputTest, APopupTakesTapsOnceItHasSlidIn) {
    TweenAnimation* tween = SlidingIn(*this);
    tween->Restart();
    w.StepSeconds(0.25);
    EXPECT_EQ(input().Tap("Play").reason, "tap Play: the button is not in view yet: the tween of 'Canvas/Play' is still bringing it in");
    w.StepSeconds(0.3);
    EXPECT_TRUE(input().Tap("Play"));
    tween->Restart();
    w.Step();
    EXPECT_TRUE(notes.empty()) << "sliding in again, it is out of reach again by the time the tap comes";
    EXPECT_EQ(input().TakeFailures().size(), 1u);
}

TEST_F(PlayerInputTest, UseGoesThroughTheUseButtonWhenTheSceneHasOne) {
    Button* use = UseButton(*this, true);
    ASSERT_TRUE(input().Use("Shelf"));
    use->gameObject()->SetActive(false);
    w.Step();
    EXPECT_TRUE(notes.empty()) << "hidden before the use came";
    EXPECT_EQ(input().TakeFailures(),
              std::vector<std::string>{"use Shelf: the Use button 'Canvas/UseButton' is not on the screen: the button is not shown"});
    use->gameObject()->SetActive(true);
    ASSERT_TRUE(input().Use("Shelf"));
    w.Step();
    EXPECT_EQ(notes, (Notes{"Shelf used"}));
}

TEST_F(PlayerInputTest, FocusChangesReachBehavioursAtTheNextPlatformEventPoint) {
    ASSERT_TRUE(input().Focus(false));
    EXPECT_FALSE(input().Focus(false)) << "a loss already on its way";
    w.Step();
    EXPECT_FALSE(w.engine.HasFocus());
    ASSERT_TRUE(input().Focus(true));
    w.Step();
    // Every listening behaviour hears each change once.
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    EXPECT_EQ(notes, (Notes{"focus lost", "focus back"}));
}

TEST_F(PlayerInputTest, NetworkSetsReachability) {
    ASSERT_TRUE(input().Network("none"));
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    ASSERT_TRUE(input().Network("carrier"));
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(input().Network("wifi"));
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

struct RefusalCase {
    const char* name;
    std::function<void(InputWorld&)> setup;
    const char* line;
    const char* reason;
};

class Refusal : public PlayerInputTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, SaysWhyAndChangesNothing) {
    const RefusalCase& c = GetParam();
    if (c.setup) c.setup(*this);
    WalkthroughRunner runner;
    const Vector3 rigAt = rig->transform()->position(), carAt = car->transform()->position();
    const ActionResult r = runner.RunLine(c.line);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, c.reason);
    w.Step(30);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(rig->transform()->position(), rigAt);
    EXPECT_EQ(car->transform()->position(), carAt);
}

void PopupNotIn(InputWorld& s) { SlidingIn(s); }
void UseButtonHidden(InputWorld& s) { UseButton(s, false); }

void EngineOff(InputWorld& s) { s.car->engineRunning = false; }
void CarDisabled(InputWorld& s) { s.car->SetEnabled(false); }
void OffFoot(InputWorld& s) { s.rig->gameObject()->SetActive(false); }
void TimeStopped(InputWorld& s) { s.w.engine.SetTimeScale(0); }
void FaceWall(InputWorld& s) { s.rig->LookAt({2, 1.6f, 0}); }
void FaceAway(InputWorld& s) { s.rig->LookAt({-5, 1.6f, 0}); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(
        RefusalCase{"TapUnknown", nullptr, "tap Nowhere", "tap Nowhere: no button has that path or label"},
        RefusalCase{"TapHidden", nullptr, "tap Canvas/Hidden", "tap Canvas/Hidden: the button is not shown"},
        RefusalCase{"TapHiddenByLabel", nullptr, "tap Hidden", "tap Hidden: the button is not shown"},
        RefusalCase{"TapLocked", nullptr, "tap Locked", "tap Locked: the button is not interactable"},
        RefusalCase{"TapBeforeItsPopupArrives", PopupNotIn, "tap Play",
                    "tap Play: the button is not in view yet: the tween of 'Canvas/Play' has not brought it in"},
        RefusalCase{"UseWithTheUseButtonOffTheScreen", UseButtonHidden, "use Shelf",
                    "use Shelf: the Use button 'Canvas/UseButton' is not on the screen: the button is not shown"},
        RefusalCase{"TapNoButton", nullptr, "tap Canvas", "tap Canvas: 'Canvas' has no button"},
        RefusalCase{"SlideOutOfRange", nullptr, "slide Canvas/Volume 2", "slide Canvas/Volume 2: the slider goes from 0 to 1"},
        RefusalCase{"SlideNoValue", nullptr, "slide Canvas/Volume", "slide: give a slider's path and a value"},
        RefusalCase{"WalkNowhere", nullptr, "walk Nowhere", "walk Nowhere: there is no object 'Nowhere'"},
        RefusalCase{"WalkInCar", OffFoot, "walk Goal", "walk Goal: the player is not on foot"},
        RefusalCase{"WalkTimeStopped", TimeStopped, "walk Goal", "walk Goal: game time is stopped"},
        RefusalCase{"DriveEngineOff", EngineOff, "drive Goal", "drive Goal: the car's engine is not running"},
        RefusalCase{"DriveDisabled", CarDisabled, "drive Goal", "drive Goal: the car's controller is disabled"},
        RefusalCase{"LookOnFootOnly", OffFoot, "look Shelf", "look Shelf: the player is not on foot"},
        RefusalCase{"UseNothing", FaceAway, "use", "use: nothing within reach (3 m)"},
        RefusalCase{"UseUntagged", FaceWall, "use", "use: 'Wall' is tagged 'Untagged', not 'Usable'"},
        RefusalCase{"UseUntaggedByPath", nullptr, "use Wall", "use Wall: 'Wall' is tagged 'Untagged', not 'Usable'"},
        RefusalCase{"UseOutOfReach", nullptr, "use Far", "use Far: 'Far' is 10.0 m away; the reach is 3 m"},
        RefusalCase{"FocusBackWhenFocused", nullptr, "focus back", "focus back: the application has focus"},
        RefusalCase{"NetworkUnknown", nullptr, "network lte", "network lte: say none, carrier or wifi"},
        RefusalCase{"WaitNoNumber", nullptr, "wait soon", "wait: give a number of seconds"},
        RefusalCase{"WaitNegative", nullptr, "wait -1", "wait: a wait is not negative"},
        RefusalCase{"WaitPastTheFrameBound", nullptr, "wait 1e12",
                    "wait 1e12: longer than the 1000000 frames an action may take (16666.7 s at this frame time)"},
        RefusalCase{"AdCloseWithNoAd", nullptr, "ad close", "ad close: no full-screen ad is on the screen"},
        RefusalCase{"UnknownAction", nullptr, "jump Shelf", "unknown action jump"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
