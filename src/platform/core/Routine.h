#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/BlockPool.h"

namespace engine {

class Behaviour;
struct RoutineState;

// A resumable routine: a coroutine started on a component with Behaviour::StartRoutine.
// Its first pass runs inside StartRoutine; it then resumes at the waits it awaits:
//   co_await NextFrame{};  co_await WaitSeconds{2};  co_await WaitRealtime{2};
//   co_await WaitUntil{[&] { return done; }};  co_await someCompletion;
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        // A routine started in a frame takes its state from the pool, not the heap.
        static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
        static void operator delete(void* block, size_t bytes) noexcept { BlockPool::Deallocate(block, bytes); }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() { Handle h = handle_; handle_ = nullptr; return h; }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// The engine's record of one started routine.
struct RoutineState {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::weak_ptr<RoutineState> self;
    size_t index = 0;       // position in the owner's list
    std::string name;       // the method name when started by name, for messages
    uint64_t waitToken = 0; // the pending wait; a wait entry with another token is stale
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

// Returned by StartRoutine; StopRoutine takes it. Empty when nothing was started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    const std::weak_ptr<RoutineState>& State() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

// Awaitables. Seconds of game time stop while the global time scale is 0; real time does not.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Tested once per frame, at the frame's delayed-call point.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
