/*
 * Runs the remote configuration fetch against simulated services, from a component's first frame
 * to the start of both ad networks. Fetching builds the manager and its remote component, and
 * UntilFetched steps the world until enough origin lines are in the log. The tests then read the
 * component's fields, the manager's flags, the log and the networks' recorded calls. Timing,
 * values and origin come from the shared ServiceSettings, so a test changes them before it steps
 * the frames that use them. The launch test also carries files from one world to the next, and the
 * last suite follows a served switch into the choice of scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Ads_Scripts/Ads_Manager.h"
#include "Ads_Scripts/RemoteConfigurationSetting.h"
#include "Ads_Scripts/Splashscene.h"
#include "StartupTest.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/sim/SimFirstNetwork.h"
#include "platform/services/sim/SimRemoteConfig.h"
#include "platform/services/sim/SimSecondNetwork.h"
#include "support/TempPath.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Each component that handles a completed fetch logs one of these three lines, which is what lets
// OriginLines count handled completions: two components and two fetches give four.
constexpr const char* kRemoteLine = "Using remote configuration values.";
constexpr const char* kCachedLine = "Using cached configuration values.";
constexpr const char* kDefaultLine = "Using default configuration values.";
constexpr const char* kStartedLine = "Remote configuration services initialised.";

// The ad manager on a root of its own with remote components under it, as the first scene
// holds them, in a world whose services answer within a few frames.
struct Fetching {
    // Steps no frame, so a test can still change settings, component fields and manager flags
    // after building this and have them in place for the first run.
    explicit Fetching(TestWorld& world) : w(world) {
        ServiceSettings& s = ServiceSettings::Current();
        s.remoteConfig.initFrames = 1;
        s.remoteConfig.fetchFrames = 3;
        s.firstNetwork.initFrames = 1;
        s.secondNetwork.initFrames = 1;
        root = w.Make("AdsManager");
        manager = w.Add<Ads_Manager>(root);
        manager->SdkKey = "test-sdk-key";
        // Remote() reads both root and manager, so this has to come after they are assigned.
        manager->remoteSetting = Remote("RemoteConfiguration");
    }
    // A remote component made now; it first runs at the next frame.
    RemoteConfigurationSetting* Remote(const std::string& name) {
        auto* remote = w.Add<RemoteConfigurationSetting>(w.Make(name, root));
        // Links the component to the manager but leaves manager->remoteSetting alone, so after
        // Remote("Again") remote() still gives the first component.
        remote->adsManager = manager;
        return remote;
    }
    RemoteConfigurationSetting& remote() const { return *manager->remoteSetting; }
    // Steps until `count` fetches have completed in all (counted by their origin lines).
    void UntilFetched(int count = 1) {
        // ASSERT_TRUE leaves only this function: when the limit of 200 is reached, the extra steps
        // are skipped but the calling test goes on to its own checks. The count is a total over
        // the log, not an increase since the last call.
        ASSERT_TRUE(w.StepUntil([&] { return OriginLines() >= count; }, 200));
        w.Step(3);  // and both networks have answered
    }
    static int OriginLines() {
        int n = 0;
        for (const char* line : {kRemoteLine, kCachedLine, kDefaultLine}) n += Log::Count(LogLevel::Info, line);
        return n;
    }
    // Compares whole strings, so counting "Initialize" does not take in "InitializeSdk".
    static int Count(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The fetch's own lines and those that show each network being started, in order.
    static std::vector<std::string> Lines() {
        // The outer loop runs over the log, so the result keeps log order, not the order of the
        // prefixes. rfind from position 0 can match only at the very start of a text. Entries of
        // every level are taken, so a warning that begins with "Remote configuration" would show
        // up too.
        std::vector<std::string> lines;
        for (const auto& e : Log::Entries())
            for (const char* p : {"Remote configuration", "Using ", "Fetched value for", "Initial Max AppLovin", "QZ >> Admob:Initialized"})
                if (e.text.rfind(p, 0) == 0) {
                    // Leaving the prefix loop here keeps an entry from being added twice if it
                    // fits more than one prefix.
                    lines.push_back(e.text);
                    break;
                }
        return lines;
    }

    TestWorld& w;
    GameObject* root = nullptr;
    Ads_Manager* manager = nullptr;
    // The three simulators are looked up while Fetching is built, so the world must exist by then,
    // and a Fetching must not outlive the world it refers to.
    SimRemoteConfig& client = SimRemoteConfig::Current();
    SimFirstNetwork& first = SimFirstNetwork::Current();
    SimSecondNetwork& second = SimSecondNetwork::Current();
};

class RemoteFetchTest : public ::testing::Test {
protected:
    // Members are built in the order declared and destroyed in reverse. The world must stand
    // before f, whose constructor adds objects to it.
    TestWorld w;
    Fetching f{w};
    ServiceSettings& settings = ServiceSettings::Current();
};

TEST_F(RemoteFetchTest, TheFirstRunAsksOnceAndTheCompletionStoresCopiesAndStartsBothNetworks) {
    settings.remoteConfig.values = {{"AdmobBanner", "true"}, {"AdmobAppOpen", "true"}, {"AdInter", "true"},
                                    {"GamePlayAdTime", "45"}, {"someKey", "hello"}};
    RemoteConfigurationSetting& remote = f.remote();
    // Starts true while the served values have no AdmobIntertital, so the false expected after the
    // fetch shows that the copy was made. AdInter is served as true to show that it is not the
    // source of this flag.
    f.manager->isAdmobInter = true;
    w.Step();
    EXPECT_EQ(RemoteConfigurationSetting::instance(), Ref<RemoteConfigurationSetting>(&remote)) << "at its first run";
    // Stops as soon as the request is seen. With fetchFrames at 3 the answer is still to come, so
    // the next checks see the state between request and completion.
    ASSERT_TRUE(w.StepUntil([&] { return f.client.fetchRequests() == 1; }, 20));
    EXPECT_FALSE(remote.AdInter) << "the scene's values until the fetch completes";
    EXPECT_TRUE(f.manager->isAdmobInter);
    EXPECT_TRUE(f.second.calls().empty()) << "no network is started before";

    f.UntilFetched();
    // Comparing the whole list fixes the order as well as the number of lines: the origin comes
    // first, and the fetched value is logged between the two network lines.
    EXPECT_EQ(Fetching::Lines(), (std::vector<std::string>{kStartedLine, kRemoteLine, "Initial Max AppLovin",
                                                            "Fetched value for 'someKey': hello", "QZ >> Admob:Initialized"}));
    EXPECT_TRUE(remote.AdmobBanner && remote.AdmobAppOpen && remote.AdInter);
    EXPECT_FALSE(remote.AdmobIntertital);
    EXPECT_EQ(remote.GamePlayAdTime, 45.0f);
    EXPECT_TRUE(f.manager->isAdmobBanner);
    EXPECT_TRUE(f.manager->isAdmobAppOpen);
    EXPECT_FALSE(f.manager->isAdmobInter) << "copied from AdmobIntertital";
    EXPECT_EQ(Fetching::Count(f.second.calls(), "Initialize"), 1);
    EXPECT_EQ(Fetching::Count(f.first.calls(), "InitializeSdk"), 1);

    // Gives a retry or a repeated fetch time to show itself; the two counts at the end would then
    // rise above one.
    w.Step(200);
    for (const auto& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
    EXPECT_EQ(f.client.initializations(), 1);
    EXPECT_EQ(f.client.fetchRequests(), 1) << "no retry, no later fetch";
}

TEST_F(RemoteFetchTest, AKeyTheConfigurationLacksTurnsItsSwitchOffAndTheTwoUnfetchedKeepTheirs) {
    settings.remoteConfig.values = {{"GameIntroScene", "true"}};
    RemoteConfigurationSetting& remote = f.remote();
    // All three switches start true and none of them is served. AdInter must fall to false, while
    // the other two, marked as not fetched in kRemoteSwitches, must stay as set.
    remote.AdInter = true;
    remote.AdBannerAdaptive = true;
    remote.AdmobRevenueEvent = true;
    f.UntilFetched();
    EXPECT_FALSE(remote.AdInter);
    EXPECT_TRUE(remote.GameIntroScene);
    EXPECT_TRUE(remote.AdBannerAdaptive);
    EXPECT_TRUE(remote.AdmobRevenueEvent);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Fetched value for 'someKey': defaultValue"), 1);
}

// No values at all: every fetched switch off and no interval, whatever the scene and the
// server hold, and both networks started all the same.
TEST_F(RemoteFetchTest, DefaultValuesTurnEveryFetchedSwitchOffAndStillStartBothNetworks) {
    settings.remoteConfig.origin = ConfigSource::Default;
    RemoteConfigurationSetting& remote = f.remote();
    // The table's member pointers reach each field, so a switch added to the table is covered
    // without a new line here. The server value and the field are both set to true, so an off
    // switch can only be the work of the default origin.
    for (const auto& s : kRemoteSwitches) {
        settings.remoteConfig.values[s.key] = "true";
        remote.*s.field = true;
    }
    settings.remoteConfig.values["GamePlayAdTime"] = "30";
    remote.GamePlayAdTime = 30;
    f.manager->isAdmobBanner = f.manager->isAdmobAppOpen = f.manager->isAdmobInter = true;

    f.UntilFetched();
    EXPECT_EQ(Log::Count(LogLevel::Info, kDefaultLine), 1);
    int off = 0;
    for (const auto& s : kRemoteSwitches) {
        // One expression covers both kinds: a fetched switch must now be false, and one that is
        // not fetched must still hold the true given above.
        EXPECT_EQ(remote.*s.field, !s.fetched) << s.key;
        off += !(remote.*s.field);
    }
    // Guards the loop itself, which would pass on an empty table. With two switches not fetched,
    // 49 off means 51 in the table; a new fetched switch raises this number.
    EXPECT_EQ(off, 49);
    EXPECT_EQ(remote.GamePlayAdTime, 0.0f);
    EXPECT_FALSE(f.manager->isAdmobBanner || f.manager->isAdmobAppOpen || f.manager->isAdmobInter);
    EXPECT_EQ(Fetching::Count(f.second.calls(), "Initialize"), 1);
    EXPECT_EQ(Fetching::Count(f.first.calls(), "InitializeSdk"), 1);
}

// Makes a world per case instead of using the fixture, so each log holds the lines of one fetch. A
// total of one origin line then rules out the other two texts.
TEST(RemoteFetchOriginTest, EachOriginHasItsLine) {
    const std::map<ConfigSource, const char*> cases = {
        {ConfigSource::Remote, kRemoteLine}, {ConfigSource::Cached, kCachedLine}, {ConfigSource::Default, kDefaultLine}};
    for (const auto& [origin, line] : cases) {
        SCOPED_TRACE(line);
        TestWorld w;
        Fetching f(w);
        ServiceSettings::Current().remoteConfig.origin = origin;
        f.UntilFetched();
        EXPECT_EQ(Log::Count(LogLevel::Info, line), 1);
        EXPECT_EQ(Fetching::OriginLines(), 1);
    }
}

// A second component overwrites the instance and asks for a fetch of its own; each completion
// runs both handlers, also that of a component destroyed meanwhile, so each network is asked
// to start four times.
TEST_F(RemoteFetchTest, TwoComponentsStartedOneAfterTheOtherEachHandleBothCompletions) {
    // Long enough for the first fetch to be still open while the second component is made and asks
    // for its own.
    settings.remoteConfig.fetchFrames = 10;
    RemoteConfigurationSetting& firstRemote = f.remote();
    w.Step();
    RemoteConfigurationSetting* secondRemote = f.Remote("Again");
    w.Step();
    EXPECT_EQ(RemoteConfigurationSetting::instance(), Ref<RemoteConfigurationSetting>(secondRemote));
    ASSERT_TRUE(w.StepUntil([&] { return f.client.fetchRequests() == 2; }, 20));
    // Both requests are out by now. The destroyed component's handler is still expected to run, so
    // two completions times two handlers make the four lines awaited below.
    w.engine.Destroy(firstRemote.gameObject());

    f.UntilFetched(4);
    EXPECT_EQ(Log::Count(LogLevel::Info, kRemoteLine), 4);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Fetched value for 'someKey': defaultValue"), 4);
    EXPECT_EQ(Fetching::Count(f.second.calls(), "Initialize"), 4);
    EXPECT_EQ(Fetching::Count(f.first.calls(), "InitializeSdk"), 4);
    EXPECT_EQ(Log::Count(LogLevel::Info, "InitSuccess"), 4) << "one a start, the manager attached once";
    EXPECT_EQ(f.client.fetchRequests(), 2);
    EXPECT_EQ(RemoteConfigurationSetting::instance(), Ref<RemoteConfigurationSetting>(secondRemote));
}

// A failed start changes only what is logged: the error line ends with the configured text and the
// started line is missing. The fetch, its values and the network start go on as usual.
TEST_F(RemoteFetchTest, AFailedServiceStartIsLoggedOnceAndTheFetchIsAskedForAllTheSame) {
    settings.remoteConfig.initializes = false;
    settings.remoteConfig.initError = "no project is configured";
    f.UntilFetched();
    EXPECT_EQ(Log::Count(LogLevel::Error, "Remote configuration services failed to initialise: no project is configured"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Info, kStartedLine), 0);
    EXPECT_EQ(f.client.fetchRequests(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Info, kRemoteLine), 1);
    EXPECT_EQ(Fetching::Count(f.second.calls(), "Initialize"), 1);
}

TEST_F(RemoteFetchTest, AValueOfTheWrongKindGivesTheDefaultWithOneWarningNamingTheKey) {
    settings.remoteConfig.values = {{"AdInter", "yes"}, {"GamePlayAdTime", "nan"}, {"AdMrec", "true"}};
    // The second component brings a second fetch. That gives four reads of the values but only two
    // completions, which sets the number of warnings expected below.
    f.Remote("Again");
    RemoteConfigurationSetting& remote = f.remote();
    // True and 20 differ from the defaults, so false and 0 show that the default was written and
    // the old value not just left. "nan" is text that strtod would accept, yet it must count as no
    // number.
    remote.AdInter = true;
    remote.GamePlayAdTime = 20;
    f.UntilFetched(4);  // two completions, each read by both components
    EXPECT_FALSE(remote.AdInter);
    EXPECT_EQ(remote.GamePlayAdTime, 0.0f);
    EXPECT_TRUE(remote.AdMrec);
    std::vector<std::string> warnings;
    for (const auto& e : Log::Entries())
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    // Two bad keys times two fetches make four warnings; one for each read would make eight. Every
    // warning in the log is collected, so an unrelated one fails the test too.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Remote configuration: 'AdInter' is true or false, not 'yes'; its default is used",
                            "Remote configuration: 'GamePlayAdTime' is a number, not 'nan'; its default is used",
                            "Remote configuration: 'AdInter' is true or false, not 'yes'; its default is used",
                            "Remote configuration: 'GamePlayAdTime' is a number, not 'nan'; its default is used",
                        }))
        << "once a fetch, however many components read it";
}

// Online the server's values are used and kept; a later launch offline uses what was kept, and
// a fresh one offline has nothing but the defaults.
TEST(RemoteFetchLaunchTest, OfflineALaunchUsesTheCacheAnEarlierOnlineOneLeftElseTheDefaults) {
    const std::filesystem::path dir = testing_support::TempPath("remote-fetch");
    const std::filesystem::path fresh = dir.string() + "-fresh";
    // Files left by an earlier run would hand a cache to the launch that is meant to have none, so
    // both directories are cleared before the first case.
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(fresh);
    struct LaunchCase {
        const char* what;
        std::filesystem::path dataDir;
        bool online;
        const char* line;
        bool adInter;
    };
    // The order matters: the second case reads what the first left in the same directory. Offline
    // cases are served "false", so the true expected in the second can only come from the cache.
    const LaunchCase launches[] = {
        {"online", dir, true, kRemoteLine, true},
        {"offline, after the online one", dir, false, kCachedLine, true},
        {"offline, first launch", fresh, false, kDefaultLine, false},
    };
    for (const LaunchCase& c : launches) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        // Set before any frame is stepped, so the fetch already works on this case's directory.
        // The new world of each pass stands for a new launch.
        ServiceContext::Current().dataDirectory = c.dataDir.string();
        Application::SetReachability(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable);
        // What the server holds now; offline it is out of reach.
        ServiceSettings::Current().remoteConfig.values = {{"AdInter", c.online ? "true" : "false"}};
        Fetching f(w);
        f.UntilFetched();
        EXPECT_EQ(Log::Count(LogLevel::Info, c.line), 1);
        EXPECT_EQ(f.remote().AdInter, c.adInter);
        EXPECT_EQ(Fetching::Count(f.second.calls(), "Initialize"), 1);
        EXPECT_EQ(Fetching::Count(f.first.calls(), "InitializeSdk"), 1);
    }
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(fresh);
}

// The start-up progress screen makes its choice with what the fetch brought.
struct ServedIntro {
    const char* served;
    // The expected scene, which also becomes the test's name suffix, so it must be unique among
    // the cases and hold only letters, digits or underscores.
    const char* scene;
};

class FetchedIntroSwitchTest : public StartupTest, public ::testing::WithParamInterface<ServedIntro> {};

TEST_P(FetchedIntroSwitchTest, TheServedSwitchDecidesWhereTheProgressScreenGoes) {
    ServiceSettings::Current().remoteConfig.values = {{"GameIntroScene", GetParam().served}};
    Fetching f(w);
    w.Add<Splashscene>(w.Make("Canvas"))->countDuration = 5;
    // The countdown takes 5 s; the other 0.6 s leaves room for the scene change to happen.
    w.StepSeconds(5.6);
    EXPECT_EQ(SceneName(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Served, FetchedIntroSwitchTest,
                         ::testing::Values(ServedIntro{"true", "GameIntro"}, ServedIntro{"false", "MainMenu"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
