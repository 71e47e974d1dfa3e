#pragma once

#include "platform/app/Clock.h"

namespace engine {

// Either simulated network offers a loaded app-open ad for four hours, by the clock.
class AppOpenLifetime {
public:
    // The clock now, in seconds, as a load is stamped.
    static double Now() { return Clock::UtcNow().ToUnixSeconds(); }
    static bool Over(double loadedAt) { return Now() >= loadedAt + kSeconds; }

private:
    static constexpr double kSeconds = 4 * 3600.0;
};

}  // namespace engine
