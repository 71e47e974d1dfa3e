#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Routine " + (state && !state->name.empty() ? "'" + state->name + "' " : std::string()) +
               "ended by an error: " + what);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
}

namespace {
RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }
Scheduler& Sched() { return Engine::Current().scheduler(); }
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const { Sched().WaitFrame(StateOf(h)); }

void WaitSeconds::await_suspend(Routine::Handle h) const {
    Sched().WaitTime(StateOf(h), Scheduler::Clock::Game, Engine::Current().time() + seconds);
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
    Sched().WaitTime(StateOf(h), Scheduler::Clock::Real, Engine::Current().realtimeSinceStartup() + seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) const { Sched().WaitCondition(StateOf(h), condition); }

}  // namespace engine
