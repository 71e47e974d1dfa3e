#include "platform/app/DeviceState.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = [] {
    SystemRegistry::Add(Stage::Input, -1000, []() -> std::unique_ptr<System> { return std::make_unique<DeviceState>(); });
    return true;
}();
}  // namespace

DeviceState& DeviceState::Current() {
    static DeviceState spare;
    if (Engine::HasCurrent())
        if (auto* s = Engine::Current().GetSystem<DeviceState>()) return *s;
    return spare;
}

}  // namespace engine
