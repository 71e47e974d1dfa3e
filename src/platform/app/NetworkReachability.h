#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Describe.h"

namespace engine {

// How the device reaches the network. Anything but NotReachable counts as reachable.
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

template <>
struct EnumNames<NetworkReachability> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"NotReachable", 0}, {"ReachableViaCarrierDataNetwork", 1}, {"ReachableViaLocalAreaNetwork", 2}};
    }
};

}  // namespace engine
