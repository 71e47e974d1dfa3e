#include <gtest/gtest.h>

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
        door = go->AddComponent<DoorController>();
        door->openAngle = angle;
        door->openSpeed = speed;
        door->isOpen = open;
        door->onDoorOpen.AddListener([this] { ++opened; });
        door->onDoorClose.AddListener([this] { ++closedEvents; });
        w.Step();
    }
    Quaternion Now() const { return go->transform()->rotation(); }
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

TEST_F(DoorControllerTest, OpeningRaisesOnceInTheFirstFrameBelowATenthOfADegree) {
    AddDoor();
    door->ToggleDoor();
    int eventFrames = 0;
    for (int i = 0; i < 600; ++i) {
        const int before = opened;
        w.Step();
        const float left = Quat::Angle(Now(), OpenPose());
        if (opened != before) {
            ++eventFrames;
            EXPECT_LT(left, 0.1f);
        } else if (opened == 0) {
            EXPECT_GE(left, 0.1f) << "frame " << i << " arrived without the event";
        }
    }
    EXPECT_EQ(eventFrames, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closedEvents, 0);
}

TEST_F(DoorControllerTest, OpenPoseIsATurnAboutWorldUpAfterTheClosedPose) {
    for (float angle : {90.0f, -90.0f, 45.0f}) {
        go->transform()->SetRotation(closed);
        opened = 0;
        // A step of 1 s x 60 per second reaches the target in one frame.
        AddDoor(angle, 60, true);
        EXPECT_EQ(opened, 1) << angle;
        EXPECT_LT(Quat::Angle(Now(), OpenPose(angle)), 0.1f) << angle;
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
    door->openSpeed = 0;
    w.Step();
    EXPECT_EQ(opened, 2);
}

TEST_F(DoorControllerTest, RegisteredForSceneFiles) {
    const TypeInfo& type = DoorController::StaticType();
    EXPECT_EQ(SceneFields(type), (FieldLayout{{"openAngle", ""}, {"openSpeed", ""}, {"isOpen", ""},
                                              {"onDoorOpen", ""}, {"onDoorClose", ""}}));
    DoorController fresh;
    EXPECT_EQ(fresh.openAngle, 90.0f);
    EXPECT_EQ(fresh.openSpeed, 2.0f);
    EXPECT_FALSE(fresh.isOpen);
    EXPECT_NE(type.FindMethod("ToggleDoor"), nullptr);
}

}  // namespace
