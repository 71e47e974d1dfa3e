/*
 * Reads and writes the timeout in the current engine's device state, storing any value as given.
 */
#include "platform/app/Screen.h"

#include "platform/app/DeviceState.h"

namespace engine {

int Screen::sleepTimeout() { return DeviceState::Current().sleepTimeout; }

void Screen::SetSleepTimeout(int timeout) { DeviceState::Current().sleepTimeout = timeout; }

}  // namespace engine
