#pragma once

#include <string>
#include <vector>

#include "platform/app/NetworkReachability.h"
#include "platform/app/SleepTimeout.h"

namespace engine {

// The device as one engine sees it: network, quit request, opened addresses, memory, screen
// and clock settings. Each engine keeps its own, so every engine (every test world) starts
// from the defaults.
struct DeviceState {
    // The running engine's; throws std::logic_error when no engine runs.
    static DeviceState& Current();

    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    int systemMemoryMb = -1;  // -1: as the machine says
    int sleepTimeout = SleepTimeout::SystemSetting;
    double clockStartUtcSeconds = 1767225600.0;  // 2026-01-01 00:00:00 UTC
    int zoneOffsetMinutes = 0;
};

}  // namespace engine
