/*
 * Checks the script of the first level step by step: objective texts, sound clips, pop-ups, the
 * stopping of time and the final halt of the car. Build wires the script to the objects of a
 * LevelWorld, Begin starts the level and Raise calls a step by name. Mark sets where the journal
 * starts, and the journal is then compared with the expected effects in order. Where order alone
 * is not enough, a trace sink records the time scale and tween restarts at the moment of each
 * effect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Scripts/Level1Manager.h"
#include "game/levels/LevelWorld.h"
#include "platform/packages/TweenAnimation.h"

using namespace engine;
using levels_test::Expect;
using levels_test::LevelWorld;

namespace {

// The texts are compared whole, so missing spaces and curly apostrophes count and must match the
// script exactly.
const char* const kStart = "Objective: I think i should Start Driving ! I have to reach home early.";
const char* const kCar = "Objective: Nice, i got the car.Drive straight on route to reach home early.";
const char* const kText = "Objective: Oh! I just got a text message from my brother. Let me check it.";
const char* const kLater = "Objective: I’ll reply later… once I find somewhere safe to stop.Not here… not on this empty road.";
const char* const kFuel = "Objective: Low Fuel! Find a petrol station.";
const char* const kStation = "Objective: Oh… there it is. A petrol station.Out here? In this deserted place?I’ll park the car…";

class Level1Test : public ::testing::Test {
protected:
    // Must run before Begin, as it adds the script and fills its fields. The level manager is
    // optional so that tests can show which steps work without one.
    void Build(bool withManager) {
        if (withManager) l.Manager(0, true);
        script = l.w.Add<Level1Manager>(l.root);
        script->objectiveText = l.objective;
        script->footObjectiveText = l.footObjective;
        // The steps use indices 0 to 7, each for a different moment, so a shorter list would leave
        // some without a clip.
        script->audioClips = LevelWorld::Clips(8);
        popup = l.Obj("Popup", true);
        popupTween = l.w.Add<TweenAnimation>(popup);
        script->popupNotification = popup;
        script->messagePanel = panel = l.Obj("MessagePanel");
        // Shares its name with the notification pop-up but sits under the message panel; the two
        // have separate tweens.
        messagePopup = l.w.Make("Popup", panel);
        messageTween = l.w.Add<TweenAnimation>(messagePopup);
        // Time is stopped while the message is open, so this tween has to run on unscaled time.
        messageTween->ignoreTimeScale = true;
        script->messagePanelpoup = messagePopup;
        script->lowFuelPopup = l.Obj("LowFuelPopup");
        script->playerMainCar = car = l.Car("MainCar");
    }

    LevelWorld l;
    Level1Manager* script = nullptr;
    GameObject* popup = nullptr;
    GameObject* panel = nullptr;
    GameObject* messagePopup = nullptr;
    GameObject* car = nullptr;
    TweenAnimation* popupTween = nullptr;
    TweenAnimation* messageTween = nullptr;
};

TEST_F(Level1Test, StartUp) {
    Build(false);
    // Marked before the level begins, so the journal takes in the start-up effects themselves.
    l.Mark();
    l.Begin();
    EXPECT_EQ(l.Journal(), Expect().On("Level").Objective(kStart).Clip(2).Lines());
}

TEST_F(Level1Test, StepsInStoryOrder) {
    Build(true);
    l.Begin();
    // Each row gives a step to raise, the seconds to let pass and the effects expected from it.
    // The row without a name just waits: 4.1 seconds is slightly more than the 4 the low-fuel
    // pop-up stays up.
    l.Play({
        {"CarPicked", 0, Expect().Objective(kCar).Clip(7)},
        {"GotNotification", 0, Expect().Clip(0).Objective(kText).Clip(3)},
        {"TurnOnMessagePanel", 0, Expect().Off("Popup").On("MessagePanel")},
        {"TurnOffMessagePanel", 0, Expect().Clip(6).Off("MessagePanel").Objective(kLater)},
        {"LowFuelTriggered", 0, Expect().Objective(kFuel).Clip(1).On("LowFuelPopup")},
        {nullptr, 4.1f, Expect().Off("LowFuelPopup").Clip(4)},
        {"TriggerNearPatrolStation", 0, Expect().Clip(5).Objective(kStation)},
        {"PetrolStationReached", 0, Expect().On("FootCanvas/CompleteFoot").On("Canvas/CompleteCar")},
    });
    EXPECT_TRUE(l.Completed());
    EXPECT_FALSE(LevelWorld::Controller(*car).enabled());
    EXPECT_FALSE(LevelWorld::Controller(*car).engineRunning);
    EXPECT_TRUE(LevelWorld::Body(*car).isKinematic);
}

TEST_F(Level1Test, NotificationRestartsThePopupsTweens) {
    Build(false);
    l.Begin();
    // Counted from here because the pop-up is already active and its tween may have started with
    // the level.
    const int before = popupTween->timesStarted();
    l.Raise("GotNotification");
    EXPECT_EQ(popupTween->timesStarted(), before + 1);
    EXPECT_TRUE(popup->activeSelf());

    const int messageBefore = messageTween->timesStarted();
    l.Raise("TurnOnMessagePanel");
    EXPECT_EQ(messageTween->timesStarted(), messageBefore + 1);
}

// Hands every trace event to a test while it is alive.
class Witness : public TraceSink {
public:
    // The callback is stored before the sink is registered, so an event cannot arrive while it is
    // still empty. The destructor takes the sink out again, which keeps the trace from calling a
    // dead object.
    explicit Witness(std::function<void(const TraceEvent&)> see) : see_(std::move(see)) { Trace::AddSink(this); }
    ~Witness() override { Trace::RemoveSink(this); }
    void Write(const TraceEvent& e) override { see_(e); }

private:
    std::function<void(const TraceEvent&)> see_;
};

// Packs an effect and the state around it into one line, such as "sound clip0 from Level | time 1
// | restarts 1/0", so a failed comparison shows both together.
std::string Seen(const std::string& line, int timeScale, int popupRestarts, int messageRestarts) {
    return line + " | time " + std::to_string(timeScale) + " | restarts " + std::to_string(popupRestarts) + "/" +
           std::to_string(messageRestarts);
}

// Each traced effect of the message steps with the time scale and the two pop-ups' tween
// restarts at that moment: time stops before anything is switched and runs again before the
// closing clip, and each tween restarts where its step puts it.
TEST_F(Level1Test, TheMessageStepsStopTimeAndRestartTweensInTheirOrder) {
    Build(false);
    l.Begin();
    const int popupBase = popupTween->timesStarted();
    const int messageBase = messageTween->timesStarted();
    std::vector<std::string> seen;
    Witness witness([&](const TraceEvent& e) {
        // Other channels are left out, as their events would add lines the expected list does not
        // have.
        if (e.channel != "text" && e.channel != "sound" && e.channel != "active") return;
        seen.push_back(Seen(e.channel + " " + e.text, static_cast<int>(Time::timeScale()),
                            popupTween->timesStarted() - popupBase, messageTween->timesStarted() - messageBase));
    });

    // No frames pass between the steps, so what is recorded comes from the calls themselves.
    for (const char* step : {"GotNotification", "TurnOnMessagePanel", "TurnOffMessagePanel"}) l.Raise(step);
    const std::string text = kText, later = kLater;
    // The restart counts show the order within a step. The notification's tween has restarted
    // before its first clip, while the message's count is still 0 when its panel goes on and 1 by
    // the next recorded effect.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        Seen("sound clip0 from Level", 1, 1, 0),
                        Seen("text Canvas/Objective: " + text, 1, 1, 0),
                        Seen("text FootCanvas/Objective: " + text, 1, 1, 0),
                        Seen("sound clip3 from Level", 1, 1, 0),
                        Seen("active Popup off", 0, 1, 0),
                        Seen("active MessagePanel on", 0, 1, 0),
                        Seen("sound clip6 from Level", 1, 1, 1),
                        Seen("active MessagePanel off", 1, 1, 1),
                        Seen("text Canvas/Objective: " + later, 1, 1, 1),
                        Seen("text FootCanvas/Objective: " + later, 1, 1, 1),
                    }));
}

TEST_F(Level1Test, ReadingTheMessageStopsGameTimeAndTheLowFuelWait) {
    Build(false);
    l.Begin();
    l.Raise("LowFuelTriggered");
    l.w.StepSeconds(1.0);
    l.Raise("TurnOnMessagePanel");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Ten seconds at time scale 0 add nothing to the wait, which stays at 1 second.
    l.w.StepSeconds(10.0);
    EXPECT_TRUE(script->lowFuelPopup->activeSelf()) << "the pop-up waits on game time";
    l.Raise("TurnOffMessagePanel");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Brings the game time waited to 1.0 + 2.9 = 3.9 seconds, just short of 4; the next 0.2 takes
    // it past.
    l.w.StepSeconds(2.9);
    EXPECT_TRUE(script->lowFuelPopup->activeSelf());
    l.w.StepSeconds(0.2);
    EXPECT_FALSE(script->lowFuelPopup->activeSelf());
}

TEST_F(Level1Test, ClosingTheMessageAloneStillRunsTimeAndItsEffects) {
    Build(false);
    l.Begin();
    // Sets up the open message by hand, without TurnOnMessagePanel, so closing it cannot depend on
    // anything that step left behind.
    Time::SetTimeScale(0);
    panel->SetActive(true);
    l.Mark();
    l.Raise("TurnOffMessagePanel");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(l.Journal(), Expect().Clip(6).Off("MessagePanel").Objective(kLater).Lines());
}

TEST_F(Level1Test, LowFuelTwiceRunsTwoPopupRoutines) {
    Build(false);
    l.Begin();
    l.Raise("LowFuelTriggered");
    const double first = l.w.engine.time();
    l.w.StepSeconds(1.0);
    l.Mark();
    l.Raise("LowFuelTriggered");
    // Now 4.1 seconds after the first call but 3.1 after the second. The first routine switches
    // the pop-up off even though the second is still waiting.
    l.w.StepSeconds(3.1);
    EXPECT_FALSE(script->lowFuelPopup->activeSelf()) << "off 4 s after the first call";
    l.w.StepSeconds(1.0);

    std::vector<double> clip4At;
    // Each routine plays clip 4 when its wait ends, so two calls one second apart give about 4.0
    // and 5.0 seconds after the first. The tolerance allows for waits ending on a frame.
    for (const TraceEvent& e : Trace::Events())
        if (e.channel == "sound" && e.text == "clip4 from Level") clip4At.push_back(e.gameTime - first);
    ASSERT_EQ(clip4At.size(), 2u);
    EXPECT_NEAR(clip4At[0], 4.0, 0.05);
    EXPECT_NEAR(clip4At[1], 5.0, 0.05);
}

TEST_F(Level1Test, TheLowFuelPopupStaysUpThroughAPause) {
    Build(false);
    l.Begin();
    l.Raise("LowFuelTriggered");
    EXPECT_TRUE(l.WaitsThroughAPause(4, [&] { return !script->lowFuelPopup->activeSelf(); }));
}

// The last step halts the car itself and leaves the completion screens to the manager, so without
// one the car still stops and time keeps running.
TEST_F(Level1Test, ThePetrolStationWithoutAManagerOnlyStopsTheCar) {
    Build(false);
    l.Begin();
    l.Raise("PetrolStationReached");
    EXPECT_FALSE(LevelWorld::Controller(*car).enabled());
    EXPECT_FALSE(LevelWorld::Controller(*car).engineRunning);
    EXPECT_TRUE(LevelWorld::Body(*car).isKinematic);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Level1Test, ASecondCallRepeatsTheStep) {
    Build(false);
    l.Begin();
    l.Raise("CarPicked");
    // Both texts are emptied so the repeated step has to write them again; the mark that follows
    // keeps the emptying out of the journal.
    l.objective->SetText("");
    l.footObjective->SetText("");
    l.Mark();
    l.Raise("CarPicked");
    EXPECT_EQ(l.Journal(), Expect().Objective(kCar).Clip(7).Lines());
}

}  // namespace
