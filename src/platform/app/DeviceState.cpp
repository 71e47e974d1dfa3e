/*
 * Looks the state up in the current engine's slots.
 */
#include "platform/app/DeviceState.h"

#include "platform/core/Engine.h"

namespace engine {

DeviceState& DeviceState::Current() { return Engine::CurrentSlots().Get<DeviceState>(); }

}  // namespace engine
