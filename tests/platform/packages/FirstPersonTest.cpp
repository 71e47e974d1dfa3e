/*
 * Drives a first-person rig through a small simulated world and checks what using, looking and
 * walking do, then how the crosshair picture follows the aim. Messages and trigger events end up
 * as strings in one list shared by the helper components, so a test can compare both their number
 * and their order. The base fixture puts the rig at the origin with its camera 1.6 m up, and tests
 * place boxes ahead of it along z. The crosshair fixture builds on that rig; its picture and hand
 * animation follow the aim when the world steps, so those tests step before they look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/packages/FirstPersonController.h"
#include "platform/packages/ReticleProvider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Entries read like "Item.PickUpItem" or "enter Player". The list outlives a single test, so the
// fixture has to empty it.
std::vector<std::string> calls;

// Answers the use message, optionally with a reticle of its own.
class Pickup : public Behaviour, public ReticleProvider {
    ENGINE_OBJECT(Pickup, Behaviour)
public:
    // Left empty, the object still answers the use message but offers no picture of its own, and
    // the crosshair then falls back to its pickup sprite.
    Ref<Sprite> reticle;
    void PickUpItem() { calls.push_back(gameObject()->GetName() + ".PickUpItem"); }
    Ref<Sprite> InteractionReticle() const override { return reticle; }
};

// Binds the name to the member function so the use message can find it. Nothing here calls
// PickUpItem directly.
ENGINE_REGISTER(Pickup) {
    t.Method("PickUpItem", &Pickup::PickUpItem);
}

class TriggerNotes : public Behaviour {
    ENGINE_OBJECT(TriggerNotes, Behaviour)
public:
    // Notes the name of whoever came in, not of the volume, which is why a walk through "Doorway"
    // reads "enter Player".
    void OnTriggerEnter(Collider& other) override { calls.push_back("enter " + other.gameObject()->GetName()); }
    void OnTriggerExit(Collider& other) override { calls.push_back("exit " + other.gameObject()->GetName()); }
};

ENGINE_REGISTER(TriggerNotes) {}

class FirstPersonTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        GameObject* rigObject = w.Make("Player");
        rigObject->SetTag("Player");
        GameObject* cam = w.Make("Camera", rigObject);
        // The same height as the boxes from Thing, so the level starting view meets them at their
        // middle.
        cam->transform()->SetLocalPosition({0, 1.6f, 0});
        rig = w.Add<FirstPersonController>(rigObject);
        rig->playerCamera = Ref<Transform>(cam->transform());
    }
    // A 1 m box straight ahead of the camera, `distance` metres away.
    GameObject* Thing(const std::string& name, float distance, const std::string& tag = "Usable", GameObject* parent = nullptr) {
        GameObject* go = w.Make(name, parent);
        go->SetTag(tag);
        // Sets the world position after parenting, so the box lands in front of the camera
        // whatever parent it was given. Its near face is half a metre closer than the distance: 2
        // gives 1.5.
        go->transform()->SetPosition({0, 1.6f, distance});
        w.Add<BoxCollider>(go);
        return go;
    }
    // A trigger volume that notes who enters and leaves it.
    GameObject* Volume(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* go = w.Make(name);
        go->transform()->SetPosition(at);
        auto* box = w.Add<BoxCollider>(go);
        box->isTrigger = true;
        box->size = size;
        w.Add<TriggerNotes>(go);
        return go;
    }
    FirstPersonController* rig = nullptr;
    TestWorld w;
};

TEST_F(FirstPersonTest, RigGetsABodyAndColliderSoTriggersSeeIt) {
    // The fixture added nothing but the controller, so the body and box found here must have been
    // brought by the controller itself.
    auto body = rig->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_NE(rig->GetComponent<BoxCollider>(), nullptr);
}

TEST_F(FirstPersonTest, UseReachesEveryAnswerOnTheObjectAndItsAncestors) {
    GameObject* shelf = w.Make("Shelf");
    w.Add<Pickup>(shelf);
    // Has no answer of its own and must not end the climb: the message goes to both pickups on the
    // item, passes this object and still reaches the shelf.
    GameObject* middle = w.Make("Middle", shelf);
    GameObject* item = Thing("Item", 2, "Usable", middle);
    w.Add<Pickup>(item);
    w.Add<Pickup>(item);
    rig->Use();
    EXPECT_EQ(calls, (std::vector<std::string>{"Item.PickUpItem", "Item.PickUpItem", "Shelf.PickUpItem"}));
}

TEST_F(FirstPersonTest, UseIgnoresWhatIsNotTaggedUsableOrOutOfReach) {
    GameObject* parent = w.Make("Parent");
    parent->SetTag("Usable");
    w.Add<Pickup>(parent);
    // The parent is tagged and would answer, so this fails if the tag were looked up along the
    // ancestors.
    GameObject* plain = Thing("Plain", 2, "Untagged", parent);
    w.Add<Pickup>(plain);
    rig->Use();
    EXPECT_TRUE(calls.empty()) << "only the hit collider's own tag counts";

    // Takes the near box out of the line of sight. Left on, it would block the ray and the reach
    // check below would pass without testing the reach.
    plain->SetActive(false);
    GameObject* far = Thing("Far", rig->useReach + 1);
    w.Add<Pickup>(far);
    rig->Use();
    EXPECT_TRUE(calls.empty());
}

TEST_F(FirstPersonTest, UseOfAThingWithoutAnswerIsQuiet) {
    Thing("Rock", 2);
    // Emptied after the setup, so whatever is found afterwards was logged by Use.
    Log::Clear();
    rig->Use();
    EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(FirstPersonTest, LookAtAimsTheCameraAtTheTarget) {
    GameObject* side = Thing("Side", 0);
    // Off to the side and a metre below the eye, so aiming needs both a turn and a tilt. The box
    // spans x 1.5 to 2.5, which the view along x 0 misses until LookAt. The tilt must fall to the
    // camera, as the rig's forward stays level.
    side->transform()->SetPosition({2, 0.6f, 2});
    w.Add<Pickup>(side);
    EXPECT_EQ(rig->AimedCollider(), nullptr);
    rig->LookAt(side->transform()->position());
    ASSERT_NE(rig->AimedCollider(), nullptr);
    EXPECT_EQ(rig->AimedCollider()->gameObject(), side);
    EXPECT_NEAR(rig->transform()->forward().y, 0, 1e-5) << "the rig only turns about the vertical";
}

TEST_F(FirstPersonTest, WalkingThroughATriggerVolumeRaisesEnterAndExit) {
    // Spans z 4.5 to 5.5, wholly between the start at 0 and the goal at 10, so the walk has to
    // give one enter and one exit.
    Volume("Doorway", {0, 1, 5}, {4, 2, 1});
    GameObject* goal = w.Make("Goal");
    goal->transform()->SetPosition({0, 0, 10});
    rig->WalkTo(goal->transform());
    ASSERT_TRUE(w.StepUntil([&] { return rig->travel() == PhysicsMover::Travel::Arrived; }, 600));
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Player", "exit Player"}));
    EXPECT_NEAR(rig->transform()->position().z, 10, 1e-3);
    // 10 m at 4 m/s.
    EXPECT_NEAR(w.engine.time(), 2.5, 0.05);
}

TEST_F(FirstPersonTest, WalkToAVolumeEndsInsideIt) {
    // Spans z 6 to 10, and the walk heads for its middle at 8. An exit in the list would mean the
    // rig had run out at the far side.
    GameObject* volume = Volume("Shop", {0, 1, 8}, {4, 2, 4});
    rig->WalkTo(volume->transform());
    ASSERT_TRUE(w.StepUntil([&] { return rig->travel() == PhysicsMover::Travel::Arrived; }, 600));
    // One step beyond the arrival, so that an exit raised late would still be noted.
    w.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Player"}));
}

TEST_F(FirstPersonTest, SwitchingTheRigOffEndsTheWalk) {
    GameObject* goal = w.Make("Goal");
    goal->transform()->SetPosition({0, 0, 50});
    rig->WalkTo(goal->transform());
    w.Step(10);
    // The state is read with no step in between, so the walk has to end within the call that
    // switches the object off.
    rig->gameObject()->SetActive(false);
    EXPECT_EQ(rig->travel(), PhysicsMover::Travel::Stopped);
    EXPECT_EQ(rig->travelNote(), "the player is no longer on foot");
}

// --- crosshair -----------------------------------------------------------------------------

class CrosshairTest : public FirstPersonTest {
protected:
    void SetUp() override {
        // Has to run first: it makes the rig that is given the crosshair below.
        FirstPersonTest::SetUp();
        GameObject* hud = w.Make("Hud");
        cross = w.Add<Crosshair>(hud);
        cross->image = Ref<Image>(w.Add<Image>(hud));
        cross->normalSprite = normal;
        cross->pickupSprite = pickup;
        cross->handButtonAnimation = Ref<TweenAnimation>(w.Add<TweenAnimation>(hud));
        // Far longer than the few steps these tests take, so the animation cannot run out and be
        // mistaken for one that was stopped.
        cross->handButtonAnimation->duration = 100;
        rig->crosshair = Ref<Crosshair>(cross);
    }
    Crosshair* cross = nullptr;
    Ref<Sprite> normal = Sprite::Create("crosshair"), pickup = Sprite::Create("crosshair_pickup"),
                own = Sprite::Create("door_reticle");
};

struct AimCase {
    const char* name;
    const char* tag;
    int provider;  // 0 none, 1 without a reticle, 2 with its own
    const char* expectSprite;
    bool expectHandPlays;
};

class CrosshairAim : public CrosshairTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(CrosshairAim, PictureFollowsWhatTheViewRestsOn) {
    const AimCase& c = GetParam();
    GameObject* thing = Thing("Thing", 2, c.tag);
    // An empty reference differs from adding no Pickup at all: with 1 the object answers but has
    // no picture, with 0 nothing answers.
    if (c.provider > 0) w.Add<Pickup>(thing)->reticle = c.provider == 2 ? own : Ref<Sprite>();
    // Gives the untagged case a known picture to start from, which the step must leave or set
    // again.
    cross->image->sprite = normal;
    w.Step();
    EXPECT_EQ(cross->image->sprite->GetName(), c.expectSprite);
    EXPECT_EQ(cross->handButtonAnimation->isPlaying(), c.expectHandPlays);
}

// The rows separate three rules: the tag alone brings the pickup picture, the hand also needs an
// answer, and a reticle of the object's own replaces the picture and keeps the hand still.
INSTANTIATE_TEST_SUITE_P(Cases, CrosshairAim,
                         ::testing::Values(AimCase{"Untagged", "Untagged", 1, "crosshair", false},
                                           AimCase{"UsableWithoutAnswer", "Usable", 0, "crosshair_pickup", false},
                                           AimCase{"UsableWithoutReticle", "Usable", 1, "crosshair_pickup", true},
                                           AimCase{"UsableWithReticle", "Usable", 2, "door_reticle", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrosshairTest, LookingAwayRestoresTheNormalPictureAndTogglesTheHandPause) {
    GameObject* thing = Thing("Thing", 2);
    w.Add<Pickup>(thing);
    w.Step();
    ASSERT_TRUE(cross->showingPickup());
    ASSERT_TRUE(cross->handButtonAnimation->isPlaying());
    // A point behind the rig at eye height, which turns the view right away from the box.
    rig->LookAt({0, 1.6f, -5});
    w.Step();
    EXPECT_EQ(cross->image->sprite, normal);
    EXPECT_TRUE(cross->handButtonAnimation->isPaused());
    // An odd number of steps matters: a pause toggled on each of them would end up playing, while
    // after an even number it would look paused again.
    w.Step(3);
    EXPECT_TRUE(cross->handButtonAnimation->isPaused()) << "toggled once, not every frame";
    rig->LookAt(thing->transform()->position());
    w.Step();
    EXPECT_EQ(cross->image->sprite, pickup);
    EXPECT_FALSE(cross->handButtonAnimation->isPaused()) << "aiming again plays it";
}

}  // namespace
