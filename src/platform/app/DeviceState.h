#pragma once

#include <string>
#include <vector>

#include "platform/app/NetworkReachability.h"
#include "platform/app/SleepTimeout.h"
#include "platform/core/Engine.h"

namespace engine {

// The device as one engine sees it: network, quit request, opened addresses, memory, screen
// and clock settings. It is an engine system so that each engine (each test world) starts from
// the defaults; settings made before an engine exists go to a spare that no engine reads.
class DeviceState : public System {
public:
    void Run(Stage) override {}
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
