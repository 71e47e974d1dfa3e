/*
 * Runs the third level's script through its named steps, from the quiet drive to the ride to the
 * hotel, and compares the traced lines in order. Build wires the script to an inactive level root
 * and Begin starts it, with or without a game manager. With a manager, leaving the car and
 * finishing the level also bring in the manager's own effects; without one, just the script's part
 * remains. Physics and controller states are checked directly on the cars.
 */
#include <gtest/gtest.h>

#include "Scripts/Level3Manager.h"
#include "Scripts/WaypointEvent.h"
#include "game/levels/LevelWorld.h"
#include "platform/packages/AICarController.h"

using namespace engine;
using levels_test::Expect;
using levels_test::LevelWorld;

namespace {

const char* const kQuiet = "Objective: It’s too quiet tonight… even the road feels like it’s watching me.";
const char* const kStopped = "Objective: No… no, no… the car just stopped! This can’t be happening right now.";
const char* const kExit = "Objective: I should exit from the vehicle… maybe I can find a lift.";
const char* const kStand = "Objective: Stand here , wait and see if someone stop.";

class Level3Test : public ::testing::Test {
protected:
    // The manager gets index 2 with the flag for starting in the car, so its car and car canvas
    // are on when the level begins. That is why getting out later traces them going off.
    void Build(bool withManager) {
        if (withManager) l.Manager(2, true);
        script = l.w.Add<Level3Manager>(l.root);
        script->objectiveText = l.objective;
        script->footObjectiveText = l.footObjective;
        script->brokenCar = l.Obj("BrokenCar", true);
        // The stranger's car starts hidden and carries the AI driver and waypoint components as
        // well, so that the stopping step has something to switch off.
        script->strangerCar = stranger = l.Car("Stranger", false);
        l.w.Add<AICarController>(stranger);
        l.w.Add<WaypointEvent>(stranger);
        script->strangerCarInteractTrigger = l.Obj("StrangerInteract");
        script->triggerCarStopper = l.Obj("Stopper", true);
        script->carDrivingNow = car = l.Car("MainCar");
        script->exitTheVehicle = l.Obj("ExitControl");
        script->AiLiftScenario = l.Obj("LiftScenario");
        script->CutsceneDialogueLift = l.Obj("LiftCs");
        script->SmallCsToHotel = l.Obj("HotelCs");
        script->footCanvas = l.footCanvas;
        script->cameraQuadPixelated = l.Obj("Quad", true);
        script->audioClips = LevelWorld::Clips(4);
    }

    LevelWorld l;
    Level3Manager* script = nullptr;
    GameObject* stranger = nullptr;
    GameObject* car = nullptr;
};

TEST_F(Level3Test, StartUpSetsTheObjectiveBeforeHidingTheBrokenCar) {
    Build(false);
    l.Mark();
    l.Begin();
    // The broken car is built visible so that hiding it leaves a line, whose place at the end
    // fixes the order.
    EXPECT_EQ(l.Journal(), Expect().On("Level").Off("FootCanvas").Objective(kQuiet).Clip(0).Off("BrokenCar").Lines());
}

TEST_F(Level3Test, StepsInStoryOrder) {
    Build(true);
    l.Begin();
    // Two delays are bracketed here: 4.9 s plus 0.2 s around the 5 s before the exit control, and
    // 16.9 s plus 0.2 s around the 17 s hotel scene. In the exit row the manager's lines stand
    // between the clip and the lift scenario, so its ExitCar must run in the middle of that step.
    l.Play({
        {"TriggerOnCarEngineStop", 4.9f, Expect().Off("Stopper").Objective(kStopped).Clip(1)},
        {nullptr, 0.2f, Expect().On("ExitControl").Objective(kExit).Clip(2)},
        {"OnExitFromCar", 0,
         Expect().On("BrokenCar").Objective(kStand).Clip(3).Then(LevelWorld::ExitCarLines()).On("LiftScenario")},
        {"StoppedCarScenario", 0, Expect().On("StrangerInteract")},
        {"OnInteractStrangerCar", 0, Expect().On("LiftCs").Off("Quad").Off("FootCanvas")},
        {"OndialogueFinish", 16.9f, Expect().On("HotelCs").Off("LiftCs").On("Quad")},
        {nullptr, 0.2f, Expect().Off("HotelCs").On("FootCanvas").On("FootCanvas/CompleteFoot").On("Canvas/CompleteCar")},
    });
    EXPECT_TRUE(l.Completed());
}

TEST_F(Level3Test, TheEngineStopLeavesTheCarStanding) {
    Build(false);
    l.Begin();
    l.Raise("TriggerOnCarEngineStop");
    EXPECT_FALSE(LevelWorld::Controller(*car).engineRunning);
    EXPECT_TRUE(LevelWorld::Body(*car).isKinematic);
}

TEST_F(Level3Test, GettingOutPutsThePlayerAtTheExitPoint) {
    Build(true);
    l.Begin();
    // Moving the player to the origin first makes sure that (7, 0, 3), the exit point set up by
    // LevelWorld, can come only from this step.
    l.playerRig->transform()->SetPosition({0, 0, 0});
    l.Raise("OnExitFromCar");
    EXPECT_EQ(l.playerRig->transform()->position(), Vector3(7, 0, 3));
    EXPECT_TRUE(l.playerRig->activeSelf());
    EXPECT_FALSE(l.managerCar->activeSelf());
}

TEST_F(Level3Test, WithoutAManagerTheStepsDoTheRest) {
    Build(false);
    l.Begin();
    l.Mark();
    l.Raise("OnExitFromCar");
    // The same step as in the story, minus the manager's ExitCar lines.
    EXPECT_EQ(l.Journal(), Expect().On("BrokenCar").Objective(kStand).Clip(3).On("LiftScenario").Lines());
    l.Raise("OndialogueFinish");
    l.Mark();
    l.w.StepSeconds(17.1);
    // Marking after the raise leaves out the lines of the step itself. The foot canvas has been
    // off since start-up, as no manager brought it back, so it appears here for the first time.
    EXPECT_EQ(l.Journal(), Expect().Off("HotelCs").On("FootCanvas").Lines());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Level3Test, TheStrangersCarStaysParked) {
    Build(false);
    l.Begin();
    stranger->SetActive(true);
    // The second round repeats the step on a car that is already parked, which must leave it in
    // the same state.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "first" : "again");
        l.Raise("StoppedCarScenario");
        EXPECT_FALSE(LevelWorld::Controller(*stranger).enabled());
        EXPECT_FALSE(stranger->GetComponent<AICarController>()->enabled());
        EXPECT_TRUE(LevelWorld::Body(*stranger).isKinematic);
        EXPECT_FALSE(LevelWorld::Body(*stranger).useGravity);
        EXPECT_TRUE(script->strangerCarInteractTrigger->activeSelf());
    }
}

TEST_F(Level3Test, SpareHandlersPlayNoClip) {
    Build(false);
    l.Begin();
    // Start-up hid the broken car, so it is shown again here; otherwise the breakdown step would
    // have nothing to switch off and its Off line would be missing.
    script->brokenCar->SetActive(true);
    l.Play({
        {"CarBreakdown", 0, Expect().Objective("Objective: The car broke down!").Off("BrokenCar")},
        {"PlayerExitedCar", 0, Expect().Objective("Objective: Maybe someone will help...")},
        {"StrangerArrived", 0, Expect().On("Stranger").Objective("Objective: A stranger stopped. He asks for help.")},
    });
}

TEST_F(Level3Test, PausesLengthenBothWaits) {
    Build(true);
    l.Begin();
    struct Case { const char* step; float delay; GameObject* shown; };
    // The level's end has to be the second case. Completion stops game time, and a wait begun
    // after it would lose its first second: the 5 s case would then reach just 4.1 s and fail.
    for (const Case& c : {Case{"TriggerOnCarEngineStop", 5, script->exitTheVehicle.get()},
                          Case{"OndialogueFinish", 17, l.manager->completePanelFoot.get()}}) {
        SCOPED_TRACE(c.step);
        l.Raise(c.step);
        EXPECT_TRUE(l.WaitsThroughAPause(c.delay, [&] { return c.shown->activeSelf(); }));
    }
}

}  // namespace
