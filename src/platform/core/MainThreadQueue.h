#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

// Work handed to the main thread by service clients that complete on other threads.
// Post may be called from any thread; the engine drains the queue once per frame.
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // `run(context)` at the drain, unless what `alive` watches is gone by then; nothing is made
    // on the heap for it once the queue has its room.
    static void Post(std::weak_ptr<const void> alive, void (*run)(void* context), void* context);
    static void Drain();
    static void Clear();
    static bool Empty();
};

// For a client that reports on a thread of its own: a callback, to be called on any thread,
// that runs `method` of `owner` with the values it was given on the main thread, at the next
// drain of the queue; nothing runs if `owner` no longer exists by then. Made on the main thread.
template <class C, class... As>
std::function<void(As...)> OnMainThread(C* owner, void (C::*method)(As...)) {
    std::weak_ptr<const Object> alive = static_cast<const Object*>(owner)->weak_from_this();
    return [owner, method, alive](As... values) {
        MainThreadQueue::Post([owner, method, alive, ... held = std::decay_t<As>(values)] {
            const auto o = alive.lock();
            if (o && !o->IsDestroyed()) (owner->*method)(held...);
        });
    };
}

}  // namespace engine
