#pragma once

#include "platform/app/SleepTimeout.h"

namespace engine {

// The device's screen.
class Screen {
public:
    // Seconds of inactivity before the screen dims, or a SleepTimeout value; starts at
    // SleepTimeout::SystemSetting.
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace engine
