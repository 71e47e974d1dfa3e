#pragma once

#include "platform/app/DateTime.h"

namespace engine {

// The wall clock, simulated so that runs repeat: it starts at a configured UTC instant
// (default 2026-01-01 00:00:00) and advances with the engine's real time; local time is UTC
// plus the configured zone offset (default 0).
class Clock {
public:
    // `startUtcSeconds` in seconds since 1970-01-01 00:00:00 UTC.
    static void Configure(double startUtcSeconds, int zoneOffsetMinutes);
    static double StartUtcSeconds();
    static int ZoneOffsetMinutes();
    static DateTime UtcNow();
    static DateTime Now();
};

}  // namespace engine
