#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

class Behaviour;
struct MethodInfo;

// Delayed calls and routine waits. Everything due in a frame runs at the frame's
// delayed-call point, in the order it became due, then in the order it was scheduled;
// what is scheduled while they run waits for a later frame.
//
// The scheduler keeps its memory from frame to frame: a delayed call is a slot of its own
// store, found again by its number and generation, and waits are entries of lists that keep
// their room, so that scheduling, running and cancelling allocate nothing once the lists have
// grown to what the game keeps pending.
class Scheduler {
public:
    enum class Clock { Game, Real };

    Scheduler();

    // `method` is what the owner's class registered under `name`, or none.
    void ScheduleInvoke(Behaviour& owner, std::string_view name, const MethodInfo* method, double due);
    // The owner's pending delayed calls of `name`, or all of them.
    void CancelInvokes(Behaviour& owner);
    void CancelInvokes(Behaviour& owner, std::string_view name);
    bool IsInvoking(const Behaviour& owner, std::string_view name) const;

    void WaitTime(RoutineState& routine, Clock clock, double due);
    void WaitFrame(RoutineState& routine);
    void WaitCondition(RoutineState& routine, std::function<bool()> condition);
    // A completion woke the routine: it resumes at the next delayed-call point.
    void WakeNow(RoutineState& routine);
    // Runs a routine's next pass; a routine that ends or was stopped meanwhile is finished.
    static void Resume(const std::shared_ptr<RoutineState>& routine);

    // Runs what is due. `frame` is the current frame; the clocks as they stand now, and as
    // they stood at the start of the frame (to order what fell due within it).
    void RunDue(int64_t frame, double gameNow, double gamePrev, double realNow, double realPrev);

    size_t PendingCount() const {
        return game_.size() + real_.size() + frames_.size() + conditions_.size() + woken_.size();
    }
    void Clear();

    static constexpr uint32_t kNone = UINT32_MAX;

private:
    // A delayed call, in the owner's list of pending ones while it waits.
    struct Call {
        Behaviour* owner = nullptr;
        const MethodInfo* method = nullptr;
        std::string unknown;  // the name asked for, when the class has no such method to call
        uint32_t generation = 0;
        uint32_t prev = kNone, next = kNone;
        bool pending = false;
        std::string_view Name() const;
    };
    struct Entry {
        double due = 0;
        uint64_t seq = 0;
        int64_t frame = 0;      // frame in which it was scheduled
        uint32_t call = kNone;  // a delayed call, while its generation holds
        uint32_t generation = 0;
        std::weak_ptr<RoutineState> routine;  // else a routine's wait
        uint64_t token = 0;
        double order = 0;  // fraction of the frame at which it fell due
    };
    struct Condition {
        Entry entry;
        std::function<bool()> holds;
    };
    using Heap = std::vector<Entry>;  // a heap, the earliest on top

    Entry Make(RoutineState& r);
    static void Push(Heap& heap, Entry e);
    void Run(Entry& e);
    void Release(uint32_t call);

    Heap game_, real_;
    std::vector<Entry> frames_, woken_;
    std::vector<Condition> conditions_;
    std::vector<Entry> due_;  // reused each frame
    std::vector<Call> calls_;
    uint32_t freeCall_ = kNone;  // free slots, linked through `next`
    uint64_t seq_ = 0;
    int64_t currentFrame_ = 0;
    friend class Engine;
};

}  // namespace engine
