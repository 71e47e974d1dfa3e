/*
 * Checks when routines and delayed calls run, relative to frames, game time and real time. Work is
 * started on one Timed component, the world is stepped by frames or seconds, and the shared list
 * of texts shows what ran and in which order. Some texts carry the frame number after an @, which
 * pins a call to an exact frame. A new world stands at frame 0, so the first step is frame 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeBuilder.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> events;

class Timed : public Behaviour {
    ENGINE_OBJECT(Timed, Behaviour)
public:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    // Lets a test put its own code into the Update point of a frame without a new component type.
    std::function<void()> onUpdate;
    void Ping() { events.push_back("Ping@" + std::to_string(Engine::Current().frameCount())); }
    void Pong() { events.push_back("Pong"); }
    void Throw() { throw std::runtime_error("no clip"); }

    // Each text marks one stretch between waits: the first comes before any wait, the second after
    // one frame, the third a further second of game time later.
    Routine Steps() {
        events.push_back("first pass");
        co_await NextFrame{};
        events.push_back("second pass");
        co_await WaitSeconds{1.0f};
        events.push_back("after 1 s");
    }
    Routine RealWait() {
        co_await WaitRealtime{0.5f};
        events.push_back("real");
    }
    // The routine and its condition hold a reference to flag, not a copy, so the caller's variable
    // has to outlive the routine. That is also how a test can change the answer while the routine
    // waits.
    Routine WaitsFor(const bool& flag) {
        events.push_back("waiting");
        co_await WaitUntil{[&flag] { return flag; }};
        events.push_back("went on@" + std::to_string(Engine::Current().frameCount()));
    }
    Routine SwitchesItselfOff() {
        events.push_back("off");
        gameObject()->SetActive(false);
        co_await NextFrame{};
        // Stands after a wait that is not resumed, because the object was made inactive before it.
        // Seeing this text would mean that the routine outlived the deactivation.
        events.push_back("never");
    }
};

// Invoke and StartRoutine with a text find their target through these names. RealWait, WaitsFor
// and SwitchesItselfOff are left out, so they are started only by passing the routine itself.
ENGINE_REGISTER(Timed) {
    t.Method("Ping", &Timed::Ping);
    t.Method("Pong", &Timed::Pong);
    t.Method("Throw", &Timed::Throw);
    t.Routine("Steps", &Timed::Steps);
}

class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        go = w.Make("T");
        timed = w.Add<Timed>(go);
    }
    TestWorld w;  // 60 frames a second
    GameObject* go = nullptr;
    Timed* timed = nullptr;
};

TEST_F(SchedulingTest, FirstRoutinePassRunsInsideStartRoutine) {
    RoutineHandle h = timed->StartRoutine(timed->Steps());
    // No step has been taken yet, so this text can only come from within StartRoutine.
    EXPECT_EQ(events, (std::vector<std::string>{"first pass"}));
    EXPECT_TRUE(h.IsRunning());
    w.Step();
    EXPECT_EQ(events.back(), "second pass");
    w.StepSeconds(1.0);
    EXPECT_EQ(events.back(), "after 1 s");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(SchedulingTest, RoutineStartedByName) {
    timed->StartRoutine("Steps");
    EXPECT_EQ(events, (std::vector<std::string>{"first pass"}));
}

TEST_F(SchedulingTest, RoutinesEndOnDeactivationButNotOnDisabling) {
    struct Case { const char* name; bool deactivate; bool destroy; bool runsOn; };
    // Only disabling the component leaves the routine running. In each case the change comes
    // before the first step, so a stopped routine has got no further than "first pass".
    for (const Case& c : {Case{"disabled", false, false, true}, Case{"deactivated", true, false, false},
                          Case{"destroyed", false, true, false}}) {
        events.clear();
        GameObject* obj = w.Make(c.name);
        auto* t = w.Add<Timed>(obj);
        t->StartRoutine(t->Steps());
        if (c.deactivate) obj->SetActive(false);
        else if (c.destroy) w.engine.Destroy(obj);
        else t->SetEnabled(false);
        w.StepSeconds(2.0);
        bool ranOn = std::find(events.begin(), events.end(), "after 1 s") != events.end();
        EXPECT_EQ(ranOn, c.runsOn) << c.name;
        if (c.deactivate) {
            obj->SetActive(true);
            w.StepSeconds(2.0);
            EXPECT_EQ(std::count(events.begin(), events.end(), "second pass"), 0) << "a stopped routine stays stopped";
        }
    }
}

TEST_F(SchedulingTest, RoutineThatDeactivatesItsOwnObjectEndsAtOnce) {
    timed->StartRoutine(timed->SwitchesItselfOff());
    // Three frames give the NextFrame wait more than enough chances to resume, were the routine
    // still there.
    w.Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"off"}));
    EXPECT_EQ(timed->RunningRoutineCount(), 0);
}

TEST_F(SchedulingTest, StartingARoutineOnAnInactiveObjectLogsAnErrorAndDoesNothing) {
    go->SetActive(false);
    Log::Clear();
    RoutineHandle h = timed->StartRoutine(timed->Steps());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(Log::Entries().size(), 1u);
    EXPECT_EQ(Log::Entries()[0].level, LogLevel::Error);
}

TEST_F(SchedulingTest, StopRoutineEndsItAndStoppingAFinishedOneDoesNothing) {
    RoutineHandle h = timed->StartRoutine(timed->Steps());
    timed->StopRoutine(h);
    w.StepSeconds(2);
    EXPECT_EQ(events, (std::vector<std::string>{"first pass"}));
    // Stopping is harmless for a handle whose routine has ended and for one that never had a
    // routine.
    timed->StopRoutine(h);
    timed->StopRoutine(RoutineHandle());
}

TEST_F(SchedulingTest, WaitsOnGameTimeStandStillAtTimeScaleZeroRealTimeDoesNot) {
    timed->StartRoutine(timed->Steps());
    timed->StartRoutine(timed->RealWait());
    timed->Invoke("Pong", 0.5f);
    // One frame at normal speed brings "second pass" and starts the wait of 1 s. Pong has then
    // used up 1/60 of its 0.5 s.
    w.Step();
    w.engine.SetTimeScale(0);
    // Five real seconds pass while game time stands still, so only the real-time wait of 0.5 s
    // ends.
    w.StepSeconds(5);
    EXPECT_EQ(events, (std::vector<std::string>{"first pass", "second pass", "real"}));
    w.engine.SetTimeScale(1);
    // Pong has a little under 0.5 s left and Steps a full second, so 1.01 s covers both and Pong
    // comes first.
    w.StepSeconds(1.01);
    EXPECT_EQ(events, (std::vector<std::string>{"first pass", "second pass", "real", "Pong", "after 1 s"}));
}

TEST_F(SchedulingTest, DelayedCallsSurviveDeactivationAndEndWithDestruction) {
    timed->Invoke("Pong", 1);
    go->SetActive(false);
    w.StepSeconds(1.1);
    // The call ran although the object was still inactive, unlike a routine, which deactivation
    // ends.
    EXPECT_EQ(events, (std::vector<std::string>{"Pong"}));

    GameObject* other = w.Make("Other");
    auto* t2 = w.Add<Timed>(other);
    t2->Invoke("Pong", 1);
    EXPECT_TRUE(t2->IsInvoking("Pong"));
    w.engine.Destroy(other);
    w.StepSeconds(2);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SchedulingTest, DelayOfZeroRunsInTheNextFrameNeverAtOnce) {
    w.Step();
    timed->Invoke("Ping", 0);
    // A negative delay is treated as zero. Both calls are asked for in frame 1 and run in frame 2.
    timed->Invoke("Ping", -3);
    EXPECT_TRUE(events.empty());
    w.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Ping@2", "Ping@2"}));
}

TEST_F(SchedulingTest, WhatAnUpdateSchedulesWaitsForTheNextFrame) {
    w.Step();
    timed->onUpdate = [&] {
        timed->onUpdate = nullptr;
        timed->Invoke("Ping", 0);
        timed->StartRoutine(timed->Steps());
    };
    w.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"first pass"}));
    w.Step();
    // In frame 3 the delayed call runs before the routine resumes from its NextFrame wait.
    EXPECT_EQ(events, (std::vector<std::string>{"first pass", "Ping@3", "second pass"}));
}

TEST_F(SchedulingTest, AnErrorInADelayedCallIsLoggedAndTheRestRun) {
    // Asked for first with the same delay, so it throws before Pong has its turn.
    timed->Invoke("Throw", 0.1f);
    timed->Invoke("Pong", 0.1f);
    EXPECT_NO_THROW(w.StepSeconds(0.2));
    EXPECT_EQ(events, (std::vector<std::string>{"Pong"}));
    EXPECT_EQ(Log::Count(LogLevel::Error, "Error in delayed call Throw of Timed 'T': no clip"), 1);
}

TEST_F(SchedulingTest, UnregisteredNameWarnsWhenDueAndRunsNothing) {
    timed->Invoke("NoSuchStep", 0.1f);
    // Cleared after the call was asked for, so the one entry counted below was written while a
    // frame ran.
    Log::Clear();
    w.StepSeconds(0.05);
    EXPECT_TRUE(Log::Entries().empty()) << "the warning comes when the call falls due";
    w.StepSeconds(0.1);
    ASSERT_EQ(Log::Entries().size(), 1u);
    EXPECT_EQ(Log::Entries()[0].level, LogLevel::Warning);
    EXPECT_NE(Log::Entries()[0].text.find("NoSuchStep"), std::string::npos);
    EXPECT_TRUE(events.empty());
}

TEST_F(SchedulingTest, CancelInvokeByNameAndAll) {
    timed->Invoke("Ping", 0.5f);
    timed->Invoke("Pong", 0.5f);
    timed->CancelInvoke("Ping");
    EXPECT_FALSE(timed->IsInvoking("Ping"));
    // Without a name, IsInvoking asks about any pending call; Pong is still waiting.
    EXPECT_TRUE(timed->IsInvoking());
    w.StepSeconds(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Pong"}));
    timed->Invoke("Pong", 0.5f);
    timed->CancelInvoke();
    w.StepSeconds(1);
    EXPECT_EQ(events.size(), 1u);
}

// A cancelled call's place is taken by the next one asked for; the old call's time must not
// run the new one.
TEST_F(SchedulingTest, ACallAskedForAfterACancelledOneKeepsItsOwnTime) {
    timed->Invoke("Ping", 0.2f);
    timed->CancelInvoke();
    timed->Invoke("Pong", 1.0f);
    // Half a second is past the 0.2 s of the cancelled call but short of the 1.0 s of the new one.
    // The next 0.6 s bring the total to 1.1 s.
    w.StepSeconds(0.5);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(timed->IsInvoking("Pong"));
    w.StepSeconds(0.6);
    EXPECT_EQ(events, (std::vector<std::string>{"Pong"}));
    EXPECT_FALSE(timed->IsInvoking());
}

TEST_F(SchedulingTest, DueCallsRunInTheOrderTheyFellDueThenScheduled) {
    // A long frame makes all three due at once.
    w.engine.SetStep(0.3);
    timed->Invoke("Pong", 0.2f);
    timed->Invoke("Ping", 0.1f);
    timed->Invoke("Pong", 0.1f);
    w.Step();
    // Both calls of 0.1 s come first, Ping before Pong as they were asked for, and the Pong of 0.2
    // s comes last although it was scheduled first.
    EXPECT_EQ(events, (std::vector<std::string>{"Ping@1", "Pong", "Pong"}));
}

TEST_F(SchedulingTest, LongFramesAreCappedForGameTime) {
    w.engine.SetStep(1.0);
    w.Step();
    EXPECT_NEAR(w.engine.deltaTime(), 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(w.engine.unscaledDeltaTime(), 1.0, 1e-12);
    w.engine.SetTimeScale(0.5f);
    w.Step();
    // The cap comes before the scale: 1.0 is cut to 1/3 and then halved to 1/6. Scaling first
    // would give 0.5, which the cap would leave at 1/3.
    EXPECT_NEAR(w.engine.deltaTime(), 1.0 / 6.0, 1e-12);
}

// The condition is tried once a frame, at the delayed-call point, whatever the time scale; one
// that already holds does not wait at all.
TEST_F(SchedulingTest, WaitUntilGoesOnInTheFrameItsConditionIsFirstFoundTrue) {
    bool flag = false;
    timed->StartRoutine(timed->WaitsFor(flag));
    w.engine.SetTimeScale(0);
    w.Step(5);
    EXPECT_EQ(events, (std::vector<std::string>{"waiting"}));
    int tries = 0;
    // Five frames are over, so the third try falls in frame 8, after 6 and 7.
    timed->onUpdate = [&] {
        if (++tries == 3) flag = true;  // set in the Update of frame 8, before the delayed-call point
    };
    w.Step(5);
    EXPECT_EQ(events, (std::vector<std::string>{"waiting", "went on@8"}));

    events.clear();
    timed->StartRoutine(timed->WaitsFor(flag));
    EXPECT_EQ(events, (std::vector<std::string>{"waiting", "went on@10"})) << "already true: within the start";
}

// Game time is a sum of frame steps whose rounding falls a hair short now and then; a delay of
// a whole number of frames still runs in that frame, wherever in the run it starts.
TEST_F(SchedulingTest, ADelayOfWholeFramesRunsInThatFrameWhereverTheRunStands) {
    struct Delay {
        float seconds;
        int frames;
    };
    // At 60 frames a second the delays are 0.05 * 60 = 3, 2 * 60 = 120, 2.2 * 60 = 132 and 64 * 60
    // = 3840 frames.
    for (const Delay d : {Delay{0.05f, 3}, Delay{2.0f, 120}, Delay{2.2f, 132}, Delay{64.0f, 3840}}) {
        SCOPED_TRACE(d.seconds);
        for (int start = 0; start < 200; ++start) {
            events.clear();
            timed->Invoke("Ping", d.seconds);
            const int64_t from = w.engine.frameCount();
            // One frame more than needed, so a call that came a frame late would still be noted
            // and the message would show its wrong frame number.
            w.Step(d.frames + 1);
            ASSERT_EQ(events, std::vector<std::string>{"Ping@" + std::to_string(from + d.frames)}) << "from frame " << from;
            // Start the next one at another point of the frame sum.
            w.Step(start % 7);
        }
    }
}

}  // namespace
