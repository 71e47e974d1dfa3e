/*
 * Checks how a door turns between its closed and open poses and when it raises its open and close
 * events. A test sets the closed rotation, calls AddDoor, then toggles the door and steps a
 * simulated world while two counters record the events. Speed 2 gives a gradual turn over many
 * frames; speed 60 covers the whole turn in one frame, so the order of events can be tested
 * without waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Scripts/DoorController.h"
#include "game/flow/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class DoorControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = w.Make("Door");
        go->transform()->SetRotation(closed);
    }
    // Adds the door and lets it run its first frame.
    void AddDoor(float angle = 90, float speed = 2, bool open = false) {
        // Settings and listeners go in before the Step, because the first frame already acts on
        // them: a door added open at speed 60 raises its open event inside this call.
        door = go->AddComponent<DoorController>();
        door->openAngle = angle;
        door->openSpeed = speed;
        door->isOpen = open;
        door->onDoorOpen.AddListener([this] { ++opened; });
        door->onDoorClose.AddListener([this] { ++closedEvents; });
        w.Step();
    }
    Quaternion Now() const { return go->transform()->rotation(); }
    // The turn about world up stands on the left, so it is applied after the closed pose. As the
    // closed rotation is tilted, the swapped product would be a different pose.
    Quaternion OpenPose(float angle = 90) const { return Quat::AngleAxis(angle, Vec3::Up()) * closed; }

    TestWorld w;
    GameObject* go = nullptr;
    DoorController* door = nullptr;
    Quaternion closed = Quat::Euler(10, 30, 5);
    int opened = 0;
    int closedEvents = 0;
};

TEST_F(DoorControllerTest, ClosedAtStartRaisesNothing) {
    AddDoor();
    w.Step(200);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closedEvents, 0);
    EXPECT_LT(Quat::Angle(Now(), closed), 0.1f);
}

// The arrival test as the door's rules give it, worked out here in double precision: |dot| capped
// at 1, an angle of 0 above 0.999999, else twice its arc cosine; arrived below 0.1 degrees. The
// cap makes anything within 2 acos(0.999999) = 0.162 degrees count as there.
bool PassesArrivalTest(const Quaternion& a, const Quaternion& b) {
    const double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
    const double d = std::min(std::fabs(dot), 1.0);
    return d > 0.999999 || 2.0 * std::acos(d) * 57.29578 < 0.1;
}

// The true turn between two rotations, in degrees.
double TrueAngle(const Quaternion& a, const Quaternion& b) {
    const double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
    // Unlike the arrival test, this has no cut to 0 near a dot of 1, so it still measures turns
    // below 0.162 degrees. The min keeps a dot rounded above 1 inside the domain of acos.
    return 2.0 * std::acos(std::min(std::fabs(dot), 1.0)) * 180.0 / 3.14159265358979;
}

TEST_F(DoorControllerTest, OpeningRaisesOnceInTheFirstFrameThatPassesTheArrivalTest) {
    AddDoor();
    door->ToggleDoor();
    int eventFrames = 0;
    bool sawOneBetween = false;
    for (int i = 0; i < 600; ++i) {
        const int before = opened;
        w.Step();
        const bool arrived = PassesArrivalTest(Now(), OpenPose());
        if (opened != before) {
            ++eventFrames;
            EXPECT_TRUE(arrived) << "frame " << i;
            EXPECT_LT(TrueAngle(Now(), OpenPose()), 0.163);
            // With 0.13 degrees left the dot is cos(0.065 degrees) = 0.99999936, above 0.999999,
            // so the door counts as arrived although 0.13 is not below 0.1.
            sawOneBetween = TrueAngle(Now(), OpenPose()) >= 0.1;
        } else if (opened == 0) {
            EXPECT_FALSE(arrived) << "frame " << i << " arrived without the event";
        }
    }
    EXPECT_EQ(eventFrames, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closedEvents, 0);
    EXPECT_TRUE(sawOneBetween) << "at this speed the event comes between 0.1 and 0.162 degrees short of open";
}

// A handler sees the event already counted: the door it closes again at once can be opened,
// and raise its open event, once more.
TEST_F(DoorControllerTest, TheFlagsAreSetBeforeTheEventIsRaised) {
    AddDoor(90, 60);
    int toggles = 0;
    door->onDoorOpen.AddListener([&] {
        // Only the first open event toggles back; the second, two frames later, leaves the door
        // open.
        if (toggles++ == 0) door->ToggleDoor();
    });
    door->ToggleDoor();
    w.Step();
    ASSERT_EQ(opened, 1);
    w.Step();
    EXPECT_EQ(closedEvents, 1) << "the close counts: the door had already been counted open";
    door->ToggleDoor();
    w.Step();
    EXPECT_EQ(opened, 2) << "the handler's toggle re-armed the open event after it was set, not before";
}

// The door reads and writes its world rotation: a parent that turns neither moves its poses nor
// carries the door with it.
TEST_F(DoorControllerTest, UnderARotatedParentTheDoorTurnsInWorldSpace) {
    GameObject* frame = w.Make("Frame");
    frame->transform()->SetRotation(Quat::Euler(0, 45, 20));
    // Replaces the fixture's door object, so that AddDoor and Now work on the parented one.
    go = w.Make("HingedDoor", frame);
    go->transform()->SetRotation(closed);
    AddDoor();
    door->ToggleDoor();
    ASSERT_TRUE(w.StepUntil([&] { return opened == 1; }, 1000));
    // Read back through the frame, in single precision, the pose is a few thousandths off.
    EXPECT_LT(TrueAngle(Now(), OpenPose()), 0.2) << "open is a turn about the world's up, not the frame's";

    frame->transform()->SetRotation(Quat::Euler(0, 90, 0));
    EXPECT_GT(TrueAngle(Now(), OpenPose()), 10.0) << "carried off by the frame for now";
    // The door keeps turning toward its target after the event, which is what undoes the frame's
    // turn.
    w.Step(300);
    EXPECT_LT(TrueAngle(Now(), OpenPose()), 0.05) << "and back to the same world pose";
}

TEST_F(DoorControllerTest, OpenPoseIsATurnAboutWorldUpAfterTheClosedPose) {
    for (float angle : {90.0f, -90.0f, 45.0f}) {
        go->transform()->SetRotation(closed);
        opened = 0;
        // A step of 1 s x 60 per second reaches the target in one frame.
        AddDoor(angle, 60, true);
        EXPECT_EQ(opened, 1) << angle;
        EXPECT_LT(Quat::Angle(Now(), OpenPose(angle)), 0.1f) << angle;
        // The old door has to be gone before the next is added, or two of them would turn the same
        // object.
        Engine::Current().Destroy(door);
        w.Step();
    }
}

TEST_F(DoorControllerTest, OpenInTheSceneStartsOpeningInTheFirstFrame) {
    AddDoor(90, 2, true);
    EXPECT_GT(Quat::Angle(Now(), closed), 0.5f);
    EXPECT_TRUE(w.StepUntil([&] { return opened == 1; }, 1000));
}

TEST_F(DoorControllerTest, ToggledBackBeforeArrivingOpenRaisesNothing) {
    AddDoor();
    door->ToggleDoor();
    w.Step(10);
    // Ten frames at speed 2 fall short of open, so this turns the door round in mid-swing. As it
    // has never been open, coming back to closed raises no close event either.
    door->ToggleDoor();
    w.Step(600);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closedEvents, 0);
}

TEST_F(DoorControllerTest, CloseEventRearmedByAnOpeningThatNeverArrived) {
    AddDoor();
    door->ToggleDoor();
    ASSERT_TRUE(w.StepUntil([&] { return opened == 1; }, 1000));
    door->ToggleDoor();
    ASSERT_TRUE(w.StepUntil([&] { return closedEvents == 1; }, 1000));
    w.Step(100);
    EXPECT_EQ(closedEvents, 1);

    door->ToggleDoor();
    w.Step(10);
    // The same short swing as in the test above, but this door has been open once, so its return
    // to closed does raise an event.
    door->ToggleDoor();
    ASSERT_TRUE(w.StepUntil([&] { return closedEvents == 2; }, 1000));
    EXPECT_EQ(opened, 1);
}

TEST_F(DoorControllerTest, StoppedTimeHoldsTheDoor) {
    AddDoor();
    Time::SetTimeScale(0);
    door->ToggleDoor();
    w.Step(300);
    EXPECT_EQ(opened, 0);
    EXPECT_LT(Quat::Angle(Now(), closed), 0.1f);
    EXPECT_EQ(Quat::Dot(Now(), closed), Quat::Dot(closed, closed));
}

TEST_F(DoorControllerTest, StepThatCoversTheWholeTurnLandsExactlyOnTarget) {
    AddDoor(90, 60);
    door->ToggleDoor();
    w.Step();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Quat::Angle(Now(), OpenPose()), 0.0f);
    // The dot pins the sign as well as the rotation: the negated quaternion is the same pose but
    // would give -1.
    EXPECT_NEAR(Quat::Dot(Now(), OpenPose()), 1.0f, 1e-6f);
}

TEST_F(DoorControllerTest, HandlerThatDisablesTheDoorFreezesItUntilEnabled) {
    AddDoor();
    door->onDoorOpen.AddListener([this] { door->SetEnabled(false); });
    door->ToggleDoor();
    ASSERT_TRUE(w.StepUntil([&] { return opened == 1; }, 1000));
    const Quaternion frozen = Now();
    w.Step(50);
    EXPECT_EQ(Quat::Dot(Now(), frozen), Quat::Dot(frozen, frozen));
    EXPECT_LT(Quat::Angle(Now(), OpenPose()), 0.1f);

    // The open event was counted before the door froze, so enabling the door again does not repeat
    // it.
    door->SetEnabled(true);
    w.Step(200);
    EXPECT_EQ(opened, 1);
    door->ToggleDoor();
    ASSERT_TRUE(w.StepUntil([&] { return closedEvents == 1; }, 1000));
    EXPECT_LT(Quat::Angle(Now(), closed), 0.1f);
    EXPECT_EQ(opened, 1);
}

TEST_F(DoorControllerTest, NegatedQuaternionCountsAsTheSameRotation) {
    AddDoor(90, 60);
    door->ToggleDoor();
    w.Step();
    ASSERT_EQ(opened, 1);
    door->ToggleDoor();
    w.Step();
    ASSERT_EQ(closedEvents, 1);
    // The same pose with the other sign: arriving from it still counts.
    go->transform()->SetRotation(-OpenPose());
    door->ToggleDoor();
    // With speed 0 the door cannot move, so only the arrival test can raise the event, and it sees
    // a dot near -1 here. Without the absolute value that would read as 360 degrees away.
    door->openSpeed = 0;
    w.Step();
    EXPECT_EQ(opened, 2);
}

TEST_F(DoorControllerTest, RegisteredForSceneFiles) {
    const TypeInfo& type = DoorController::StaticType();
    EXPECT_EQ(SceneFields(type), (FieldLayout{{"openAngle", ""}, {"openSpeed", ""}, {"isOpen", ""},
                                              {"onDoorOpen", ""}, {"onDoorClose", ""}}));
    // A door without scene values keeps these defaults; the default arguments of AddDoor repeat
    // them.
    DoorController fresh;
    EXPECT_EQ(fresh.openAngle, 90.0f);
    EXPECT_EQ(fresh.openSpeed, 2.0f);
    EXPECT_FALSE(fresh.isOpen);
    EXPECT_NE(type.FindMethod("ToggleDoor"), nullptr);
}

}  // namespace
