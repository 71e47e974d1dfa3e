/*
 * Post stores work under a mutex from any thread, and Drain swaps the whole queue out and runs it
 * on the calling thread. The atomic flag mirrors whether the queue holds work, so an idle Drain or
 * Empty needs no lock.
 */
#include "platform/core/MainThreadQueue.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

namespace {

struct Work {
    std::function<void()> fn;
    std::weak_ptr<const void> alive;
    void (*run)(void*) = nullptr;
    void* context = nullptr;

    void operator()() {
        // A null run marks work posted as a plain function; otherwise the call depends on the
        // watched object.
        if (!run) {
            fn();
        } else if (alive.lock()) {
            run(context);
        }
    }
};

std::mutex mutex;
std::vector<Work> queue;
// What a drain works through; it keeps its room from frame to frame.
std::vector<Work> batch;
bool draining = false;
std::atomic<bool> pending{false};

void Push(Work work) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(work));
    pending.store(true, std::memory_order_release);
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) { Push({std::move(work), {}, nullptr, nullptr}); }

void MainThreadQueue::Post(std::weak_ptr<const void> alive, void (*run)(void*), void* context) {
    Push({{}, std::move(alive), run, context});
}

void MainThreadQueue::Drain() {
    if (!pending.load(std::memory_order_acquire)) return;
    // A drain from inside a drain (work that steps the engine) takes a batch of its own.
    std::vector<Work> own;
    std::vector<Work>& now = draining ? own : batch;
    {
        // The lock covers only the swap. Work may therefore call Post without deadlock, and what
        // it posts waits for the next Drain.
        std::lock_guard lock(mutex);
        now.swap(queue);
        pending.store(false, std::memory_order_release);
    }
    // Restoring the previous value, not false, keeps the outer drain marked as active after a
    // nested one, so its batch is not reused while it is being walked.
    const bool outer = draining;
    draining = true;
    for (auto& work : now) Engine::Safely("main-thread work", nullptr, work);
    draining = outer;
    now.clear();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex);
    queue.clear();
    pending.store(false, std::memory_order_release);
}

bool MainThreadQueue::Empty() { return !pending.load(std::memory_order_acquire); }

}  // namespace engine
