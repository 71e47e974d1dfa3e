/*
 * Connects coroutines to the engine's Scheduler: each await_suspend files the routine's state
 * under the kind of wait, and the scheduler resumes it when that falls due. The promise's state
 * pointer must be set before the first await, since StateOf dereferences it.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"
#include "platform/core/Engine.h"

namespace engine {

// The routine ends here; its owner and the rest of the frame go on.
void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        // Rethrows the current exception to learn its type. Returning normally afterwards takes
        // the coroutine to its final suspend, where the scheduler sees it as done.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Callback::Report("routine", state ? std::string_view(state->name) : std::string_view(), state ? state->owner : nullptr,
                     what);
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
    // Frees the coroutine frame unless Release has handed the handle to someone else.
    if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    // True also while the routine is suspended at a wait; false once its state is gone.
    return s && !s->finished;
}

namespace {
RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }
Scheduler& Sched() { return Engine::Current().scheduler(); }
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const { Sched().WaitFrame(StateOf(h)); }

void WaitSeconds::await_suspend(Routine::Handle h) const {
    // The due time is absolute: 2 seconds awaited at game time 10.5 fall due at 12.5.
    Sched().WaitTime(StateOf(h), Scheduler::Clock::Game, Engine::Current().time() + seconds);
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
    Sched().WaitTime(StateOf(h), Scheduler::Clock::Real, Engine::Current().realtimeSinceStartup() + seconds);
}

// Reached only if the condition was false in await_ready; one already true continues without
// suspending.
void WaitUntil::await_suspend(Routine::Handle h) const { Sched().WaitCondition(StateOf(h), condition); }

}  // namespace engine
