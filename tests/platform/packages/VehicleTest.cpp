/*
 * Checks two kinds of car in a stepped world: one driven to a target on request, and one that laps
 * a list of waypoints by itself. The first moves while it is enabled with its engine running, and
 * ends its drive by arriving, by touching the target's collider or by losing its engine. The
 * second sends TriggerEvent to its own object at the end of the first lap and stays silent on
 * later ones. Most expectations come from speed times stepped time, so changing a speed, a
 * distance or a wait means working out the others again.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/packages/AICarController.h"
#include "platform/packages/CarController.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Counts the last-waypoint calls its car sends.
class LapListener : public Behaviour {
    ENGINE_OBJECT(LapListener, Behaviour)
public:
    // Counted per instance, so with two cars the test can tell whose lap was reported.
    int calls = 0;
    void TriggerEvent() { ++calls; }
};

// The car sends its call by name, so this string must stay equal to the one it sends.
ENGINE_REGISTER(LapListener) {
    t.Method("TriggerEvent", &LapListener::TriggerEvent);
}

class VehicleTest : public ::testing::Test {
protected:
    GameObject* Marker(const std::string& name, Vector3 at) {
        GameObject* go = w.Make(name);
        go->transform()->SetPosition(at);
        return go;
    }
    // An AI car at the origin on a square path of four waypoints 20 m apart.
    AICarController* AiCar(const std::string& name) {
        GameObject* car = w.Make(name);
        auto* ai = w.Add<AICarController>(car);
        ai->speed = 20;
        ai->reachRadius = 1;
        // The car starts on the last of these corners, so the first lap is four whole sides, 80 m,
        // or 4 s at this speed.
        const Vector3 corners[] = {{20, 0, 0}, {20, 0, 20}, {0, 0, 20}, {0, 0, 0}};
        int i = 0;
        // The car's name goes into the marker's name, so two cars in one world get paths with
        // distinct names.
        for (const Vector3& c : corners) ai->waypoints.emplace_back(Marker(name + "Wp" + std::to_string(i++), c)->transform());
        return ai;
    }
    TestWorld w;
};

struct CarCase {
    const char* name;
    bool enabled, engineRunning, expectMoves;
};

class CarDrive : public VehicleTest, public ::testing::WithParamInterface<CarCase> {};

TEST_P(CarDrive, MovesOnlyWhileEnabledWithTheEngineRunning) {
    const CarCase& c = GetParam();
    GameObject* car = w.Make("Car");
    auto* controller = w.Add<CarController>(car);
    controller->engineRunning = c.engineRunning;
    // Both switches are set before DriveTo, so these cases cover a car that may not start at all.
    // An engine lost on the way has its own test.
    controller->SetEnabled(c.enabled);
    GameObject* goal = Marker("Goal", {0, 0, 30});
    controller->DriveTo(goal->transform());
    // Covering 30 m in this time takes at least 10 m/s, so a default speed below that would fail
    // the moving case.
    w.StepSeconds(3);
    EXPECT_EQ(car->transform()->position().z > 0, c.expectMoves) << "z " << car->transform()->position().z;
    if (c.expectMoves) {
        EXPECT_EQ(controller->travel(), PhysicsMover::Travel::Arrived);
        EXPECT_NEAR(car->transform()->position().z, 30, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CarDrive,
                         ::testing::Values(CarCase{"EnabledRunning", true, true, true},
                                           CarCase{"EngineOff", true, false, false},
                                           CarCase{"Disabled", false, true, false},
                                           CarCase{"DisabledEngineOff", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, EngineStoppingOnTheWayEndsTheDriveWhereTheCarStands) {
    GameObject* car = w.Make("Car");
    auto* controller = w.Add<CarController>(car);
    // Far enough that the car is still under way after one second; arriving early would leave a
    // different travel state.
    controller->DriveTo(Marker("Goal", {0, 0, 100})->transform());
    w.StepSeconds(1);
    controller->engineRunning = false;
    // The car gets one step to notice the flag. Its position is taken after that, so the later
    // comparison can be exact.
    w.Step();
    const float stoodAt = car->transform()->position().z;
    w.StepSeconds(2);
    EXPECT_EQ(car->transform()->position().z, stoodAt);
    EXPECT_EQ(controller->travel(), PhysicsMover::Travel::Stopped);
    EXPECT_EQ(controller->travelNote(), "the car's engine stopped");
}

TEST_F(VehicleTest, DriveEndsWhenTheCarTouchesTheTargetsCollider) {
    GameObject* car = w.Make("Car");
    w.Add<BoxCollider>(car)->size = {2, 1, 4};
    auto* controller = w.Add<CarController>(car);
    GameObject* pump = Marker("Pump", {0, 0, 50});
    w.Add<BoxCollider>(pump)->size = {2, 2, 2};
    controller->DriveTo(pump->transform());
    ASSERT_TRUE(w.StepUntil([&] { return controller->travel() == PhysicsMover::Travel::Arrived; }, 600));
    // The pump's near face is at 50 - 1 = 49 and the car reaches 2 m ahead of its centre, so they
    // touch at 47. The tolerance leaves room for the length of a step.
    EXPECT_NEAR(car->transform()->position().z, 47, 0.3f) << "stops at the pump, not inside it";
}

TEST_F(VehicleTest, AiCarReportsTheLastWaypointOnceAndKeepsLapping) {
    AICarController* ai = AiCar("Stranger");
    auto* listener = w.Add<LapListener>(ai->gameObject());
    // One lap is 80 m at 20 m/s.
    w.StepSeconds(4.5);
    EXPECT_EQ(ai->lapsCompleted(), 1);
    EXPECT_EQ(listener->calls, 1);
    // Now 13 s in all, or 260 m: three laps of 80 m and about 20 m more, which puts the car near
    // the first corner and well away from the origin.
    w.StepSeconds(8.5);
    EXPECT_GE(ai->lapsCompleted(), 3);
    EXPECT_EQ(listener->calls, 1) << "later laps raise nothing";
    EXPECT_GT(Vec3::Distance(ai->transform()->position(), {0, 0, 0}), 1.0f) << "still driving";
}

TEST_F(VehicleTest, EachAiCarReportsItsOwnLastWaypoint) {
    AICarController* first = AiCar("First");
    AICarController* second = AiCar("Second");
    // A lap takes this car 8 s, so it has reported nothing at 4.5 s and once at 9 s. By then the
    // other car is on its third lap and must still count one.
    second->speed = 10;  // half as fast: its lap ends later
    auto* l1 = w.Add<LapListener>(first->gameObject());
    auto* l2 = w.Add<LapListener>(second->gameObject());
    w.StepSeconds(4.5);
    EXPECT_EQ(l1->calls, 1);
    EXPECT_EQ(l2->calls, 0);
    w.StepSeconds(4.5);
    EXPECT_EQ(l1->calls, 1);
    EXPECT_EQ(l2->calls, 1);
}

TEST_F(VehicleTest, ListenerAddedAfterTheFirstLapIsNeverCalled) {
    AICarController* ai = AiCar("Stranger");
    w.StepSeconds(4.5);
    ASSERT_EQ(ai->lapsCompleted(), 1);
    // Joins after the report has gone out. The 8 s that follow hold two more laps, so a report
    // that was repeated or held back for new listeners would show up here.
    auto* late = w.Add<LapListener>(ai->gameObject());
    w.StepSeconds(8);
    EXPECT_EQ(late->calls, 0);
}

TEST_F(VehicleTest, DisabledAiCarStandsAndKeepsItsFlagAcrossReenabling) {
    AICarController* ai = AiCar("Stranger");
    auto* listener = w.Add<LapListener>(ai->gameObject());
    w.StepSeconds(4.5);
    ai->SetEnabled(false);
    const Vector3 stood = ai->transform()->position();
    w.StepSeconds(2);
    EXPECT_EQ(ai->transform()->position(), stood);
    ai->SetEnabled(true);
    // Two more laps after switching back on. A car that forgot on disabling that it had already
    // reported would bring the count to 2.
    w.StepSeconds(8);
    EXPECT_EQ(listener->calls, 1);
}

}  // namespace
