#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// The completions and events a simulated client has promised: each runs on the main thread
// at the platform-event point (the drain of the main-thread queue) of the first frame it is
// due, in the order they were promised, so the same requests give the same frames on every
// run. Main thread only.
class SimDeliveries {
public:
    SimDeliveries();
    SimDeliveries(const SimDeliveries&) = delete;
    SimDeliveries& operator=(const SimDeliveries&) = delete;

    // `frames` from now (at least one: never within the call that asks).
    void After(int frames, std::function<void()> work);
    // In the first frame from `frames` from now in which the engine's real time has reached
    // `realTime`.
    void At(int frames, double realTime, std::function<void()> work);
    // Runs after each frame's due work (the second network hands what it raises to its thread).
    void SetAfterRound(std::function<void()> fn) { afterRound_ = std::move(fn); }
    size_t Pending() const { return items_.size(); }

private:
    struct Item {
        int64_t frame;
        double realTime;
        std::function<void()> work;
    };
    void Post();
    void Round();

    std::vector<Item> items_, due_;
    bool posted_ = false;
    std::function<void()> afterRound_;
    // A posted round runs only while this lives: not once these deliveries are gone.
    std::shared_ptr<const int> alive_;
};

}  // namespace engine
