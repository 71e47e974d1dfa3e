/*
 * Implements the enabled flag, delayed calls and routines that components offer. Delayed calls are
 * handed to the current engine's scheduler, while every routine goes through Launch, which lists
 * its record in tasks() and passes it to the scheduler. Finish destroys a routine's frame and
 * unlists it; a routine that is running at that moment is only marked to stop.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

namespace engine {

ENGINE_REGISTER(Behaviour) {
    t.Field("enabled", &Behaviour::enabled_);
}

// Must exist from construction on, because tasks() dereferences it unchecked and casts it to
// Tasks.
Behaviour::Behaviour() { extra_ = std::make_unique<Tasks>(); }

Behaviour::~Behaviour() {
    // Destruction cancels them; one freed without it must not leave calls naming it.
    if (tasks().firstInvoke != Scheduler::kNone && Engine::HasCurrent()) CancelInvoke();
    // Frames of routines still held (a world torn down mid-routine) go with their component.
    for (auto& r : tasks().routines) {
        // Others may still share the record, so it is left without a frame and marked as ended.
        if (r->handle) r->handle.destroy();
        r->handle = nullptr;
        r->finished = true;
    }
}

// Components that keep the base Update are taken off the per-frame work after one call.
void Behaviour::Update() {
    // Reaching this body is what sets the flag, so an override must not call it.
    noUpdate_ = true;
    if (Engine::HasCurrent()) Engine::Current().LifecycleChanged();
}
void Behaviour::LateUpdate() {
    noLateUpdate_ = true;
    if (Engine::HasCurrent()) Engine::Current().LifecycleChanged();
}

void Behaviour::SetEnabled(bool enabled) {
    if (IsDestroyed()) {
        Log::Warning("Enabling a destroyed " + GetType().Name() + " ignored");
        return;
    }
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject* go = gameObject();
    // The flag is already stored. An object that is inactive or not yet awoken gets no callback
    // from here.
    if (!go || !go->IsLive() || !go->activeInHierarchy() || !awoken_ || !Engine::HasCurrent()) return;
    if (enabled) Engine::Current().EnableComponent(*this);
    else Engine::Current().DisableComponent(*this);
}

void Behaviour::Invoke(std::string_view method, float seconds) {
    if (IsDestroyed() || !Engine::HasCurrent()) {
        Log::Warning("Invoke of '" + std::string(method) + "' on a destroyed component ignored");
        return;
    }
    // Looked up now, once: a name the class lacks is said when the call falls due.
    const MethodInfo* m = GetType().FindMethod(method);
    // A method that takes an argument cannot be called this way, so it counts as not found.
    if (m && (!m->call || m->arg != ArgKind::None)) m = nullptr;
    Engine& e = Engine::Current();
    // A negative delay counts as zero: -2 at game time 5 falls due at 5.
    e.scheduler().ScheduleInvoke(*this, method, m, e.time() + (seconds > 0 ? seconds : 0));
}

void Behaviour::CancelInvoke() {
    if (tasks().firstInvoke != Scheduler::kNone) Engine::Current().scheduler().CancelInvokes(*this);
}

void Behaviour::CancelInvoke(std::string_view method) {
    if (tasks().firstInvoke != Scheduler::kNone) Engine::Current().scheduler().CancelInvokes(*this, method);
}

bool Behaviour::IsInvoking() const { return tasks().liveInvokes > 0; }

bool Behaviour::IsInvoking(std::string_view method) const {
    // The first test answers without an engine when nothing was ever scheduled.
    return tasks().firstInvoke != Scheduler::kNone && Engine::Current().scheduler().IsInvoking(*this, method);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Launch(std::move(routine), ""); }

RoutineHandle Behaviour::StartRoutine(std::string_view method) {
    const MethodInfo* m = GetType().FindMethod(method);
    if (!m || !m->routine) {
        Log::Error("No routine '" + std::string(method) + "' on " + GetType().Name() + " '" + GetName() + "'");
        return {};
    }
    if (IsDestroyed() || !gameObject()->activeInHierarchy()) {
        Log::Error("Routine '" + std::string(method) + "' cannot start: '" + GetName() + "' is inactive");
        return {};
    }
    return Launch(m->routine(this), std::string(method));
}

RoutineHandle Behaviour::Launch(Routine routine, std::string name) {
    // An empty routine yields an empty handle, with no error logged.
    if (!routine.Valid()) return {};
    if (IsDestroyed() || !gameObject() || !gameObject()->activeInHierarchy() || !Engine::HasCurrent()) {
        Log::Error("Routine " + (name.empty() ? std::string() : "'" + name + "' ") + "cannot start: '" + GetName() +
                   "' is inactive");
        return {};
    }
    auto state = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>());
    state->handle = routine.Release();
    // A plain pointer: the promise does not keep the record alive. The record now answers for the
    // frame, which Finish or the destructor destroys.
    state->handle.promise().state = state.get();
    state->owner = this;
    state->self = state;
    state->name = std::move(name);
    // Finish relies on this index to find the record without a search.
    state->index = tasks().routines.size();
    tasks().routines.push_back(state);
    RoutineHandle handle(state);
    Engine::Current().scheduler().Resume(state);
    return handle;
}

void Behaviour::Finish(RoutineState& state) {
    if (state.finished) return;
    // Set before the frame is destroyed: that runs the destructors of the routine's locals, and
    // one that stops the routine again must find it ended.
    state.finished = true;
    if (state.handle) state.handle.destroy();
    state.handle = nullptr;
    // Swap-remove: the list's order does not matter.
    std::shared_ptr<RoutineState> keep = tasks().routines[state.index];
    // `keep` holds the record while its slot is overwritten. With three routines, ending index 0
    // moves the one at 2 into slot 0 and renumbers it to 0.
    tasks().routines[state.index] = tasks().routines.back();
    tasks().routines[state.index]->index = state.index;
    tasks().routines.pop_back();
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    auto state = handle.State().lock();
    // Handles of ended routines or of another component's routines are ignored.
    if (!state || state->finished || state->owner != this) return;
    // A coroutine may be destroyed only while suspended, so a running one just gets the request.
    if (state->running) state->stopRequested = true;
    else Finish(*state);
}

void Behaviour::StopAllRoutines() {
    // Walks a copy, because Finish reorders and shortens the list.
    auto all = tasks().routines;
    for (auto& r : all) {
        if (r->running) r->stopRequested = true;
        else Finish(*r);
    }
}

}  // namespace engine
