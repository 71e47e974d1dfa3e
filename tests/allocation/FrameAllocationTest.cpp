// The game's frames allocate nothing on the heap once their scene is loaded: this program
// replaces the global operator new to count every allocation made on the frame's thread while
// a frame runs (see FrameAllocations), and plays the real scenes.
//
// A frame in which the game shows or says something (a trace line: a panel, a text, a sound; a
// log line) is left out: the game's own code builds those texts, and the trace its lines. Every
// other frame counts: the start-up screens and the menu standing idle, walking, driving, trigger
// volumes passed through, delayed calls falling due and routines resuming.

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameAllocations.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/WalkthroughRunner.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene_io/ContentLoader.h"
#include "platform/scene_io/ContentReader.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/ServiceSettings.h"

namespace {

// Every counted allocation's frame, and where the first ones were made.
constexpr int kFrames = 1 << 20, kStacks = 4096;
int64_t frameOf[kFrames];
struct Stack {
    size_t bytes;
    int depth;
    void* at[16];
};
Stack stacks[kStacks];
std::atomic<int> counted{0};
thread_local bool inside = false;

void Count(size_t bytes) {
    if (inside || !engine::FrameAllocations::Counted()) return;
    inside = true;
    const int n = counted.fetch_add(1);
    if (n < kFrames) frameOf[n] = engine::Engine::Current().frameCount();
    if (n < kStacks) {
        stacks[n].bytes = bytes;
        stacks[n].depth = backtrace(stacks[n].at, 16);
    }
    inside = false;
}

void* Allocate(size_t bytes) {
    Count(bytes);
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t bytes) { return Allocate(bytes); }
void* operator new[](std::size_t bytes) { return Allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    Count(bytes);
    return std::malloc(bytes ? bytes : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Aligned blocks too: the engine's block pool takes its slabs so.
void* operator new(std::size_t bytes, std::align_val_t align) {
    Count(bytes);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (bytes + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes, std::align_val_t align) { return ::operator new(bytes, align); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace engine;

namespace {

const std::string kContent = DUSKROAD_SOURCE_DIR "/content";

// Where the allocation numbered `n` was made, by function.
std::string Where(int n) {
    std::string out = "allocation of " + std::to_string(stacks[n].bytes) + " bytes in frame " + std::to_string(frameOf[n]) + ":\n";
    for (int d = 2; d < stacks[n].depth; ++d) {
        Dl_info info{};
        std::string name = "?";
        if (dladdr(stacks[n].at[d], &info) && info.dli_sname) {
            int status = 0;
            char* plain = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
            name = plain ? plain : info.dli_sname;
            std::free(plain);
        }
        out += "    " + name.substr(0, 160) + "\n";
    }
    return out;
}

// The frames that showed or said something.
class Shown : public TraceSink, public LogSink {
public:
    Shown() {
        frames_.reserve(1 << 16);
        Trace::AddSink(this);
        Log::AddSink(this);
    }
    ~Shown() override {
        Trace::RemoveSink(this);
        Log::RemoveSink(this);
    }
    void Write(const TraceEvent& e) override { Note(e.frame); }
    void Write(const LogEntry& e) override { Note(e.frame); }
    bool In(int64_t frame) const { return std::binary_search(frames_.begin(), frames_.end(), frame); }
    size_t Count() const { return frames_.size(); }

private:
    void Note(int64_t frame) {
        if (frames_.empty() || frames_.back() != frame) frames_.push_back(frame);
    }
    std::vector<int64_t> frames_;
};

// Keeps delayed calls falling due and routines resuming, on each kind of wait.
class Probe : public Behaviour {
    ENGINE_OBJECT(Probe, Behaviour)
public:
    void Tick() {
        ++ticks;
        Invoke("Tick", static_cast<float>(ticks % 3) * 0.02f);
    }
    Routine Waits() {
        for (;;) {
            co_await NextFrame{};
            co_await WaitSeconds{0.05f};
            co_await WaitUntil{[this] { return ticks % 2 == 0; }};
            co_await WaitRealtime{0.03f};
            ++rounds;
        }
    }
    int ticks = 0, rounds = 0;
};

ENGINE_REGISTER(Probe) { t.Method("Tick", &Probe::Tick); }

// One launch of the game on its content, as `duskroad play` makes it.
class FrameAllocationTest : public ::testing::Test {
protected:
    FrameAllocationTest() {
        void* warm[2];
        backtrace(warm, 2);  // its first call loads what it needs
        Log::SetMemoryEnabled(false);
        Trace::SetMemoryEnabled(false);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        ServiceSettings settings;
        std::vector<std::string> errors;
        EXPECT_TRUE(ServiceSettings::Load(kContent + "/services.yaml", settings, errors));
        ServiceContext::Of(engine).settings = settings;
        ServiceContext::Of(engine).dataDirectory = data;
        PreferenceStore::Open(data);
        EXPECT_TRUE(content.Load());
        content.Install(engine);
        engine.LoadScene(0);
        engine.Step();
        counted = 0;
    }
    ~FrameAllocationTest() override {
        PreferenceStore::Close();
        Log::SetMemoryEnabled(true);
        Trace::SetMemoryEnabled(true);
        std::filesystem::remove_all(data);
    }

    // Plays the walkthrough `file` line by line; `between` runs before each line.
    void Play(const std::string& file, const std::function<void()>& between) {
        std::string text;
        ASSERT_TRUE(ContentReader::ReadText(kContent + "/walkthrough/" + file, text));
        for (size_t at = 0; at <= text.size();) {
            const size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            between();
            const ActionResult r = runner.RunLine(line);
            ASSERT_TRUE(r.ok) << line << ": " << r.reason;
        }
    }

    // How many frames allocated with nothing shown; where the first of them did, in `where`.
    int QuietFramesThatAllocated(std::string& where) const {
        std::set<int64_t> quiet;
        for (int i = 0; i < std::min(counted.load(), kFrames); ++i) {
            if (shown.In(frameOf[i])) continue;
            if (quiet.insert(frameOf[i]).second && quiet.size() <= 5 && i < kStacks) where += Where(i);
        }
        return static_cast<int>(quiet.size());
    }

    const std::string data = (std::filesystem::temp_directory_path() / "duskroad-frame-allocations").string();
    Engine engine;
    ContentLoader content{kContent};
    WalkthroughRunner runner;
    Shown shown;
};

TEST_F(FrameAllocationTest, TheWholeStoryAllocatesNothingInAFrameThatShowsNothing) {
    Probe* probe = nullptr;
    Play("play.txt", [&] {
        if (probe || engine.ActiveScene().name() != "GameplayScene") return;
        // From the gameplay scene on, delayed calls and routines fall due in every frame.
        probe = engine.CreateGameObject("AllocationProbe")->AddComponent<Probe>();
        probe->Invoke("Tick", 0);
        probe->StartRoutine(probe->Waits());
    });
    ASSERT_NE(probe, nullptr);
    EXPECT_GT(probe->ticks, 1000);
    EXPECT_GT(probe->rounds, 100);
    EXPECT_GT(engine.frameCount(), static_cast<int64_t>(shown.Count()) * 10) << "most frames show nothing";
    std::string where;
    EXPECT_EQ(QuietFramesThatAllocated(where), 0) << where;
}

}  // namespace
