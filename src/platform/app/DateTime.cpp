/*
 * Converts between calendar fields and a single tick count, which is all a DateTime stores.
 * Construction goes through DaysSinceYearOne, and the date accessors go back through Civil, its
 * exact inverse, so the two must change together. Time of day comes from the ticks by division
 * alone. Sums and differences are clamped before they are computed, so a value stays within its
 * range.
 */
#include "platform/app/DateTime.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/app/Clock.h"

namespace engine {

namespace {

// Days from 0001-01-01 to a civil date. The count runs in 400-year eras from 0000-03-01, so
// that the leap day ends each counted year; 0001-01-01 is its day 306.
int64_t DaysSinceYearOne(int64_t y, int m, int d) {
    // January and February belong to the counted year that began the March before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down to their
    // era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months count from March as 0, and (153 * month + 2) / 5 gives the days before each: 0 for
    // March, 31 for April, 61 for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days. For 1970-01-01, era 4, year 369 and day 306 give 584388 + 135080 -
    // 306 = 719162, which times TicksPerDay is UnixEpochTicks.
    return era * 146097 + doe - 306;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before DaysInMonth runs, which keeps its table index within 0 to 11.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return;
    const int64_t days = DaysSinceYearOne(year, month, day);
    ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond;
}

DateTime DateTime::UtcNow() { return Clock::UtcNow(); }
DateTime DateTime::Now() { return Clock::Now(); }

// A double near 1767225600 resolves about 2.4e-7 seconds, so such instants are exact only to two
// or three ticks.
DateTime DateTime::FromUnixSeconds(double seconds) { return DateTime(UnixEpochTicks) + TimeSpan::FromSeconds(seconds); }

double DateTime::ToUnixSeconds() const { return (*this - DateTime(UnixEpochTicks)).TotalSeconds(); }

void DateTime::Civil(int& year, int& month, int& day) const {
    // The inverse of DaysSinceYearOne.
    const int64_t z = ticks_ / TimeSpan::TicksPerDay + 306;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. The last term matters only on an era's final
    // day: 146096 - 100 + 4 would give year 400, and subtracting 1 more keeps it at 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Day 306 gives month 10 counted from March, which becomes January, and the year then goes up
    // by one.
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int DateTime::Year() const { int y, m, d; Civil(y, m, d); return y; }
int DateTime::Month() const { int y, m, d; Civil(y, m, d); return m; }
int DateTime::Day() const { int y, m, d; Civil(y, m, d); return d; }
// Ticks are never negative and start at midnight, so a plain remainder is enough.
int DateTime::Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }

std::string DateTime::ToString() const {
    int y, m, d;
    Civil(y, m, d);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", y, m, d, Hour(), Minute(), Second());
}

DateTime DateTime::operator+(TimeSpan span) const {
    const int64_t t = ticks_;
    // The span is compared with the room left, because adding first could overflow.
    if (span.Ticks() > MaxTicks - t) return MaxValue();
    if (span.Ticks() < -t) return MinValue();
    return DateTime(t + span.Ticks());
}

DateTime DateTime::operator-(TimeSpan span) const {
    const int64_t t = ticks_;
    // Comparing instead of negating the span also handles the smallest TimeSpan, which has no
    // positive counterpart.
    if (span.Ticks() > t) return MinValue();
    if (span.Ticks() < t - MaxTicks) return MaxValue();
    return DateTime(t - span.Ticks());
}

}  // namespace engine
