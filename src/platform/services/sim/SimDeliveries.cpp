#include "platform/services/sim/SimDeliveries.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"

namespace engine {

namespace {
int64_t FrameNow() { return Engine::HasCurrent() ? Engine::Current().frameCount() : 0; }
double RealNow() { return Engine::HasCurrent() ? Engine::Current().realtimeSinceStartup() : 0.0; }
}  // namespace

SimDeliveries::SimDeliveries() : alive_(std::make_shared<const int>(0)) {
    // A round a frame, and what the clients promise, without growing as the game goes.
    items_.reserve(64);
    due_.reserve(64);
}

void SimDeliveries::After(int frames, std::function<void()> work) { At(frames, 0, std::move(work)); }

void SimDeliveries::At(int frames, double realTime, std::function<void()> work) {
    items_.push_back({FrameNow() + std::max(frames, 1), realTime, std::move(work)});
    Post();
}

void SimDeliveries::Post() {
    if (posted_) return;
    posted_ = true;
    MainThreadQueue::Post(alive_, [](void* self) { static_cast<SimDeliveries*>(self)->Round(); }, this);
}

void SimDeliveries::Round() {
    posted_ = false;
    const int64_t frame = FrameNow();
    // Real time as the frame counts it, a hair early so that a due time met exactly is met.
    const double real = RealNow() + 1e-9;
    // The work that falls due may promise more (into items_) and, through the engine, run a
    // round of its own: this round takes what is due first and leaves the kept room alone.
    std::vector<Item> nested;
    std::vector<Item>& due = due_.empty() ? due_ : nested;
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->frame <= frame && it->realTime <= real) {
            due.push_back(std::move(*it));
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& item : due) Engine::Safely("simulated service", nullptr, item.work);
    due.clear();
    if (afterRound_) afterRound_();
    if (!items_.empty()) Post();
}

}  // namespace engine
