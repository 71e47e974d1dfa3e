/*
 * Checks a trigger volume that raises event lists when a collider with the required tag enters or
 * leaves: one list at once and one after a delay for each direction. The fixture listens to the
 * four lists and records the name and game time of each raise, so tests can compare order as well
 * as timing. The enter and exit calls are mostly made by hand; one test moves a body and lets the
 * physics step deliver them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/CustomTriggerEvent.h"
#include "game/flow/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class CustomTriggerEventTest : public ::testing::Test {
protected:
    // The player stands inside the volume from the start, but neither object has a Rigidbody, so
    // the enters and exits that tests see come from their own calls.
    void SetUp() override {
        volume = w.Make("FuelStationTrigger");
        auto* box = w.Add<BoxCollider>(volume);
        box->isTrigger = true;
        box->size = {4, 4, 4};
        trigger = w.Add<CustomTriggerEvent>(volume);
        Record(trigger->TriggerEnterEvent, "enter");
        Record(trigger->TriggerEnterAfterDelay, "enter late");
        Record(trigger->TriggerExitEvent, "exit");
        Record(trigger->TriggerExitAfterDelay, "exit late");

        player = w.Make("Player");
        player->SetTag("Player");
        playerCollider = w.Add<BoxCollider>(player);
    }
    // The name is captured by value because the listener runs long after this call has returned.
    // Both vectors grow together, which keeps their indexes in step for TimeOf.
    void Record(EventList& list, std::string name) {
        list.AddListener([this, name] { events.push_back(name); times.push_back(Time::time()); });
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
    // Gives the time of the first raise with this name. The result is -1 if there was none, a
    // value that no game time takes, so a closeness check on it fails.
    float TimeOf(const std::string& name) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == name) return times[i];
        return -1;
    }

    TestWorld w;
    GameObject* volume = nullptr;
    CustomTriggerEvent* trigger = nullptr;
    GameObject* player = nullptr;
    BoxCollider* playerCollider = nullptr;
    std::vector<std::string> events;
    std::vector<float> times;
};

// The tag is read from the object that holds the collider and not from its parents, so the
// untagged feet of a tagged player are refused. An empty required tag lets any collider through,
// tagged or not.
TEST_F(CustomTriggerEventTest, TagOfTheCollidersOwnObjectDecides) {
    GameObject* child = w.Make("PlayerFeet", player);  // untagged child of the tagged player
    auto* childCollider = w.Add<BoxCollider>(child);
    GameObject* npc = w.Make("Shopkeeper");
    npc->SetTag("NPC");
    auto* npcCollider = w.Add<BoxCollider>(npc);

    struct Case { const char* what; std::string requiredTag; Collider* other; bool accepted; };
    for (const Case& c : {Case{"tagged player", "Player", playerCollider, true},
                          Case{"untagged child of the player", "Player", childCollider, false},
                          Case{"other tag", "Player", npcCollider, false},
                          Case{"empty tag, untagged", "", childCollider, true},
                          Case{"empty tag, other tag", "", npcCollider, true}}) {
        events.clear();
        trigger->requiredTag = c.requiredTag;
        trigger->OnTriggerEnter(*c.other);
        trigger->OnTriggerExit(*c.other);
        const std::vector<std::string> expected =
            c.accepted ? std::vector<std::string>{"enter", "exit"} : std::vector<std::string>{};
        EXPECT_EQ(events, expected) << c.what;
    }
}

// The component keeps no record of who is inside, so repeated enters are neither merged nor
// skipped.
TEST_F(CustomTriggerEventTest, EveryAcceptedEnterAndExitRaisesAgain) {
    for (int i = 0; i < 3; ++i) {
        trigger->OnTriggerEnter(*playerCollider);
        trigger->OnTriggerExit(*playerCollider);
    }
    EXPECT_EQ(Count("enter"), 3);
    EXPECT_EQ(Count("exit"), 3);
}

// The enter and exit delays run side by side. Both start at time 0, so the exit delay of 1 s ends
// before the enter delay of 2 s even though the enter came first. The tolerance leaves room for a
// delay to end on the next frame.
TEST_F(CustomTriggerEventTest, DelayedListsFollowTheirDelayOfGameTime) {
    trigger->enterDelay = 2;
    trigger->exitDelay = 1;
    trigger->OnTriggerEnter(*playerCollider);
    trigger->OnTriggerExit(*playerCollider);
    w.StepSeconds(2.5);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit", "exit late", "enter late"}));
    EXPECT_NEAR(TimeOf("exit late"), 1.0f, 0.02f);
    EXPECT_NEAR(TimeOf("enter late"), 2.0f, 0.02f);
}

// The first enter would be due at 2.0 s. The second, at 1.5 s, moves that to 3.5 s, so nothing has
// been raised at 3.4 s and one raise has come by 3.6 s.
TEST_F(CustomTriggerEventTest, ReentryRestartsThePendingDelay) {
    trigger->enterDelay = 2;
    trigger->OnTriggerEnter(*playerCollider);
    w.StepSeconds(1.5);
    // A second collider of the same player counts as another enter.
    auto* second = w.Add<BoxCollider>(player);
    trigger->OnTriggerEnter(*second);
    w.StepSeconds(1.9);
    EXPECT_EQ(Count("enter late"), 0);
    w.StepSeconds(0.2);
    EXPECT_EQ(Count("enter"), 2);
    EXPECT_EQ(Count("enter late"), 1);
    EXPECT_NEAR(TimeOf("enter late"), 3.5f, 0.02f);
    // A further 3 s would reveal a first delay that had been left running beside the second.
    w.StepSeconds(3);
    EXPECT_EQ(Count("enter late"), 1);
}

// The exit at 1 s starts its own delay, due at 1.5 s, and the enter that follows at once does not
// cancel it. That enter restarts the enter delay, which moves from 2 s to 3 s.
TEST_F(CustomTriggerEventTest, LeavingDoesNotCancelThePendingEnter) {
    trigger->enterDelay = 2;
    trigger->exitDelay = 0.5f;
    trigger->OnTriggerEnter(*playerCollider);
    w.StepSeconds(1);
    trigger->OnTriggerExit(*playerCollider);
    trigger->OnTriggerEnter(*playerCollider);
    w.StepSeconds(3);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit", "enter", "exit late", "enter late"}));
    EXPECT_NEAR(TimeOf("exit late"), 1.5f, 0.02f);
    EXPECT_NEAR(TimeOf("enter late"), 3.0f, 0.02f) << "counted from the re-entry";
}

// A delay of zero or less means that the delayed list is not raised at all, rather than raised at
// once. Listeners that need no delay belong on the immediate lists.
TEST_F(CustomTriggerEventTest, NoDelayStartsNoRoutine) {
    for (float delay : {0.0f, -1.0f}) {
        trigger->enterDelay = delay;
        trigger->exitDelay = delay;
        trigger->OnTriggerEnter(*playerCollider);
        trigger->OnTriggerExit(*playerCollider);
        EXPECT_EQ(trigger->RunningRoutineCount(), 0);
        w.StepSeconds(1);
        EXPECT_EQ(Count("enter late") + Count("exit late"), 0);
    }
}

// The frames go on while the time scale is 0, but the delay counts game time. After 5 s of
// standing still the whole second is still to run.
TEST_F(CustomTriggerEventTest, StoppedTimeHoldsThePendingDelay) {
    trigger->enterDelay = 1;
    trigger->OnTriggerEnter(*playerCollider);
    Time::SetTimeScale(0);
    w.StepSeconds(5);
    EXPECT_EQ(Count("enter late"), 0);
    Time::SetTimeScale(1);
    w.StepSeconds(1.05);
    EXPECT_EQ(Count("enter late"), 1);
}

// Deactivating the object ends its waiting routines, and activating it again does not bring them
// back. The immediate lists had already been raised, so their two entries remain.
TEST_F(CustomTriggerEventTest, DeactivatedObjectDropsThePendingLists) {
    trigger->enterDelay = 1;
    trigger->exitDelay = 1;
    trigger->OnTriggerEnter(*playerCollider);
    trigger->OnTriggerExit(*playerCollider);
    volume->SetActive(false);
    w.StepSeconds(0.1);
    volume->SetActive(true);
    w.StepSeconds(2);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(CustomTriggerEventTest, PhysicsDeliversEnterAndExit) {
    auto* body = w.Add<Rigidbody>(player);
    // Kinematic, so that the position set by the test is the one that the physics step sees, with
    // no gravity or push from a contact.
    body->isKinematic = true;
    // The player begins inside the volume, so it is moved out and a step is run first; the later
    // move is then a true enter. The volume reaches 2 units from its centre, and 20 is well clear
    // of it.
    player->transform()->SetPosition({20, 0, 0});
    w.Step();
    player->transform()->SetPosition({0, 0, 0});
    w.Step();
    EXPECT_EQ(events, std::vector<std::string>{"enter"});
    player->transform()->SetPosition({20, 0, 0});
    w.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
}

// Scene data refers to fields by these names, so renaming one in the class must show up here. Each
// name is paired with the heading it is registered under.
TEST_F(CustomTriggerEventTest, RegisteredForSceneFiles) {
    const FieldLayout expected{{"requiredTag", "Trigger Settings"},      {"TriggerEnterEvent", "Enter Events"},
                               {"TriggerEnterAfterDelay", "Enter Events"}, {"TriggerExitEvent", "Exit Events"},
                               {"TriggerExitAfterDelay", "Exit Events"},   {"enterDelay", "Delay Settings"},
                               {"exitDelay", "Delay Settings"}};
    EXPECT_EQ(SceneFields(CustomTriggerEvent::StaticType()), expected);
    // Made without a game object, since just the default values of its fields are read.
    CustomTriggerEvent fresh;
    EXPECT_EQ(fresh.requiredTag, "Player");
    EXPECT_EQ(fresh.enterDelay, 0.0f);
    EXPECT_EQ(fresh.exitDelay, 0.0f);
}

}  // namespace
