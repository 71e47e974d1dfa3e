/*
 * Does the tick arithmetic so that no operation overflows: results past either end of the 64-bit
 * range stick there. The conversions share FromUnits, and the operators share SaturatingAdd.
 */
#include "platform/app/TimeSpan.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
    const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // NaN compares false with both limits and would reach the cast, which is undefined for it, so
    // it becomes a zero length here.
    if (std::isnan(ticks)) return TimeSpan();
    // 2^63 is exactly representable; anything at or past it saturates.
    if (ticks >= 9223372036854775808.0) return TimeSpan(kMax);
    if (ticks <= -9223372036854775808.0) return TimeSpan(kMin);
    return TimeSpan(static_cast<int64_t>(ticks));
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
    return r;
}
}  // namespace

TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, TicksPerMillisecond); }

TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(SaturatingAdd(ticks_, other.ticks_)); }

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    // kMin cannot be negated, so kMax is added and then 1. From -1 this gives kMax - 1 + 1,
    // exactly kMax.
    if (other.ticks_ == kMin) return TimeSpan(ticks_ >= 0 ? kMax : SaturatingAdd(ticks_, kMax) + 1);
    return TimeSpan(SaturatingAdd(ticks_, -other.ticks_));
}

TimeSpan TimeSpan::operator-() const { return TimeSpan(ticks_ == kMin ? kMax : -ticks_); }

}  // namespace engine
