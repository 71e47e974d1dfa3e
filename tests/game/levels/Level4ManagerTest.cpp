/*
 * Takes the fourth level's script from the hotel reception to going to sleep and checks each
 * step's traced lines. The room door links the steps: the script arms it when the player may use
 * it and disarms it as soon as it has opened or closed. Most tests raise the steps by name, while
 * one binds the real door events to show that the chain also runs from the door itself. As
 * elsewhere, Build comes before Begin.
 */
#include <gtest/gtest.h>

#include "Scripts/DoorController.h"
#include "Scripts/Level4Manager.h"
#include "game/levels/LevelWorld.h"
#include "platform/math/Quaternion.h"

using namespace engine;
using levels_test::Expect;
using levels_test::LevelWorld;
using testing_support::TestWorld;

namespace {

const char* const kHotel = "Objective: Finally… the hotel. I should go to the reception.";
const char* const kOpen = "Objective: Now… I need to go and open the room… see what it’s like.";
const char* const kCheck = "Objective: Better check the room first, make sure everything’s okay.";
const char* const kClose = "Objective: Ah, I forgot—let me close the door before anything else.";
const char* const kRest = "Objective: I should rest now… I’ve had more than enough adventure for one night.";

class Level4Test : public ::testing::Test {
protected:
    // This level starts on foot, so the foot canvas stays on at start-up and the reception step is
    // the first to hide it.
    void Build(bool withManager) {
        if (withManager) l.Manager(3, false);
        script = l.w.Add<Level4Manager>(l.root);
        script->objectiveText = l.objective;
        script->footObjectiveText = l.footObjective;
        script->InteractMan = l.Obj("Man", true);
        script->InteractCollierMan = l.Obj("ManCollider", true);
        script->dialogueManager = l.Obj("Dialogue");
        script->roomDoorToOpen = doorObject = l.Usable("Door");
        door = l.w.Add<DoorController>(doorObject);
        // Usable disarms the marker and the interaction but knows nothing of the door's own
        // controller, which is therefore switched off here to complete the locked state.
        door->SetEnabled(false);
        script->roomInsideTrigger = l.Obj("RoomTrigger");
        script->SleepTrigger = l.Obj("Bed");
        script->SleepCs = l.Obj("SleepCs");
        script->footCanvas = l.footCanvas;
        script->audioClips = LevelWorld::Clips(5);
    }
    // Not the opposite of DoorDisarmed: a door with its controller on but its tag cleared fails
    // both, so an incomplete switch cannot pass for either state.
    bool DoorArmed() const { return door->enabled() && LevelWorld::Armed(*doorObject); }
    bool DoorDisarmed() const { return !door->enabled() && LevelWorld::Disarmed(*doorObject); }

    LevelWorld l;
    Level4Manager* script = nullptr;
    GameObject* doorObject = nullptr;
    DoorController* door = nullptr;
};

TEST_F(Level4Test, StartUp) {
    Build(false);
    l.Mark();
    l.Begin();
    EXPECT_EQ(l.Journal(), Expect().On("Level").Objective(kHotel).Clip(0).Lines());
    EXPECT_TRUE(DoorDisarmed());
}

TEST_F(Level4Test, StepsInStoryOrder) {
    Build(true);
    l.Begin();
    // The rows are split over several Play calls because arming the door leaves no line in the
    // journal and has to be asserted between steps.
    l.Play({
        {"InteractWithManager", 0, Expect().Objective("").Off("FootCanvas").Off("Man").Off("ManCollider").On("Dialogue")},
        {"AfterDialogueEnd", 0, Expect().Off("Dialogue").On("Man").On("FootCanvas").Objective(kOpen).Clip(1)},
    });
    EXPECT_TRUE(DoorArmed());
    EXPECT_FALSE(script->InteractCollierMan->activeSelf()) << "the reception talk happens once";
    l.Play({{"OnOpenTheRoomDoor", 0, Expect().Objective(kCheck).Clip(2).On("RoomTrigger")}});
    EXPECT_TRUE(DoorDisarmed());
    l.Play({{"OntriggerInsideTrigger", 0, Expect().Off("RoomTrigger").Objective(kClose).Clip(3)}});
    EXPECT_TRUE(DoorArmed());
    // Sleeping takes six seconds, so at 5.9 s the cut-scene still runs and by 6.1 s the completion
    // panels are up.
    l.Play({
        {"OnClosetheDoor", 0, Expect().Objective(kRest).Clip(4).On("Bed")},
        {"OnInteractSleepTrigger", 5.9f, Expect().Off("Bed").On("SleepCs")},
        {nullptr, 0.2f, Expect().Off("SleepCs").On("FootCanvas/CompleteFoot").On("Canvas/CompleteCar")},
    });
    EXPECT_TRUE(DoorDisarmed());
    EXPECT_TRUE(l.Completed());
}

// The door's own arrival events drive the two door steps; between them it stays frozen.
TEST_F(Level4Test, TheDoorStepsFollowTheDoor) {
    Build(false);
    auto use = doorObject->GetComponent<UniversalInteraction>();
    // Using the door toggles it, and its open and close events call the two story steps, so this
    // test raises neither of them by name.
    TestWorld::Bind(use->OnPickup, door, "ToggleDoor");
    TestWorld::Bind(door->onDoorOpen, script, "OnOpenTheRoomDoor");
    TestWorld::Bind(door->onDoorClose, script, "OnClosetheDoor");
    l.Begin();
    // Arms the door; until then it is disarmed and the use below would not stand for a player's
    // action.
    l.Raise("AfterDialogueEnd");
    l.w.Step();

    use->PickUpItem();
    ASSERT_TRUE(l.w.StepUntil([&] { return script->roomInsideTrigger->activeSelf(); }, 600));
    EXPECT_TRUE(DoorDisarmed());
    // Taken after the opening step has disarmed the door, so any movement in the next two seconds
    // would show as a different rotation.
    const Quaternion openPose = doorObject->transform()->rotation();
    l.w.StepSeconds(2.0);
    EXPECT_EQ(doorObject->transform()->rotation(), openPose) << "frozen open until the room is checked";

    // Checking the room arms the door again, which lets the second use close it and bring up the
    // bed.
    l.Raise("OntriggerInsideTrigger");
    use->PickUpItem();
    ASSERT_TRUE(l.w.StepUntil([&] { return script->SleepTrigger->activeSelf(); }, 600));
    EXPECT_TRUE(DoorDisarmed());
    EXPECT_EQ(l.objective->text(), kRest);
}

TEST_F(Level4Test, APauseLengthensTheSleep) {
    Build(false);
    l.Begin();
    l.Raise("OnInteractSleepTrigger");
    // The cut-scene is on from the raise, so the condition becomes true when the sleep ends.
    EXPECT_TRUE(l.WaitsThroughAPause(6, [&] { return !script->SleepCs->activeSelf(); }));
}

TEST_F(Level4Test, SleepingWithoutAManagerOnlyEndsTheCutScene) {
    Build(false);
    l.Begin();
    l.Raise("OnInteractSleepTrigger");
    l.Mark();
    l.w.StepSeconds(6.1);
    // With a manager the two completion panels would follow this line.
    EXPECT_EQ(l.Journal(), Expect().Off("SleepCs").Lines());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Level4Test, ASecondCallRepeatsTheStep) {
    Build(false);
    l.Begin();
    // Arms the door first, so that the first closing has something to disarm and the repeat meets
    // a door already disarmed.
    l.Raise("OntriggerInsideTrigger");
    l.Raise("OnClosetheDoor");
    l.Mark();
    l.Raise("OnClosetheDoor");
    EXPECT_EQ(l.Journal(), Expect().Clip(4).Lines()) << "the objective and the bed are already as it sets them";
    EXPECT_TRUE(DoorDisarmed());
}

}  // namespace
