/*
 * Computes each reading on demand as the configured start plus the engine's elapsed real time.
 * Configure therefore moves later readings at once but does not restart the elapsed part.
 */
#include "platform/app/Clock.h"

#include "platform/app/DeviceState.h"
#include "platform/core/Engine.h"

namespace engine {

void Clock::Configure(double startUtcSeconds, int zoneOffsetMinutes) {
    DeviceState& d = DeviceState::Current();
    d.clockStartUtcSeconds = startUtcSeconds;
    d.zoneOffsetMinutes = zoneOffsetMinutes;
}

double Clock::StartUtcSeconds() { return DeviceState::Current().clockStartUtcSeconds; }

int Clock::ZoneOffsetMinutes() { return DeviceState::Current().zoneOffsetMinutes; }

DateTime Clock::UtcNow() {
    const double real = Engine::HasCurrent() ? Engine::Current().realtimeSinceStartup() : 0.0;
    return DateTime::FromUnixSeconds(StartUtcSeconds()) + TimeSpan::FromSeconds(real);
}

// With an offset of 90, 23:00 UTC reads as 00:30 on the next day.
DateTime Clock::Now() { return UtcNow() + TimeSpan::FromMinutes(ZoneOffsetMinutes()); }

}  // namespace engine
