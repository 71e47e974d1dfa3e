#include "platform/services/AndroidBridge.h"

#include "platform/services/sim/SimAndroidBridge.h"

namespace engine {

namespace {
std::unique_ptr<AndroidBridge>& Installed() {
    static std::unique_ptr<AndroidBridge> bridge;
    return bridge;
}
}  // namespace

AndroidBridge& AndroidBridge::Current() {
    auto& bridge = Installed();
    if (!bridge) bridge = std::make_unique<SimAndroidBridge>();
    return *bridge;
}

void AndroidBridge::Install(std::unique_ptr<AndroidBridge> bridge) { Installed() = std::move(bridge); }

}  // namespace engine
