/*
 * Checks the application layer: opening addresses, quitting, reachability, focus, device settings,
 * and the clock with its date and time-span arithmetic. The functions under test are static and
 * work on state that a new TestWorld resets, so the tests make a world first and then look at
 * getters, the log and the trace. Clock tests move time by stepping the engine. The DateTime and
 * TimeSpan tests at the end are plain arithmetic and need no world.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/DateTime.h"
#include "platform/app/Screen.h"
#include "platform/app/SystemInfo.h"
#include "platform/app/TimeSpan.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Gives each test a new world, so lists such as the opened addresses and the trace start empty and
// can be compared whole.
class AppTest : public ::testing::Test {
protected:
    TestWorld w;
};

struct UrlCase {
    std::string url;
    // True means handed on without a log entry; false means left out of the list, with exactly one
    // warning.
    bool opened;
};

TEST_F(AppTest, OpenURLHandsOnOnlyWebAndStoreAddresses) {
    const UrlCase cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://itunes.apple.com/app/id123", true},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"market:details?id=x", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com\nquit", false},
        {"; rm -rf / #https://x", false},
        {"$(reboot)https://x", false},
    };
    std::vector<std::string> opened;
    for (const UrlCase& c : cases) {
        // Cleared for each case so that the entry count below belongs to this address alone.
        Log::Clear();
        Application::OpenURL(c.url);
        if (c.opened) opened.push_back(c.url);
        EXPECT_EQ(Log::Entries().size(), c.opened ? 0u : 1u) << c.url;
        if (!c.opened) {
            EXPECT_EQ(Log::Entries().at(0).level, LogLevel::Warning) << c.url;
        }
    }
    // The list and the trace must both hold the accepted addresses in call order and unchanged,
    // upper case included.
    EXPECT_EQ(Application::OpenedURLs(), opened);
    EXPECT_EQ(Trace::Texts("url"), opened);
}

TEST_F(AppTest, EmptyAddressIsRefusedWithAWarning) {
    Application::OpenURL("");
    EXPECT_EQ(Log::Count(LogLevel::Warning, "OpenURL: empty address refused"), 1);
    EXPECT_TRUE(Application::OpenedURLs().empty());
    EXPECT_TRUE(Trace::Texts("url").empty());
}

TEST_F(AppTest, QuitIsRequestedOnceAndSavesThePreferences) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    // Clearing it first removes files left under a reused id.
    const auto dir = std::filesystem::temp_directory_path() / ("duskroad-app-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PreferenceStore::Open(dir.string());
    // No save is asked for between this and Quit, yet the value must be on disk afterwards.
    PreferenceStore::SetInt("SavedLevel", 3);
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    // The second call must change nothing: one "quit" entry is expected in the trace.
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(Trace::Texts("quit").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(PreferenceStore::FilePath()));
    {
        // A new world starts with an empty preference store, so the 3 read back has to come from
        // the file.
        TestWorld relaunch;
        PreferenceStore::Open(dir.string());
        EXPECT_EQ(PreferenceStore::GetInt("SavedLevel"), 3);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(AppTest, ReachabilityIsSettableAndEachChangeIsTraced) {
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // Four settings but three trace entries: repeating NotReachable is no change and leaves no
    // trace. The last one returns to the starting state and is still traced, because it differs
    // from the state before it.
    const std::pair<NetworkReachability, bool> states[] = {
        {NetworkReachability::NotReachable, false},
        {NetworkReachability::NotReachable, false},
        {NetworkReachability::ReachableViaCarrierDataNetwork, true},
        {NetworkReachability::ReachableViaLocalAreaNetwork, true},
    };
    for (const auto& [state, reachable] : states) {
        Application::SetReachability(state);
        EXPECT_EQ(Application::internetReachability(), state);
        EXPECT_EQ(Application::IsNetworkReachable(), reachable);
    }
    EXPECT_EQ(Trace::Texts("network"), (std::vector<std::string>{"NotReachable", "ReachableViaCarrierDataNetwork",
                                                                 "ReachableViaLocalAreaNetwork"}));
}

TEST_F(AppTest, FocusFollowsTheEngine) {
    EXPECT_TRUE(Application::isFocused());
    w.engine.QueueFocus(false);
    EXPECT_TRUE(Application::isFocused()) << "focus changes arrive with the next frame";
    w.Step();
    EXPECT_FALSE(Application::isFocused());
}

TEST_F(AppTest, MemoryAndSleepTimeoutAreSettable) {
    EXPECT_GT(SystemInfo::systemMemorySize(), 0) << "read from /proc/meminfo";
    SystemInfo::SetSystemMemorySize(1024);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 1024);
    // Zero is kept as a value of its own and does not bring back the reading from the device.
    SystemInfo::SetSystemMemorySize(0);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 0);

    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), -1);
}

// Uses no fixture, because the first world has to be gone before the second is made.
TEST(AppWorld, EachEngineStartsFromTheDeviceDefaults) {
    {
        TestWorld first;
        Application::SetReachability(NetworkReachability::NotReachable);
        Application::OpenURL("https://example.com");
        SystemInfo::SetSystemMemorySize(512);
        Clock::Configure(0, 60);
        Application::Quit();
    }
    TestWorld second;
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Application::OpenedURLs().empty());
    // The device's real memory size differs between machines, so the test can only say that the
    // 512 set above is gone.
    EXPECT_NE(SystemInfo::systemMemorySize(), 512);
    EXPECT_EQ(Clock::ZoneOffsetMinutes(), 0);
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(AppTest, ClockStartsAtTheConfiguredInstantAndRunsOnRealTime) {
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 1, 1));
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 1, 1)) << "zone offset 0 by default";
    w.engine.SetTimeScale(0);
    w.StepSeconds(10);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 1, 1, 0, 0, 10)) << "game time stopped, the clock did not";

    // Configure replaces the starting instant but keeps the real time already run: 23:00:00 plus
    // the 10 s stepped above reads 23:00:10. The 90 minute offset then takes local time past
    // midnight into July.
    Clock::Configure(DateTime(2025, 6, 30, 23, 0, 0).ToUnixSeconds(), 90);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2025, 6, 30, 23, 0, 10));
    EXPECT_EQ(DateTime::Now(), DateTime(2025, 7, 1, 0, 30, 10));
    EXPECT_EQ((DateTime::Now() - DateTime::UtcNow()).TotalHours(), 1.5);
}

TEST_F(AppTest, SpacingAndExpiryArithmetic) {
    // A stamp at the earliest date-time is far in the past of any clock reading.
    EXPECT_GT((DateTime::UtcNow() - DateTime::MinValue()).TotalSeconds(), 10.0);
    EXPECT_EQ(DateTime::MinValue(), DateTime());
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00");

    const DateTime stamp = DateTime::UtcNow();
    // Half a second is exact in binary, so twenty steps add up to exactly 10 s and the comparison
    // at the limit is reliable. One more step gives 10.5 s.
    w.engine.SetStep(0.5);
    w.Step(20);
    EXPECT_EQ((DateTime::UtcNow() - stamp).TotalSeconds(), 10.0);
    EXPECT_FALSE((DateTime::UtcNow() - stamp).TotalSeconds() > 10.0) << "exactly 10 s is not more than 10 s";
    w.Step();
    EXPECT_TRUE((DateTime::UtcNow() - stamp).TotalSeconds() > 10.0);

    const DateTime loaded = DateTime::Now();
    const DateTime expiry = loaded + TimeSpan::FromHours(4);
    EXPECT_EQ((expiry - loaded).TotalSeconds(), 4 * 3600.0);
    // One-hour steps: after three, an hour is left; the fourth lands exactly on the expiry
    // instant, where "less than" is already false.
    w.engine.SetStep(3600);
    w.Step(3);
    EXPECT_TRUE(DateTime::Now() < expiry);
    w.Step();
    EXPECT_FALSE(DateTime::Now() < expiry) << "available strictly before the expiry instant";
}

TEST(DateTimeTest, CalendarFieldsAndArithmetic) {
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(1970, 1, 1).ToUnixSeconds(), 0.0);
    EXPECT_EQ(DateTime(2026, 1, 1).ToUnixSeconds(), 1767225600.0);
    // The greatest value is the last tick of the year 9999, one tick short of the next second.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59) + TimeSpan(TimeSpan::TicksPerSecond - 1), DateTime::MaxValue());

    // The cases cover leap years (2000 has a 29 February, 1900 has none), text that drops the half
    // second of 1500 ms, and clamping at both ends. From noon on 28 February 2000, 36 hours pass
    // through the 29th to 1 March. The 1e300 days must be clamped before conversion, since turning
    // a double that large into an integer is undefined in C++.
    struct Case { DateTime from; TimeSpan add; const char* expect; };
    const Case cases[] = {
        {DateTime(2024, 12, 31, 23, 59, 59), TimeSpan::FromSeconds(1), "2025-01-01 00:00:00"},
        {DateTime(2024, 2, 28), TimeSpan::FromDays(1), "2024-02-29 00:00:00"},
        {DateTime(2023, 2, 28), TimeSpan::FromDays(1), "2023-03-01 00:00:00"},
        {DateTime(2000, 2, 28, 12), TimeSpan::FromHours(36), "2000-03-01 00:00:00"},
        {DateTime(1900, 2, 28), TimeSpan::FromDays(1), "1900-03-01 00:00:00"},
        {DateTime(2026, 1, 1), TimeSpan::FromMinutes(-1), "2025-12-31 23:59:00"},
        {DateTime(2026, 1, 1), TimeSpan::FromMilliseconds(1500), "2026-01-01 00:00:01"},
        {DateTime::MinValue(), TimeSpan::FromSeconds(-1), "0001-01-01 00:00:00"},
        {DateTime::MaxValue(), TimeSpan::FromHours(1), "9999-12-31 23:59:59"},
        {DateTime(2026, 1, 1), TimeSpan::FromDays(1e300), "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases) EXPECT_EQ((c.from + c.add).ToString(), c.expect) << c.from.ToString();

    const DateTime d(2024, 2, 29, 13, 45, 30);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 30);
    // From 29 February 2024, 365 days back is 1 March 2023, so 366 gives 28 February.
    EXPECT_EQ(d - TimeSpan::FromDays(366), DateTime(2023, 2, 28, 13, 45, 30));
    // An impossible date gives the earliest value and no error, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(DateTime(2023, 2, 29), DateTime::MinValue()) << "no such day";
}

TEST(TimeSpanTest, UnitsAndSaturation) {
    EXPECT_EQ(TimeSpan::FromHours(4).TotalSeconds(), 14400.0);
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).TotalMilliseconds(), 1500.0);
    EXPECT_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    EXPECT_EQ(TimeSpan::FromSeconds(0.00000005).Ticks(), 1) << "rounds to the nearest tick";
    EXPECT_LT(TimeSpan::FromSeconds(10), TimeSpan::FromSeconds(10.0000001));
    // The ends of the 64-bit range, where plain signed arithmetic would overflow, which C++ leaves
    // undefined. Results are held at the nearest end instead; negating the minimum has no exact
    // answer and gives the maximum.
    const TimeSpan max(INT64_MAX), min(INT64_MIN);
    EXPECT_EQ(max + TimeSpan(1), max);
    EXPECT_EQ(min - TimeSpan(1), min);
    EXPECT_EQ(-min, max);
    EXPECT_EQ(TimeSpan(5) - min, max);
    // This result fits and must be exact. Subtracting by adding the negated minimum would be one
    // too small, because that negation is itself held at the maximum: INT64_MAX - 5 instead of
    // INT64_MAX - 4.
    EXPECT_EQ(TimeSpan(-5) - min, TimeSpan(INT64_MAX - 4));
}

}  // namespace
