#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Routine.h"

namespace engine {

// The pending result of an asynchronous service operation. Clients complete it on the main
// thread (a client that finishes on another thread posts the completion through
// MainThreadQueue first); continuations therefore always run on the main thread.
template <class T>
class ServiceTask {
public:
    bool IsCompleted() const {
        std::lock_guard lock(mutex_);
        return result_.has_value();
    }
    // Only after completion.
    const T& Result() const {
        std::lock_guard lock(mutex_);
        return *result_;
    }

    // Runs `fn` when the task completes; on a task already completed, at the next drain of
    // the main-thread queue, so a continuation never runs inside the call that attaches it.
    // It runs contained, charged to the component whose callback attached it.
    void ContinueOnMainThread(std::function<void(const ServiceTask&)> fn) {
        Continuation c{std::move(fn), Callback::OwnerForLater()};
        {
            std::lock_guard lock(mutex_);
            if (!result_) {
                continuations_.push_back(std::move(c));
                return;
            }
        }
        MainThreadQueue::Post([self = this->shared(), c = std::move(c)] { c.Run(*self); });
    }

    // Main thread only. A second completion is ignored.
    void Complete(T value) {
        std::vector<Continuation> run;
        {
            std::lock_guard lock(mutex_);
            if (result_) return;
            result_ = std::move(value);
            run.swap(continuations_);
        }
        for (auto& c : run) c.Run(*this);
    }

    // In a routine: `T r = co_await task;` resumes, on the main thread, at the first
    // delayed-call point after the task completes (at once when it already has). The result
    // is a copy: the wait may be all that holds the task, and it ends with the expression.
    struct Awaiter {
        std::shared_ptr<ServiceTask> task;
        bool await_ready() const { return task->IsCompleted(); }
        void await_suspend(Routine::Handle h) const {
            std::weak_ptr<RoutineState> routine = h.promise().state->self;
            task->ContinueOnMainThread([routine](const ServiceTask&) {
                auto r = routine.lock();
                if (r && !r->finished && Engine::HasCurrent()) Engine::Current().scheduler().WakeNow(*r);
            });
        }
        T await_resume() const { return task->Result(); }
    };
    friend Awaiter operator co_await(const std::shared_ptr<ServiceTask>& task) { return Awaiter{task}; }

    static std::shared_ptr<ServiceTask> Make() {
        auto task = std::shared_ptr<ServiceTask>(new ServiceTask());
        task->self_ = task;
        return task;
    }

private:
    struct Continuation {
        std::function<void(const ServiceTask&)> fn;
        std::weak_ptr<const Object> owner;
        void Run(const ServiceTask& task) const {
            Callback::Run("service completion", {}, owner.lock().get(), [&] { fn(task); });
        }
    };

    ServiceTask() = default;
    std::shared_ptr<ServiceTask> shared() const { return self_.lock(); }

    mutable std::mutex mutex_;
    std::optional<T> result_;
    std::vector<Continuation> continuations_;
    std::weak_ptr<ServiceTask> self_;
};

}  // namespace engine
