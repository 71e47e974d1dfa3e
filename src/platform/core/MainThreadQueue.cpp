#include "platform/core/MainThreadQueue.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

namespace {
std::mutex mutex;
std::vector<std::function<void()>> queue;
std::atomic<bool> pending{false};
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(work));
    pending.store(true, std::memory_order_release);
}

void MainThreadQueue::Drain() {
    if (!pending.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        batch.swap(queue);
        pending.store(false, std::memory_order_release);
    }
    for (auto& work : batch) Engine::Safely("main-thread work", nullptr, work);
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex);
    queue.clear();
    pending.store(false, std::memory_order_release);
}

bool MainThreadQueue::Empty() { return !pending.load(std::memory_order_acquire); }

}  // namespace engine
