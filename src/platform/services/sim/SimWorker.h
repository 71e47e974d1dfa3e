#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The thread of a simulated client of its own, as the phone's clients have. The main thread
// hands it its work and waits while it runs it, so that what the work posts to the main-thread
// queue lands there in the same order on every run. Started at the first work.
class SimWorker {
public:
    SimWorker() = default;
    ~SimWorker();
    SimWorker(const SimWorker&) = delete;
    SimWorker& operator=(const SimWorker&) = delete;

    // Runs every job on the worker, in order, and returns when the last has run; the jobs stay
    // the caller's (they are destroyed on its thread). A job that throws is logged here.
    void RunAll(const std::vector<std::function<void()>>& jobs);
    // None before the first work.
    std::thread::id id() const { return thread_.get_id(); }

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    const std::vector<std::function<void()>>* jobs_ = nullptr;
    bool done_ = false;
    bool stop_ = false;
    std::vector<std::string> errors_;
    std::thread thread_;
};

}  // namespace engine
