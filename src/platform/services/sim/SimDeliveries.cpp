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

SimDeliveries::SimDeliveries() : self_(std::make_shared<SimDeliveries*>(this)) {}

void SimDeliveries::After(int frames, std::function<void()> work) { At(frames, 0, std::move(work)); }

void SimDeliveries::At(int frames, double realTime, std::function<void()> work) {
    items_.push_back({FrameNow() + std::max(frames, 1), realTime, std::move(work)});
    Post();
}

void SimDeliveries::Post() {
    if (posted_) return;
    posted_ = true;
    MainThreadQueue::Post([weak = std::weak_ptr<SimDeliveries*>(self_)] {
        if (auto self = weak.lock()) (*self)->Round();
    });
}

void SimDeliveries::Round() {
    posted_ = false;
    const int64_t frame = FrameNow();
    // Real time as the frame counts it, a hair early so that a due time met exactly is met.
    const double real = RealNow() + 1e-9;
    std::vector<Item> due;
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->frame <= frame && it->realTime <= real) {
            due.push_back(std::move(*it));
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& item : due) Engine::Safely("simulated service", nullptr, item.work);
    if (afterRound_) afterRound_();
    if (!items_.empty()) Post();
}

}  // namespace engine
