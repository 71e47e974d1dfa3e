/*
 * Checks how a routine waits for a ServiceTask with co_await. StartRoutine runs the routine at
 * once up to its first real wait; a later Complete stores the result, and the routine goes on
 * during the next frame step. A task that is already complete causes no wait. The routines write
 * what they did into the shared steps list, which the tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/services/ServiceTask.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Shared by the tests in this process, so each one clears it before starting a routine.
std::vector<std::string> steps;

class Waiter : public Behaviour {
    ENGINE_OBJECT(Waiter, Behaviour)
public:
    Routine AwaitTask(std::shared_ptr<ServiceTask<int>> task) {
        steps.push_back("asked");
        const int value = co_await task;
        // The frame number shows when the routine went on, not when the task was completed.
        steps.push_back("got " + std::to_string(value) + " in frame " + std::to_string(Engine::Current().frameCount()));
    }
    // Awaits a task that only the wait itself holds, as a client's fresh operation is.
    Routine AwaitFresh(std::weak_ptr<ServiceTask<std::string>>& made) {
        // The lambda's own pointer is gone once it returns, so only the co_await expression holds
        // the task. value is read after that expression has ended, so the result must not depend
        // on the task still being alive.
        const std::string& value = co_await [&] {
            auto task = ServiceTask<std::string>::Make();
            made = task;
            return task;
        }();
        steps.push_back("got " + value);
    }
};

ENGINE_REGISTER(Waiter) {}

TEST(ServiceTaskAwait, RoutineResumesOnTheMainThreadAfterCompletion) {
    steps.clear();
    TestWorld w;
    auto* waiter = w.Add<Waiter>(w.Make("W"));
    auto task = ServiceTask<int>::Make();
    waiter->StartRoutine(waiter->AwaitTask(task));
    w.Step(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"asked"}));
    task->Complete(42);  // between frames 3 and 4
    w.Step();
    EXPECT_EQ(steps.back(), "got 42 in frame 4");
}

TEST(ServiceTaskAwait, TheResultOutlivesATaskThatOnlyTheWaitHeld) {
    steps.clear();
    TestWorld w;
    auto* waiter = w.Add<Waiter>(w.Make("W"));
    std::weak_ptr<ServiceTask<std::string>> made;
    waiter->StartRoutine(waiter->AwaitFresh(made));
    // lock() finds the task because StartRoutine has already run up to the wait. Text of 64
    // characters is normally too long to be stored inside the string object itself, so it lives in
    // separate memory.
    made.lock()->Complete(std::string(64, 'r'));
    w.Step();
    EXPECT_TRUE(made.expired());
    EXPECT_EQ(steps, (std::vector<std::string>{"got " + std::string(64, 'r')}));
}

TEST(ServiceTaskAwait, AnAlreadyCompletedTaskDoesNotSuspend) {
    steps.clear();
    TestWorld w;
    auto* waiter = w.Add<Waiter>(w.Make("W"));
    auto task = ServiceTask<int>::Make();
    task->Complete(7);
    waiter->StartRoutine(waiter->AwaitTask(task));
    // No step has been run, so the whole routine ran inside StartRoutine, in frame 0.
    EXPECT_EQ(steps, (std::vector<std::string>{"asked", "got 7 in frame 0"}));
}

TEST(ServiceTaskAwait, AStoppedRoutineIsNotWoken) {
    steps.clear();
    TestWorld w;
    GameObject* go = w.Make("W");
    auto* waiter = w.Add<Waiter>(go);
    auto task = ServiceTask<int>::Make();
    waiter->StartRoutine(waiter->AwaitTask(task));
    // Turning the object off stops its routine. The task is still completed afterwards, and that
    // must not bring the routine back.
    go->SetActive(false);
    task->Complete(1);
    w.Step(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"asked"}));
}

}  // namespace
