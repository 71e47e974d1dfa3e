/*
 * Passes batches of jobs to one lasting thread under a single mutex and condition variable. RunAll
 * publishes a pointer to the batch and sleeps until Loop sets done_; Loop runs the jobs unlocked
 * and hands back error texts for the caller to log.
 */
#include "platform/services/sim/SimWorker.h"

#include <exception>

#include "platform/core/Log.h"

namespace engine {

SimWorker::~SimWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SimWorker::RunAll(const std::vector<std::function<void()>>& jobs) {
    if (jobs.empty()) return;
    std::vector<std::string> errors;
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
        jobs_ = &jobs;
        done_ = false;
        wake_.notify_all();
        wake_.wait(lock, [this] { return done_; });
        jobs_ = nullptr;
        errors.swap(errors_);
    }
    // The log belongs to the main thread.
    for (const auto& e : errors) Log::Error("Error in a callback raised on a network's thread: " + e);
}

void SimWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Testing done_ keeps the worker from running a finished batch again before RunAll has
        // cleared jobs_.
        wake_.wait(lock, [this] { return stop_ || (jobs_ != nullptr && !done_); });
        if (stop_) return;
        const auto* jobs = jobs_;
        // The batch stays valid without the lock, since RunAll cannot return before done_ is set.
        lock.unlock();
        std::vector<std::string> errors;
        for (const auto& job : *jobs) {
            try {
                job();
            } catch (const std::exception& e) {
                errors.emplace_back(e.what());
            } catch (...) {
                errors.emplace_back("unknown error");
            }
        }
        lock.lock();
        errors_ = std::move(errors);
        done_ = true;
        wake_.notify_all();
    }
}

}  // namespace engine
