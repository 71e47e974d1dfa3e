#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

namespace engine {

namespace {
// The clocks are sums of frame steps, and their rounding leaves them a hair short of a time a
// whole number of frames away (2 s is 120 frames, yet the sum after them can read
// 1.9999999999999); what falls due within this much of now is due now. Far below any frame.
constexpr double kDueTolerance = 1e-6;
}  // namespace

void Scheduler::ScheduleInvoke(std::shared_ptr<InvokeTask> task, double due) {
    Entry e;
    e.due = due;
    e.seq = ++seq_;
    e.frame = currentFrame_;
    e.invoke = std::move(task);
    game_.push(std::move(e));
}

Scheduler::Entry Scheduler::Make(RoutineState& r) {
    Entry e;
    e.seq = ++seq_;
    e.frame = currentFrame_;
    e.token = ++r.waitToken;
    e.routine = r.self;
    return e;
}

void Scheduler::WaitTime(RoutineState& routine, Clock clock, double due) {
    Entry e = Make(routine);
    e.due = due;
    (clock == Clock::Game ? game_ : real_).push(std::move(e));
}

void Scheduler::WaitFrame(RoutineState& routine) { frames_.push_back(Make(routine)); }

void Scheduler::WaitCondition(RoutineState& routine, std::function<bool()> condition) {
    Entry e = Make(routine);
    e.condition = std::move(condition);
    conditions_.push_back(std::move(e));
}

void Scheduler::WakeNow(RoutineState& routine) { woken_.push_back(Make(routine)); }

void Scheduler::Resume(const std::shared_ptr<RoutineState>& routine) {
    std::shared_ptr<RoutineState> keep = routine;
    if (keep->finished || !keep->handle) return;
    keep->running = true;
    // A step's own faults end the routine inside it (see Routine); this makes its component
    // the owner of what the step leaves behind.
    Callback::Run("routine", keep->name, keep->owner, [&] { keep->handle.resume(); });
    keep->running = false;
    if (keep->handle.done() || keep->stopRequested) keep->owner->Finish(*keep);
}

void Scheduler::RunDue(int64_t frame, double gameNow, double gamePrev, double realNow, double realPrev) {
    currentFrame_ = frame;
    due_.clear();
    auto fraction = [](double due, double prev, double now) {
        if (now <= prev) return 0.0;
        return std::clamp((due - prev) / (now - prev), 0.0, 1.0);
    };
    // Entries scheduled in this frame wait for the next one, whatever their time.
    auto takeHeap = [&](Heap& heap, double now, double prev) {
        while (!heap.empty() && heap.top().due <= now + kDueTolerance && heap.top().frame < frame) {
            Entry e = heap.top();
            heap.pop();
            e.order = fraction(e.due, prev, now);
            due_.push_back(std::move(e));
        }
    };
    takeHeap(game_, gameNow, gamePrev);
    takeHeap(real_, realNow, realPrev);
    auto takeList = [&](std::vector<Entry>& list, bool conditional) {
        if (list.empty()) return;
        size_t keep = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Entry& e = list[i];
            bool stale = e.routine.expired();
            bool ready = !stale && e.frame < frame && (!conditional || e.condition());
            if (ready) {
                e.order = 0;
                due_.push_back(std::move(e));
            } else if (!stale) {
                if (keep != i) list[keep] = std::move(e);
                ++keep;
            }
        }
        list.resize(keep);
    };
    takeList(frames_, false);
    takeList(woken_, false);
    takeList(conditions_, true);
    if (due_.empty()) return;
    std::stable_sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    // Running an entry may schedule more; those go to the queues, not to this list.
    for (size_t i = 0; i < due_.size(); ++i) Run(due_[i]);
    due_.clear();
}

void Scheduler::Run(Entry& e) {
    if (e.invoke) {
        InvokeTask& task = *e.invoke;
        if (task.cancelled || task.done) return;
        Behaviour* owner = task.owner;
        task.done = true;
        --owner->liveInvokes_;
        const MethodInfo* m = owner->GetType().FindMethod(task.method);
        if (!m || !m->call || m->arg != ArgKind::None) {
            Log::Warning("Invoke: " + owner->GetType().Name() + " has no method '" + task.method + "' to call");
            return;
        }
        Engine::Safely("delayed call", task.method, owner, [&] { m->call(owner, Value()); });
        return;
    }
    auto state = e.routine.lock();
    if (!state || state->finished || state->waitToken != e.token) return;
    Resume(state);
}

void Scheduler::Clear() {
    game_ = Heap();
    real_ = Heap();
    frames_.clear();
    conditions_.clear();
    woken_.clear();
    due_.clear();
}

}  // namespace engine
