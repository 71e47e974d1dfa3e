#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "platform/app/TimeSpan.h"

namespace engine {

// A calendar date and time of day (proleptic Gregorian), in ticks of 100 ns since
// 0001-01-01 00:00:00, from MinValue (that instant) to MaxValue (the last tick of 9999).
// Arithmetic that would leave the range stops at its ends. Whether a value is UTC or local
// is up to whoever holds it, as with the clock's two readings.
class DateTime {
public:
    constexpr DateTime() = default;
    // Ticks outside the range stop at its ends.
    constexpr explicit DateTime(int64_t ticks) : ticks_(ticks < 0 ? 0 : ticks > MaxTicks ? MaxTicks : ticks) {}
    // Fields out of their ranges give MinValue.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    // The simulated clock (see Clock).
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime FromUnixSeconds(double seconds);

    constexpr int64_t Ticks() const { return ticks_; }
    double ToUnixSeconds() const;
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // "2026-01-01 00:00:00"
    std::string ToString() const;

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    constexpr auto operator<=>(const DateTime&) const = default;

    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

private:
    void Civil(int& year, int& month, int& day) const;
    int64_t ticks_ = 0;
};

}  // namespace engine
