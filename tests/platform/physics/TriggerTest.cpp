/*
 * Builds small scenes, steps them and compares the trigger messages sent with the exact lines
 * expected. TriggerLog writes messages as text into one shared vector in order of arrival, so a
 * comparison checks receiver, subject, count and order together. A scene is laid out first and
 * then stepped, because a change to a transform, collider or body shows up in the log at the next
 * step. An object without a log leaves no line, so many expectations hold the volume's line alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// At namespace scope because the behaviours that fill it belong to game objects and hold no link
// to the running test. It outlives each fixture, so SetUp has to empty it.
std::vector<std::string> events;

// Writes "Receiver.enter(OtherObject:tag)" for every trigger message it gets.
class TriggerLog : public Behaviour {
    ENGINE_OBJECT(TriggerLog, Behaviour)
public:
    void OnTriggerEnter(Collider& other) override {
        Note("enter", other);
        // Runs after the line is noted, so a hook that switches objects off cannot lose the
        // message that set it off. An empty hook is skipped, since calling an empty std::function
        // throws.
        if (onEnter) onEnter();
    }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    std::function<void()> onEnter;

private:
    void Note(const char* what, Collider& other) {
        // Both names and the tag come from the object that holds the component or collider, not
        // from a parent or from the object with the rigid body.
        events.push_back(gameObject()->GetName() + "." + what + "(" + other.gameObject()->GetName() + ":" +
                         other.gameObject()->tag() + ")");
    }
};

ENGINE_REGISTER(TriggerLog) {}

using Events = std::vector<std::string>;

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }

    // A 2 m trigger box at the origin with a log.
    GameObject* MakeVolume(const std::string& name = "Volume", bool withBody = false) {
        GameObject* v = w.Make(name);
        auto* box = w.Add<BoxCollider>(v);
        box->isTrigger = true;
        box->size = Vector3(2);
        // Without a body the volume depends on the other side to bring one. When it has one,
        // kinematic keeps it where it was placed.
        if (withBody) w.Add<Rigidbody>(v)->isKinematic = true;
        w.Add<TriggerLog>(v);
        return v;
    }
    // A 1 m solid box at `at`, with a kinematic body when asked.
    GameObject* MakeMover(const std::string& name, Vector3 at, bool withBody = true) {
        GameObject* go = w.Make(name);
        // The position is set before the first step, so physics first sees the mover at `at` and
        // not at the origin.
        go->transform()->SetPosition(at);
        if (withBody) w.Add<Rigidbody>(go)->isKinematic = true;
        w.Add<BoxCollider>(go);
        return go;
    }
    // Moves by writing the transform, a jump with no path between. The overlap is judged where the
    // object stands at the next step.
    static void MoveTo(GameObject* go, Vector3 at) { go->transform()->SetPosition(at); }

    TestWorld w;
};

TEST_F(TriggerTest, EnterAndExitReachBothSidesOnceEach) {
    MakeVolume();
    // At x = 5 the mover spans 4.5 to 5.5 while the volume ends at 1, so the first step must stay
    // silent.
    GameObject* player = MakeMover("Player", {5, 0, 0});
    w.Add<TriggerLog>(player);
    w.Step();
    EXPECT_TRUE(events.empty());
    MoveTo(player, {0.5f, 0, 0});
    // At x = 0.5 the mover spans 0 to 1, inside the volume. Three steps are taken so that an enter
    // repeated for a lasting overlap would add lines and fail the comparison.
    w.Step(3);
    EXPECT_EQ(events, (Events{"Volume.enter(Player:Untagged)", "Player.enter(Volume:Untagged)"}));
    events.clear();
    MoveTo(player, {5, 0, 0});
    // The second step would show an exit that is sent again after the pair has parted.
    w.Step(2);
    EXPECT_EQ(events, (Events{"Volume.exit(Player:Untagged)", "Player.exit(Volume:Untagged)"}));
}

TEST_F(TriggerTest, ChildColliderIsReportedWithItsOwnObjectNotItsRoot) {
    MakeVolume();
    GameObject* player = w.Make("Player");
    player->SetTag("Player");
    player->transform()->SetPosition({5, 0, 0});
    w.Add<Rigidbody>(player)->isKinematic = true;
    // The root logs too, though it has no collider of its own. The exact list at the end therefore
    // also proves that the root stays silent when its child's collider enters.
    w.Add<TriggerLog>(player);
    GameObject* foot = w.Make("Foot", player);
    w.Add<BoxCollider>(foot);
    w.Add<TriggerLog>(foot);
    w.Step();
    MoveTo(player, {0, 0, 0});
    w.Step();
    // The root carries the body and the tag, but the collider's own object is what the volume
    // sees and what gets the message.
    EXPECT_EQ(events, (Events{"Volume.enter(Foot:Untagged)", "Foot.enter(Volume:Untagged)"}));
}

TEST_F(TriggerTest, DisabledBehaviourGetsNoMessage) {
    GameObject* v = MakeVolume();
    // Switches off the receiver but leaves the volume's collider at work. The mover has no log, so
    // a line could come from this behaviour alone.
    v->GetComponent<TriggerLog>()->SetEnabled(false);
    MakeMover("Player", {0, 0, 0});
    w.Step();
    EXPECT_TRUE(events.empty());
}

// One combination of bodies on the two sides. The expected enter is simply volumeBody ||
// moverBody.
struct BodyCase {
    const char* name;
    bool volumeBody, moverBody;
    bool expectEnter;
};

class TriggerBodyRule : public TriggerTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(TriggerBodyRule, OneSideNeedsARigidBody) {
    const BodyCase& c = GetParam();
    MakeVolume("Volume", c.volumeBody);
    MakeMover("Player", {0, 0, 0}, c.moverBody);
    w.Step();
    // Whether a line came is all that is compared, as the messages' text is covered by the tests
    // above.
    EXPECT_EQ(!events.empty(), c.expectEnter);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerBodyRule,
                         ::testing::Values(BodyCase{"NoBody", false, false, false},
                                           BodyCase{"BodyOnMover", false, true, true},
                                           BodyCase{"BodyOnVolume", true, false, true},
                                           BodyCase{"BothBodies", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, PartsOfOneBodyDoNotTriggerEachOther) {
    GameObject* car = MakeMover("Car", {0, 0, 0});
    GameObject* sensor = w.Make("Sensor", car);
    // The sensor's box lies over the car's box at the origin, and the car's body is the nearest
    // one above both. The overlap is real, so the silence comes from the shared body.
    w.Add<BoxCollider>(sensor)->isTrigger = true;
    w.Add<TriggerLog>(sensor);
    w.Step(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, TwoSolidCollidersReportNothing) {
    MakeMover("A", {0, 0, 0});
    // A spans -0.5 to 0.5 and B spans 0 to 1, so they overlap by half a metre and both have
    // bodies. What is lacking is a trigger on either side.
    GameObject* b = MakeMover("B", {0.5f, 0, 0});
    w.Add<TriggerLog>(b);
    w.Step();
    EXPECT_TRUE(events.empty());
}

// A way to end a contact other than by moving apart. An empty `restore` marks the cases where the
// collider is destroyed.
struct GoneCase {
    const char* name;
    // Takes the player's collider out of physics while it overlaps the volume.
    std::function<void(TestWorld&, GameObject* player, GameObject* volume)> remove;
    // Puts it back, if it can come back.
    std::function<void(GameObject* player, GameObject* volume)> restore;
};

class TriggerGone : public TriggerTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(TriggerGone, SendsNoExitAndForgetsThePair) {
    const GoneCase& c = GetParam();
    GameObject* volume = MakeVolume();
    GameObject* player = MakeMover("Player", {0, 0, 0});
    w.Add<TriggerLog>(player);
    w.Step();
    // Both sides log, so two lines prove that the contact exists before it is taken away. Without
    // this the silence checked below would mean nothing.
    ASSERT_EQ(events.size(), 2u);
    events.clear();
    c.remove(w, player, volume);
    w.Step(3);
    EXPECT_TRUE(events.empty()) << "no exit for a collider switched off or destroyed inside the volume";
    if (!c.restore) return;
    // Nothing has moved in the meantime, so the boxes overlap as soon as the collider is back. A
    // pair still remembered from before would send no second enter.
    c.restore(player, volume);
    w.Step();
    EXPECT_EQ(events, (Events{"Volume.enter(Player:Untagged)", "Player.enter(Volume:Untagged)"}))
        << "back on while overlapping is a new enter";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerGone,
    ::testing::Values(
        GoneCase{"PlayerDeactivated", [](TestWorld&, GameObject* p, GameObject*) { p->SetActive(false); },
                 [](GameObject* p, GameObject*) { p->SetActive(true); }},
        GoneCase{"VolumeDeactivated", [](TestWorld&, GameObject*, GameObject* v) { v->SetActive(false); },
                 [](GameObject*, GameObject* v) { v->SetActive(true); }},
        GoneCase{"ColliderDisabled",
                 [](TestWorld&, GameObject* p, GameObject*) { p->GetComponent<BoxCollider>()->SetEnabled(false); },
                 [](GameObject* p, GameObject*) { p->GetComponent<BoxCollider>()->SetEnabled(true); }},
        GoneCase{"PlayerDestroyed", [](TestWorld& w, GameObject* p, GameObject*) { w.engine.Destroy(p); }, nullptr},
        GoneCase{"VolumeColliderDestroyed",
                 [](TestWorld& w, GameObject*, GameObject* v) { w.engine.Destroy(v->GetComponent<BoxCollider>()); },
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, HandlerThatSwitchesTheVolumeOffEndsItsContactsQuietly) {
    GameObject* volume = MakeVolume();
    // Switches the volume off from inside its own enter message, while the step is still handing
    // messages out. The captured pointer is a local of this test, which outlives the steps that
    // call the hook.
    volume->GetComponent<TriggerLog>()->onEnter = [&] { volume->SetActive(false); };
    GameObject* a = MakeMover("A", {0, 0, 0});
    w.Step();
    EXPECT_EQ(events, (Events{"Volume.enter(A:Untagged)"}));
    events.clear();
    MoveTo(a, {9, 0, 0});
    w.Step(2);
    EXPECT_TRUE(events.empty());
    // Asks physics directly, because the empty log is not enough here: A has no log and the volume
    // is inactive, so a pair that was still kept could go unnoticed.
    EXPECT_FALSE(PhysicsWorld::Current()->InContact(*volume->GetComponent<Collider>(), *a->GetComponent<Collider>()));
}

TEST_F(TriggerTest, NothingIsDetectedWhileGameTimeStands) {
    MakeVolume();
    GameObject* player = MakeMover("Player", {5, 0, 0});
    w.Step();
    w.engine.SetTimeScale(0);
    MoveTo(player, {0, 0, 0});
    // The player already stands in the volume, but with a time scale of 0 these steps do not look
    // for overlaps. The enter comes with the first step after the scale is back at 1.
    w.Step(3);
    EXPECT_TRUE(events.empty());
    w.engine.SetTimeScale(1);
    w.Step();
    EXPECT_EQ(events.size(), 1u);
}

struct ShapeCase {
    const char* name;
    std::function<void(TestWorld&, GameObject*)> shape;  // gives the mover its collider
    Vector3 at;
    bool expectEnter;
};

class TriggerShapes : public TriggerTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TriggerShapes, OverlapFollowsTheShapes) {
    const ShapeCase& c = GetParam();
    MakeVolume();  // box from -1 to 1 on each axis
    GameObject* go = w.Make("Mover");
    go->transform()->SetPosition(c.at);
    w.Add<Rigidbody>(go)->isKinematic = true;
    // Called after the position and body are set and before the step, so a shape function may also
    // turn the object, as TurnedSmallBox does.
    c.shape(w, go);
    w.Step();
    EXPECT_EQ(!events.empty(), c.expectEnter);
}

void Sphere(TestWorld& w, GameObject* go) { w.Add<SphereCollider>(go)->radius = 0.5f; }
void SmallBox(TestWorld& w, GameObject* go) { w.Add<BoxCollider>(go)->size = Vector3(0.5f); }
void TurnedSmallBox(TestWorld& w, GameObject* go) {
    go->transform()->SetRotation(Quat::Euler(0, 45, 0));
    SmallBox(w, go);
}
void OffsetBox(TestWorld& w, GameObject* go) {
    auto* b = w.Add<BoxCollider>(go);
    b->size = Vector3(0.5f);
    b->center = {0, 0, 3};
}

// The volume ends at 1. The sphere at (1.4, 1.4) is 0.4 * sqrt(2) = 0.566 from the edge, more than
// its radius 0.5, though its bounds reach 0.9. At 1.45 it reaches 0.95 and hits. The small box at
// 1.3 reaches 1.05 and misses, and turned it reaches 0.946 and hits. The offset box sits at z = -3
// + 3 = 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerShapes,
    ::testing::Values(
        // The sphere's bounds reach the corner region, the sphere itself does not.
        ShapeCase{"SphereBesideCornerMisses", Sphere, {1.4f, 1.4f, 0}, false},
        ShapeCase{"SphereTouchingFaceHits", Sphere, {1.45f, 0, 0}, true},
        ShapeCase{"BoxJustOutsideMisses", SmallBox, {1.3f, 0, 0}, false},
        // Turned by 45 degrees the small box reaches 0.354 m out instead of 0.25 m.
        ShapeCase{"TurnedBoxReachesFurther", TurnedSmallBox, {1.3f, 0, 0}, true},
        ShapeCase{"CentreOffsetCounts", OffsetBox, {0, 0, -3}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, NonKinematicBodyMovesByItsVelocity) {
    GameObject* go = MakeMover("Ball", {0, 0, 0});
    auto body = go->GetComponent<Rigidbody>();
    body->velocity = {6, 0, 0};
    w.Step(60);
    EXPECT_NEAR(go->transform()->position().x, 0, 1e-4) << "kinematic bodies stay";
    // The velocity set while the body was kinematic is still there and now takes effect: 60 steps
    // at 6 m/s give 6 m, so a step lasts 1/60 s.
    body->isKinematic = false;
    w.Step(60);
    EXPECT_NEAR(go->transform()->position().x, 6, 1e-3);
    EXPECT_NEAR(go->transform()->position().y, 0, 1e-6) << "nothing falls";
}

}  // namespace

namespace {

// What physics keeps between steps (a collider's volume and rigid body) follows every change
// that must move it: each case changes one thing after a step has kept the old answer.
struct KeptCase {
    const char* name;
    // The player starts 5 m from the volume, out of it; this brings it in without moving the
    // player's own transform.
    std::function<void(TestWorld&, GameObject* player, GameObject* volume)> change;
};

class TriggerKept : public TriggerTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(TriggerKept, AChangeOfWhatAVolumeIsMadeOfIsSeenAtTheNextStep) {
    GameObject* volume = MakeVolume();
    GameObject* player = MakeMover("Player", {5, 0, 0});
    // Gives physics the chance to work out and keep both volumes while they are apart. The change
    // below then has to make the kept answer out of date.
    w.Step(2);
    ASSERT_TRUE(events.empty());
    GetParam().change(w, player, volume);
    w.Step();
    EXPECT_EQ(events, (Events{"Volume.enter(Player:Untagged)"}));
}

// The player spans 4.5 to 5.5 on x. The grown volume reaches 6, and the one with its centre
// shifted spans 4 to 6, so both take the player in.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerKept,
    ::testing::Values(
        KeptCase{"VolumeParentMoved",
                 [](TestWorld& w, GameObject*, GameObject* v) {
                     GameObject* holder = w.Make("Holder");
                     v->transform()->SetParent(holder->transform());
                     // The volume's own local values stay as they are. Its place in the world
                     // changes through the parent alone.
                     holder->transform()->SetPosition({5, 0, 0});
                 }},
        KeptCase{"PlayerGrandparentTurned",
                 [](TestWorld& w, GameObject* p, GameObject*) {
                     GameObject* top = w.Make("Top");
                     GameObject* mid = w.Make("Mid", top);
                     p->transform()->SetParent(mid->transform());
                     // A half turn about the vertical takes (5, 0, 0) to (-5, 0, 0); a move on top brings it home.
                     top->transform()->SetRotation(Quat::Euler(0, 180, 0));
                     // The changes are made two levels above the player, so they have to carry
                     // through `mid` to reach its collider.
                     top->transform()->SetPosition({5, 0, 0});
                 }},
        KeptCase{"VolumeGrown", [](TestWorld&, GameObject*, GameObject* v) { v->GetComponent<BoxCollider>()->size = Vector3(12); }},
        KeptCase{"VolumeCentreShifted",
                 [](TestWorld&, GameObject*, GameObject* v) { v->GetComponent<BoxCollider>()->center = {5, 0, 0}; }},
        KeptCase{"BodyGainedAbove",
                 [](TestWorld& w, GameObject* p, GameObject*) {
                     // A body-less player inside the volume counts once a parent of it brings a body.
                     p->GetComponent<Rigidbody>()->SetEnabled(false);
                     w.engine.Destroy(p->GetComponent<Rigidbody>());
                     w.Step();
                     GameObject* carrier = w.Make("Carrier");
                     p->transform()->SetParent(carrier->transform());
                     p->transform()->SetPosition({0, 0, 0});
                     // The player is inside the volume, but neither side has a body, so the pair
                     // does not count yet. The body added to the carrier is then the one thing
                     // that changes.
                     w.Step();
                     w.Add<Rigidbody>(carrier)->isKinematic = true;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
