#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> heard;

class FocusNotes : public Behaviour {
    ENGINE_OBJECT(FocusNotes, Behaviour)
public:
    void OnApplicationFocus(bool focus) override {
        heard.push_back(std::string(focus ? "focus back" : "focus lost") + "@" + std::to_string(Engine::Current().frameCount()));
    }
};

ENGINE_REGISTER(FocusNotes) {}

// A client that completes on a worker thread hands its completions over here; each runs once,
// on the main thread, in the order posted, at the next frame's platform-event point.
TEST(MainThreadQueueTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadInOrder) {
    TestWorld w;
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    bool offMain = false;
    constexpr int kPosts = 2000;
    std::atomic<bool> go{false};
    std::thread worker([&] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kPosts; ++i) MainThreadQueue::Post([&ran, &offMain, mainThread, i] {
            offMain = offMain || std::this_thread::get_id() != mainThread;
            ran.push_back(i);
        });
    });
    go = true;
    // Frames go on while the worker posts; none is lost or run twice.
    for (int frame = 0; frame < 100000 && static_cast<int>(ran.size()) < kPosts; ++frame) w.Step();
    worker.join();
    w.Step();
    ASSERT_EQ(static_cast<int>(ran.size()), kPosts);
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_FALSE(offMain);
    EXPECT_TRUE(MainThreadQueue::Empty());
}

TEST(MainThreadQueueTest, FocusChangesOfAFrameComeBeforeItsQueuedCompletions) {
    TestWorld w;
    heard.clear();
    w.Add<FocusNotes>(w.Make("FocusNotes"));
    w.Step();
    std::thread([] { MainThreadQueue::Post([] { heard.push_back("completion@" + std::to_string(Engine::Current().frameCount())); }); })
        .join();
    w.engine.QueueFocus(false);
    w.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"focus lost@2", "completion@2"}));
}

// Something that rolls the engine's dice every frame and says what it rolled.
class Roller : public Behaviour {
    ENGINE_OBJECT(Roller, Behaviour)
public:
    void Update() override { Trace::Emit("roll", std::to_string(Random::Range(0, 1000))); }
};

ENGINE_REGISTER(Roller) {}

std::vector<std::string> Rolls(uint32_t seed) {
    TestWorld w(EngineOptions{1.0 / 60.0, seed});
    w.Add<Roller>(w.Make("Dice"));
    w.Step(20);
    return Trace::Texts("roll");
}

TEST(SeedTest, TheSameSeedRepeatsItsTraceAndAnotherSeedGivesAnother) {
    const auto first = Rolls(7);
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(Rolls(7), first);
    EXPECT_NE(Rolls(8), first);
    EXPECT_EQ(Rolls(8), Rolls(8));
}

}  // namespace
