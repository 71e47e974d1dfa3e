#pragma once

#include <functional>

namespace engine {

// Work handed to the main thread by service clients that complete on other threads.
// Post may be called from any thread; the engine drains the queue once per frame.
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    static void Drain();
    static void Clear();
    static bool Empty();
};

}  // namespace engine
