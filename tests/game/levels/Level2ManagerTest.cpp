/*
 * Drives the second level's script by raising its steps by name and compares the text, sound and
 * switch lines they trace, in exact order. A test calls Build while the level root is still
 * inactive, then Begin, and then raises steps through LevelWorld. A journal starts at the latest
 * Mark, so the place of that call decides which lines count. Component states of the two cars are
 * asserted separately, because no journal line shows them.
 */
#include <gtest/gtest.h>

#include "Scripts/Level2Manager.h"
#include "game/levels/LevelWorld.h"

using namespace engine;
using levels_test::Expect;
using levels_test::LevelWorld;

namespace {

// Matched character for character against both objective lines, so the ellipsis and the curly
// apostrophe must stay the same characters as in the script.
const char* const kStart = "Objective: I should step out of the car.";
const char* const kInside = "Objective: Come on… let’s go inside the supermarket.";
const char* const kEat = "Objective: I should grab something to eat.";
const char* const kTalk = "Objective: I guess… I should talk to the shopkeeper.";
const char* const kTank = "Objective: Better fill the tank… before I get back on that road.";
const char* const kDrive = "Objective: Time to get back in the car… and drive.";

class Level2Test : public ::testing::Test {
protected:
    // Must run before Begin, which switches the root on and lets the script start with these
    // references. Objects made with true are ones a later step switches off: a switch that changes
    // nothing leaves no line, so the expected Off would be missing if they started inactive.
    void Build(bool withManager) {
        if (withManager) l.Manager(1, true);
        script = l.w.Add<Level2Manager>(l.root);
        script->objectiveText = l.objective;
        script->footObjectiveText = l.footObjective;
        script->supermarketEnterTrigger = l.Obj("EnterTrigger");
        script->buyFoodShelfTrigger = l.Obj("Shelf");
        script->demiFoodinHand = l.Obj("Food");
        script->dialogueManager = l.Obj("Dialogue");
        script->shopKeeper = l.Obj("Keeper", true);
        script->shopKeeperInteract = l.Obj("KeeperInteract");
        script->fillFuelInteraction = l.Obj("Pump");
        script->fillFuelCs = l.Obj("FuelCs");
        script->demiCar = demiCar = l.Usable("DemiCar", false);
        // As level 1 leaves it: parked at the pump, dead.
        script->playerMainCar = car = l.Car("MainCar");
        LevelWorld::Controller(*car).SetEnabled(false);
        LevelWorld::Controller(*car).engineRunning = false;
        LevelWorld::Body(*car).isKinematic = true;
        script->footCanvas = l.footCanvas;
        script->exitCarBtn = l.Obj("ExitButton");
        script->cameraQuadPixelated = l.Obj("Quad", true);
        // Six clips give the indexes 0 to 5, and the last of them sounds when the tank is full.
        script->audioClips = LevelWorld::Clips(6);
    }

    LevelWorld l;
    Level2Manager* script = nullptr;
    GameObject* demiCar = nullptr;
    GameObject* car = nullptr;
};

TEST_F(Level2Test, StartUpWakesTheCarWhateverLevel1LeftOfIt) {
    Build(false);
    l.Mark();
    l.Begin();
    // The mark was set after Build, so the first line is the root itself being switched on.
    EXPECT_EQ(l.Journal(), Expect().On("Level").On("ExitButton").Off("FootCanvas").Objective(kStart).Clip(0).Lines());
    EXPECT_TRUE(LevelWorld::Controller(*car).enabled());
    EXPECT_TRUE(LevelWorld::Controller(*car).engineRunning);
    EXPECT_FALSE(LevelWorld::Body(*car).isKinematic);
}

TEST_F(Level2Test, StepsInStoryOrder) {
    Build(true);
    l.Begin();
    // The exit button is bound to the manager's ExitCar as well, which puts the player on foot.
    l.manager->ExitCar();
    // ExitCar had to come first: start-up hid the foot canvas, and the chat step's
    // Off("FootCanvas") needs it visible again. The 4.9 s and 0.2 s rows bracket the five-second
    // refuelling, with nothing finished at 4.9 s and everything finished by 5.1 s.
    l.Play({
        {"PlayerExitedCar", 0, Expect().Objective(kInside).On("DemiCar").Clip(1).On("EnterTrigger").Off("ExitButton")},
        {"EnteredSupermarket", 0, Expect().Objective(kEat).Clip(2).Off("EnterTrigger").On("Shelf")},
        {"ItemPurchased", 0, Expect().Objective(kTalk).Clip(3).Off("Shelf").On("Food").On("KeeperInteract")},
        {"StartChatWithShopOwner", 0,
         Expect().Off("Food").Off("KeeperInteract").On("Dialogue").Off("Quad").Off("Keeper").Off("FootCanvas")},
        {"ShopkeeperDialogueFinished", 0,
         Expect().On("Quad").Objective(kTank).Clip(4).Off("Dialogue").On("Keeper").On("Pump").On("FootCanvas")},
        {"StartFillingFuel", 4.9f, Expect().On("FuelCs").Off("Quad").Off("FootCanvas")},
        {nullptr, 0.2f, Expect().Off("FuelCs").On("FootCanvas").On("Quad").Off("Pump").Objective(kDrive).Clip(5)},
        {"DriveStarted", 0, Expect().On("FootCanvas/CompleteFoot").On("Canvas/CompleteCar")},
    });
    EXPECT_TRUE(LevelWorld::Armed(*demiCar));
    EXPECT_TRUE(l.Completed());
}

// Armed and Disarmed each look at the marker, the interaction and the tag together, so a
// half-switched car fails both checks.
TEST_F(Level2Test, TheParkedCarIsArmedOnlyOnceTheTankIsFull) {
    Build(false);
    l.Begin();
    l.Raise("PlayerExitedCar");
    EXPECT_TRUE(LevelWorld::Disarmed(*demiCar));
    l.Raise("StartFillingFuel");
    EXPECT_TRUE(LevelWorld::Disarmed(*demiCar));
    l.w.StepSeconds(5.1);
    EXPECT_TRUE(LevelWorld::Armed(*demiCar));
}

TEST_F(Level2Test, APauseLengthensTheRefuelling) {
    Build(false);
    l.Begin();
    l.Raise("StartFillingFuel");
    // The step has already shown the cut-scene, so the condition starts false and turns true when
    // the scene is hidden again.
    EXPECT_TRUE(l.WaitsThroughAPause(5, [&] { return !script->fillFuelCs->activeSelf(); }));
}

TEST_F(Level2Test, FillingTwiceFinishesTwice) {
    Build(false);
    l.Begin();
    l.Raise("StartFillingFuel");
    l.w.StepSeconds(1.0);
    l.Raise("StartFillingFuel");
    l.Mark();
    l.w.StepSeconds(5.1);
    // The calls come at 0 s and 1 s and finish at 5 s and 6 s. The mark at 1 s and the wait up to
    // 6.1 s take in both endings, so the second call neither cancels nor replaces the first.
    EXPECT_EQ(l.Sounds(), (std::vector<std::string>{"sound clip5 from Level", "sound clip5 from Level"}));
}

TEST_F(Level2Test, DrivingOffWithoutAManagerDoesNothing) {
    Build(false);
    l.Begin();
    l.Mark();
    l.Raise("DriveStarted");
    EXPECT_TRUE(l.Journal().empty());
    // Completing a level stops game time, so a scale still at 1 shows that no completion took
    // place.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
