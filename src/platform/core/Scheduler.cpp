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

// Room for what a game keeps pending, so that its frames never grow the lists.
constexpr size_t kRoom = 256;

struct Later {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};

}  // namespace

std::string_view Scheduler::Call::Name() const { return method ? std::string_view(method->name) : std::string_view(unknown); }

Scheduler::Scheduler() {
    for (auto* list : {&game_, &real_, &frames_, &woken_, &due_}) list->reserve(kRoom);
    conditions_.reserve(kRoom);
    calls_.reserve(kRoom);
}

void Scheduler::Push(Heap& heap, Entry e) {
    heap.push_back(std::move(e));
    std::push_heap(heap.begin(), heap.end(), Later{});
}

void Scheduler::ScheduleInvoke(Behaviour& owner, std::string_view name, const MethodInfo* method, double due) {
    uint32_t id = freeCall_;
    if (id != kNone) {
        freeCall_ = calls_[id].next;
    } else {
        id = static_cast<uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    Call& c = calls_[id];
    c.owner = &owner;
    c.method = method;
    if (method) c.unknown.clear();
    else c.unknown.assign(name);
    c.pending = true;
    c.prev = kNone;
    c.next = owner.tasks().firstInvoke;
    if (c.next != kNone) calls_[c.next].prev = id;
    owner.tasks().firstInvoke = id;
    ++owner.tasks().liveInvokes;

    Entry e;
    e.due = due;
    e.seq = ++seq_;
    e.frame = currentFrame_;
    e.call = id;
    e.generation = c.generation;
    Push(game_, std::move(e));
}

// Out of its owner's list and back to the free slots; entries that still name it are stale.
void Scheduler::Release(uint32_t id) {
    Call& c = calls_[id];
    Behaviour& owner = *c.owner;
    if (c.prev != kNone) calls_[c.prev].next = c.next;
    else owner.tasks().firstInvoke = c.next;
    if (c.next != kNone) calls_[c.next].prev = c.prev;
    --owner.tasks().liveInvokes;
    c.owner = nullptr;
    c.method = nullptr;
    c.pending = false;
    ++c.generation;
    c.prev = kNone;
    c.next = freeCall_;
    freeCall_ = id;
}

void Scheduler::CancelInvokes(Behaviour& owner) {
    while (owner.tasks().firstInvoke != kNone) Release(owner.tasks().firstInvoke);
}

void Scheduler::CancelInvokes(Behaviour& owner, std::string_view name) {
    for (uint32_t id = owner.tasks().firstInvoke; id != kNone;) {
        const uint32_t next = calls_[id].next;
        if (calls_[id].Name() == name) Release(id);
        id = next;
    }
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view name) const {
    for (uint32_t id = owner.tasks().firstInvoke; id != kNone; id = calls_[id].next)
        if (calls_[id].Name() == name) return true;
    return false;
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
    Push(clock == Clock::Game ? game_ : real_, std::move(e));
}

void Scheduler::WaitFrame(RoutineState& routine) { frames_.push_back(Make(routine)); }

void Scheduler::WaitCondition(RoutineState& routine, std::function<bool()> condition) {
    conditions_.push_back({Make(routine), std::move(condition)});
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
        while (!heap.empty() && heap.front().due <= now + kDueTolerance && heap.front().frame < frame) {
            std::pop_heap(heap.begin(), heap.end(), Later{});
            Entry& e = heap.back();
            e.order = fraction(e.due, prev, now);
            due_.push_back(std::move(e));
            heap.pop_back();
        }
    };
    takeHeap(game_, gameNow, gamePrev);
    takeHeap(real_, realNow, realPrev);
    auto ready = [&](Entry& e, bool stale) {
        if (stale || e.frame >= frame) return false;
        e.order = 0;
        return true;
    };
    auto takeList = [&](auto& list, auto entryOf, auto holds) {
        size_t keep = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Entry& e = entryOf(list[i]);
            const bool stale = e.routine.expired();
            if (ready(e, stale) && holds(list[i])) {
                due_.push_back(std::move(e));
            } else if (!stale) {
                if (keep != i) list[keep] = std::move(list[i]);
                ++keep;
            }
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(keep), list.end());
    };
    auto self = [](Entry& e) -> Entry& { return e; };
    auto always = [](const Entry&) { return true; };
    takeList(frames_, self, always);
    takeList(woken_, self, always);
    takeList(conditions_, [](Condition& c) -> Entry& { return c.entry; }, [](Condition& c) { return c.holds(); });
    if (due_.empty()) return;
    // (order, seq) orders every pair, seq being unique: no stable sort, which would take a buffer.
    std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    // Running an entry may schedule more; those go to the queues, not to this list.
    for (size_t i = 0; i < due_.size(); ++i) Run(due_[i]);
    due_.clear();
}

void Scheduler::Run(Entry& e) {
    if (e.call != kNone) {
        Call& c = calls_[e.call];
        if (c.generation != e.generation || !c.pending) return;
        Behaviour* owner = c.owner;
        const MethodInfo* m = c.method;
        if (!m) {
            const std::string text = "Invoke: " + owner->GetType().Name() + " has no method '" + c.unknown + "' to call";
            Release(e.call);
            Log::Warning(text);
            return;
        }
        Release(e.call);
        Engine::Safely("delayed call", m->name, owner, [&] { m->call(owner, Value()); });
        return;
    }
    auto state = e.routine.lock();
    if (!state || state->finished || state->waitToken != e.token) return;
    Resume(state);
}

void Scheduler::Clear() {
    for (Call& c : calls_)
        if (c.pending) Release(static_cast<uint32_t>(&c - calls_.data()));
    game_.clear();
    real_.clear();
    frames_.clear();
    conditions_.clear();
    woken_.clear();
    due_.clear();
}

}  // namespace engine
