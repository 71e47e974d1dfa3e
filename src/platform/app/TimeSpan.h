/*
 * Represents a signed duration as one 64-bit tick count, on which all conversions, sums and
 * comparisons work. Values are immutable apart from assignment, and each operator returns a new
 * one.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// A length of time in ticks of 100 ns. Conversions from fractional units round to the
// nearest tick; results beyond the range saturate.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    // Each larger unit is built from the one below, so a day comes to 864,000,000,000 ticks.
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    // Takes raw ticks; being explicit, it keeps a plain number from passing as a duration.
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}

    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr int64_t Ticks() const { return ticks_; }
    // Totals express the whole length in one unit, so ninety minutes is 1.5 hours. Beyond 2^53
    // ticks the conversion to double may round.
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    // Negative for a backward span; the range reaches about 10.7 million days either way.
    int64_t ticks_ = 0;
};

}  // namespace engine
