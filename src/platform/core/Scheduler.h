#pragma once

#include <cstdint>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

class Behaviour;

// A delayed call by method name, pending on its component.
struct InvokeTask {
    Behaviour* owner = nullptr;
    std::string method;
    bool cancelled = false;
    bool done = false;
};

// Delayed calls and routine waits. Everything due in a frame runs at the frame's
// delayed-call point, in the order it became due, then in the order it was scheduled;
// what is scheduled while they run waits for a later frame.
class Scheduler {
public:
    enum class Clock { Game, Real };

    void ScheduleInvoke(std::shared_ptr<InvokeTask> task, double due);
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

    size_t PendingCount() const { return game_.size() + real_.size() + frames_.size() + conditions_.size() + woken_.size(); }
    void Clear();

private:
    struct Entry {
        double due = 0;
        uint64_t seq = 0;
        int64_t frame = 0;  // frame in which it was scheduled
        std::shared_ptr<InvokeTask> invoke;
        std::weak_ptr<RoutineState> routine;
        uint64_t token = 0;
        std::function<bool()> condition;
        double order = 0;  // fraction of the frame at which it fell due
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    using Heap = std::priority_queue<Entry, std::vector<Entry>, Later>;

    Entry Make(RoutineState& r);
    void Run(Entry& e);

    Heap game_, real_;
    std::vector<Entry> frames_, conditions_, woken_;
    std::vector<Entry> due_;  // reused each frame
    uint64_t seq_ = 0;
    int64_t currentFrame_ = 0;
    friend class Engine;
};

}  // namespace engine
