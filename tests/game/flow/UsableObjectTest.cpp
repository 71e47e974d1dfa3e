/*
 * Checks what happens when a player uses an object in the scene, and how a car's waypoint event is
 * raised. The first fixture builds a pool and a tagged machine that counts its pickup events;
 * tests call PickUpItem directly, send it as a message or go through the first-person controller,
 * then step the world, since destruction waits for the end of the frame. The use runs in a fixed
 * order: sound, event handlers, then the object's removal or return to the pool. The second
 * fixture drives cars round two waypoints and counts the events they raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/UniversalInteraction.h"
#include "Scripts/WaypointEvent.h"
#include "game/flow/SceneFields.h"
#include "platform/audio/AudioClip.h"
#include "platform/packages/AICarController.h"
#include "platform/packages/Arrow.h"
#include "platform/packages/Crosshair.h"
#include "platform/packages/FadingImpactMark.h"
#include "platform/packages/FirstPersonController.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/PositionalSound.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class UsableObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool = w.Add<ObjectPool>(w.Make("ObjectPool"));
        // Also steps the world once, so tests start with a machine that has already run.
        MakeMachine();
    }
    // Can be called again when the previous machine has been destroyed. It points machine and
    // usable at the new object, while the pickup count and the stillThere list carry on.
    void MakeMachine() {
        machine = w.Make("VendingMachine");
        machine->transform()->SetPosition({3, 0, 4});
        machine->SetTag("Usable");
        w.Add<BoxCollider>(machine);
        usable = w.Add<UniversalInteraction>(machine);
        // Captures the fixture rather than the machine, so the handler looks up whichever machine
        // is current when the event fires. It records whether the object still existed at that
        // moment.
        usable->OnPickup.AddListener([this] {
            ++pickups;
            stillThere.push_back(Ref<GameObject>(machine).exists());
        });
        w.Step();  // its first run
    }
    // Something the rig's weapons left in the machine: a mark and an arrow, active or not.
    FadingImpactMark* AddMark(const std::string& name, bool active) {
        GameObject* go = w.Make(name, machine, active);
        return w.Add<FadingImpactMark>(go);
    }
    Arrow* AddArrow(const std::string& name, bool active) {
        GameObject* go = w.Make(name, machine, active);
        // One unit above the machine's origin, which puts the arrow at (3, 1, 4) in the world.
        go->transform()->SetLocalPosition({0, 1, 0});
        auto* body = w.Add<Rigidbody>(go);
        // Kinematic body and trigger box are the stuck state; the tests tell a loosened arrow by
        // both being switched off.
        body->isKinematic = true;
        auto* box = w.Add<BoxCollider>(go);
        box->isTrigger = true;
        return w.Add<Arrow>(go);
    }

    TestWorld w;
    ObjectPool* pool = nullptr;
    GameObject* machine = nullptr;
    UniversalInteraction* usable = nullptr;
    int pickups = 0;
    std::vector<bool> stillThere;
};

TEST_F(UsableObjectTest, SoundPlaysAtTheObjectBeforeTheEvent) {
    usable->pickupSound = AudioClip::Create("coin_drop", 0.4f);
    usable->removeOnUse = false;
    // Runs inside the event, so a log that already holds one entry proves the sound was started
    // before the handlers.
    usable->OnPickup.AddListener([] { EXPECT_EQ(PositionalSound::Log().size(), 1u) << "the sound comes first"; });
    usable->PickUpItem();
    ASSERT_EQ(PositionalSound::Log().size(), 1u);
    const PositionalSound::Played& p = PositionalSound::Log()[0];
    EXPECT_EQ(p.clip, "coin_drop");
    // The machine's own position from MakeMachine.
    EXPECT_EQ(p.position, Vector3(3, 0, 4));
    EXPECT_EQ(p.volume, 0.75f);
    EXPECT_EQ(p.spatialBlend, 1.0f);
    EXPECT_EQ(p.pitch, 1.0f);
    EXPECT_EQ(p.minDistance, 1.0f);
    EXPECT_EQ(p.maxDistance, 500.0f);
}

// The default settings apply here: pool index 0 and removeOnUse true, which together mean the
// object is destroyed after use.
TEST_F(UsableObjectTest, UsedUpObjectIsDestroyedAfterItsHandlersAtTheEndOfTheFrame) {
    usable->PickUpItem();  // no sound set
    EXPECT_TRUE(PositionalSound::Log().empty());
    EXPECT_EQ(pickups, 1);
    EXPECT_EQ(stillThere, std::vector<bool>{true});
    EXPECT_TRUE(Ref<GameObject>(machine).exists()) << "destruction waits for the end of the frame";
    // Taken before the step because the raw machine pointer must not be used once the object is
    // gone, while the reference can still be asked whether it exists.
    Ref<GameObject> kept(machine);
    w.Step();
    EXPECT_FALSE(kept.exists());
}

TEST_F(UsableObjectTest, KeptObjectRaisesItsEventOnEveryUse) {
    FadingImpactMark* mark = AddMark("BulletHole", true);
    Arrow* arrow = AddArrow("Arrow", true);
    usable->removeOnUse = false;
    // Three uses within one frame, so neither an earlier use nor a missing step in between may
    // hold back the event.
    for (int i = 0; i < 3; ++i) usable->PickUpItem();
    w.Step();
    EXPECT_EQ(pickups, 3);
    EXPECT_TRUE(Ref<GameObject>(machine).exists());
    EXPECT_TRUE(machine->activeSelf());
    // What is stuck in an object that stays is left alone.
    EXPECT_EQ(mark->transform()->parent(), machine->transform());
    EXPECT_TRUE(mark->gameObject()->activeSelf());
    EXPECT_EQ(arrow->transform()->parent(), machine->transform());
    EXPECT_TRUE(arrow->body()->isKinematic);
    EXPECT_TRUE(arrow->box()->isTrigger);
    EXPECT_FALSE(arrow->falling);
}

TEST_F(UsableObjectTest, PooledObjectIsHandedBackNotDestroyed) {
    // Any index other than 0 used in these tests marks a pooled object. With removeOnUse still
    // true, the machine goes back to slot 3 instead of being destroyed.
    usable->objectPoolIndex = 3;
    usable->PickUpItem();
    w.Step();
    EXPECT_TRUE(Ref<GameObject>(machine).exists());
    EXPECT_EQ(machine->transform()->parent(), pool->transform());
    EXPECT_FALSE(machine->activeSelf());
    EXPECT_EQ(pool->AvailableCount(3), 1);
    EXPECT_EQ(pickups, 1);
}

// A pool index in a scene without a pool is a scene fault: the use goes as far as it can, the
// engine says what was missing, and the object stays where it is.
TEST_F(UsableObjectTest, APoolIndexWithoutAPoolInTheSceneIsOneErrorAndTheObjectStays) {
    w.engine.Destroy(pool->gameObject());
    // Lets the pool's destruction finish, so the use finds none in the scene.
    w.Step();
    GameObject* rig = w.Make("Player");
    // Three units in front of the machine along z, on the same x, so the rig faces its collider
    // without being turned.
    rig->transform()->SetPosition({3, 0, 1});
    auto* fps = w.Add<FirstPersonController>(rig);
    usable->objectPoolIndex = 3;
    w.Step();
    // Drops whatever the setup logged, so the count below covers the use alone.
    Log::Clear();
    // The use goes through the controller because the expected error names the PickUpItem message
    // and the component that received it.
    fps->Use();
    w.Step();
    EXPECT_EQ(pickups, 1) << "the event comes before the hand-back";
    EXPECT_TRUE(Ref<GameObject>(machine).exists());
    EXPECT_TRUE(machine->activeSelf());
    ASSERT_EQ(Log::Entries().size(), 1u);
    EXPECT_EQ(Log::Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(Log::Entries()[0].text,
              "Error in message PickUpItem of UniversalInteraction 'VendingMachine': NullReferenceError: no ObjectPool was found");
}

TEST_F(UsableObjectTest, StuckMarksAreParkedUnderThePoolAndArrowsLoosened) {
    // Index 0 destroys the machine and index 3 hands it to the pool; what was stuck in it must be
    // freed the same way in both cases.
    for (int index : {0, 3}) {
        SCOPED_TRACE(index);
        // The first pass destroyed the fixture's machine, so the second needs a new one.
        if (index != 0) MakeMachine();
        FadingImpactMark* mark = AddMark("BulletHole", true);
        // Inactive children have to be found as well, both this mark and the sleeping arrow below.
        FadingImpactMark* hidden = AddMark("OldHole", false);
        GameObject* decal = w.Make("Decal", mark->gameObject());
        mark->holder = Ref<GameObject>(decal);  // a mark may name another holder
        Arrow* arrow = AddArrow("Arrow", true);
        Arrow* sleeping = AddArrow("SleepingArrow", false);
        const Vector3 arrowAt = arrow->transform()->position();
        bool stuckDuringEvent = false;
        // Notes whether the arrow was still a child of the machine while the handlers ran. It
        // captures locals by reference, which is fine as the event is raised within this pass of
        // the loop.
        usable->OnPickup.AddListener([&] { stuckDuringEvent = arrow->transform()->parent() == machine->transform(); });
        usable->objectPoolIndex = index;
        usable->PickUpItem();
        w.Step();

        // The first mark is parked through the holder it names, the hidden one through its own
        // object.
        for (GameObject* holder : {decal, hidden->gameObject().get()}) {
            EXPECT_TRUE(Ref<GameObject>(holder).exists()) << holder->GetName();
            EXPECT_EQ(holder->transform()->parent(), pool->transform()) << holder->GetName();
            EXPECT_FALSE(holder->activeSelf()) << holder->GetName();
        }
        for (Arrow* a : {arrow, sleeping}) {
            SCOPED_TRACE(a->gameObject()->GetName());
            EXPECT_TRUE(Ref<GameObject>(a->gameObject()).exists());
            EXPECT_EQ(a->transform()->parent(), nullptr);
            EXPECT_FALSE(a->body()->isKinematic);
            EXPECT_FALSE(a->box()->isTrigger);
            // AddArrow sets no tag, so this one was given when the arrow was loosened, and the
            // player can then use the arrow itself.
            EXPECT_EQ(a->gameObject()->tag(), "Usable");
            EXPECT_TRUE(a->falling);
        }
        // Clearing the parent while keeping the local position would move the arrow from (3, 1, 4)
        // to (0, 1, 0).
        EXPECT_LT(Vec3::Distance(arrow->transform()->position(), arrowAt), 1e-5f) << "world pose kept";
        EXPECT_TRUE(stuckDuringEvent) << "the handlers run before anything is freed";
    }
}

TEST_F(UsableObjectTest, UseActionReachesTheComponentOnTheObjectAndItsAncestors) {
    GameObject* rig = w.Make("Player");
    rig->transform()->SetPosition({3, 0, 1});
    auto* fps = w.Add<FirstPersonController>(rig);
    auto* crosshair = w.Add<Crosshair>(w.Make("Crosshair"));
    crosshair->pickupSprite = Sprite::Create("hand");
    crosshair->normalSprite = Sprite::Create("dot");
    fps->crosshair = Ref<Crosshair>(crosshair);
    usable->removeOnUse = false;

    // The collider the rig aims at is a child; the machine above it answers the use.
    w.engine.Destroy(machine->GetComponent<BoxCollider>());
    GameObject* panel = w.Make("Panel", machine);
    w.Add<BoxCollider>(panel);
    machine->SetTag("Untagged");

    struct Case { const char* tag; int pickups; bool pickupPicture; };
    for (const Case& c : {Case{"Untagged", 0, false}, Case{"Usable", 1, true}}) {
        SCOPED_TRACE(c.tag);
        // Reset so each case counts its own uses from zero.
        pickups = 0;
        panel->SetTag(c.tag);
        // The step also completes the removal of the machine's collider before the first use.
        w.Step();
        fps->Use();
        EXPECT_EQ(pickups, c.pickups);
        EXPECT_EQ(crosshair->showingPickup(), c.pickupPicture);
    }
    EXPECT_EQ(crosshair->shownSprite(), crosshair->pickupSprite) << "the panel has no reticle of its own";
}

TEST_F(UsableObjectTest, OwnReticleIsWhatTheCrosshairShows) {
    usable->interactionReticle = Sprite::Create("coffee");
    // Read through the interface, so the sprite is available to code that knows nothing of
    // UniversalInteraction.
    const ReticleProvider& provider = *usable;
    EXPECT_EQ(provider.InteractionReticle(), usable->interactionReticle);

    GameObject* rig = w.Make("Player");
    rig->transform()->SetPosition({3, 0, 1});
    auto* fps = w.Add<FirstPersonController>(rig);
    auto* crosshair = w.Add<Crosshair>(w.Make("Crosshair"));
    crosshair->pickupSprite = Sprite::Create("hand");
    fps->crosshair = Ref<Crosshair>(crosshair);
    // No use is made here; aiming at the machine is enough to change the crosshair.
    w.Step(2);
    EXPECT_EQ(crosshair->shownSprite(), usable->interactionReticle);
}

TEST_F(UsableObjectTest, ComponentThatNeverRanPlaysItsSoundAtItsObject) {
    GameObject* crate = w.Make("Crate");
    crate->transform()->SetPosition({-5, 0, 2});
    auto* idle = w.Add<UniversalInteraction>(crate);
    // Must come before the first step. A position stored on the first run would be missing here,
    // so the sound has to take the object's position at the time of the call.
    idle->SetEnabled(false);  // disabled from the start: it never runs
    idle->pickupSound = AudioClip::Create("crate", 0.2f);
    idle->removeOnUse = false;
    w.Step();
    // The message must reach the component although it is disabled.
    crate->SendMessage("PickUpItem");
    ASSERT_EQ(PositionalSound::Log().size(), 1u);
    EXPECT_EQ(PositionalSound::Log()[0].position, Vector3(-5, 0, 2));
}

TEST_F(UsableObjectTest, RegisteredForSceneFiles) {
    const TypeInfo& type = UniversalInteraction::StaticType();
    struct Field { const char* name; const char* help; };
    for (const Field& f : {Field{"objectPoolIndex", "If this is a pooled object, set this number to its index in the object pool."},
                           Field{"removeOnUse", "True if this pickup should disappear when used/activated by player."},
                           Field{"pickupSound", "Sound to play when picking up this item."},
                           Field{"interactionReticle", "Optional reticle sprite for crosshair."}, Field{"OnPickup", ""}}) {
        const FieldInfo* info = type.FindField(f.name);
        ASSERT_NE(info, nullptr) << f.name;
        EXPECT_EQ(info->help, f.help) << f.name;
    }
    // These fields are registered without headings, so the second value in each pair is empty; the
    // comparison mainly guards names and order.
    EXPECT_EQ(SceneFields(type), (FieldLayout{{"objectPoolIndex", ""}, {"removeOnUse", ""}, {"pickupSound", ""},
                                              {"interactionReticle", ""}, {"OnPickup", ""}}));
    // Scenes and SendMessage reach the method by name, so renaming it would break them without a
    // compile error.
    EXPECT_NE(type.FindMethod("PickUpItem"), nullptr);
    UniversalInteraction fresh;
    EXPECT_EQ(fresh.objectPoolIndex, 0);
    EXPECT_TRUE(fresh.removeOnUse);
    EXPECT_NE(WaypointEvent::StaticType().FindField("OnLastWaypointReached"), nullptr);
    EXPECT_NE(WaypointEvent::StaticType().FindMethod("TriggerEvent"), nullptr);
}

class WaypointEventTest : public ::testing::Test {
protected:
    // A car that laps two waypoints 10 m apart.
    AICarController* MakeCar(const std::string& name, float x, bool withEvent, int* raised) {
        GameObject* car = w.Make(name);
        car->transform()->SetPosition({x, 0, 0});
        auto* ai = w.Add<AICarController>(car);
        for (float z : {10.0f, 20.0f}) {
            // Waypoints lie straight ahead of the start, at z 10 and 20 on the car's own x. Giving
            // cars different x values keeps their tracks apart.
            GameObject* wp = w.Make(name + "Waypoint" + std::to_string(int(z)));
            wp->transform()->SetPosition({x, 0, z});
            ai->waypoints.push_back(Ref<Transform>(wp->transform()));
        }
        // The counter is written through a pointer for as long as the car runs, so it must outlive
        // the stepping. It may be null only when no event is asked for.
        if (withEvent) w.Add<WaypointEvent>(car)->OnLastWaypointReached.AddListener([raised] { ++*raised; });
        return ai;
    }
    TestWorld w;
};

TEST_F(WaypointEventTest, EachCarRaisesItsOwnEventOnceWhateverItsLaps) {
    int first = 0, second = 0;
    AICarController* a = MakeCar("StrangerCar", 0, true, &first);
    AICarController* b = MakeCar("OtherCar", 50, true, &second);
    AICarController* plain = MakeCar("Truck", 100, false, nullptr);
    // Waits for three laps from both cars, so an event raised per lap would count 3 instead of 1.
    // The assertion ends the test if the laps are not done within the step limit.
    ASSERT_TRUE(w.StepUntil([&] { return a->lapsCompleted() >= 3 && b->lapsCompleted() >= 3; }, 5000));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_GE(plain->lapsCompleted(), 1);
    // The truck has no WaypointEvent, and reaching its last waypoint without one must not log an
    // error.
    for (const LogEntry& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

TEST_F(WaypointEventTest, EventAddedAfterTheLastWaypointIsNeverRaised) {
    AICarController* car = MakeCar("StrangerCar", 0, false, nullptr);
    ASSERT_TRUE(w.StepUntil([&] { return car->lapsCompleted() >= 1; }, 5000));
    int raised = 0;
    w.Add<WaypointEvent>(car->gameObject())->OnLastWaypointReached.AddListener([&] { ++raised; });
    // Two more laps pass with the component in place, so a car that announced its last waypoint on
    // every lap would be caught.
    ASSERT_TRUE(w.StepUntil([&] { return car->lapsCompleted() >= 3; }, 5000));
    EXPECT_EQ(raised, 0);
}

}  // namespace
