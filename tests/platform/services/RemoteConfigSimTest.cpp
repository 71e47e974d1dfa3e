/*
 * Follows remote configuration from a request to the values the game reads, using settings as the
 * server and a file as the device's cache. A fetch completes in a later frame through
 * FetchCompleted, with an origin of Remote, Cached or Default, and appConfig() then answers from
 * that result. Reachability picks the origin unless a setting forces one, and a remote answer is
 * written to the cache for later offline fetches. Service start-up and the attribution record file
 * are checked in the same stepped world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/SimAttribution.h"
#include "platform/services/sim/SimRemoteConfig.h"
#include "support/TestWorld.h"
#include "support/TempPath.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// FetchConfigs takes user and app attributes; these tests have none to send, so both types are
// empty.
struct UserAttributes {};
struct AppAttributes {};

class RemoteConfigSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::TempPathForThisTest("remote-");
        std::filesystem::remove_all(dir);
        ServiceContext::Current().dataDirectory = dir.string();
        // Values are text, as the server would send them; the typed getters convert them when
        // read.
        settings.remoteConfig.values = {{"AdInter", "true"}, {"GamePlayAdTime", "45"}};
        // Both vectors grow together, so frames[i] is the frame in which responses[i] arrived.
        client.FetchCompleted.AddListener([this](ConfigResponse r) {
            responses.push_back(r);
            frames.push_back(w.engine.frameCount());
        });
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // One fetch, to its completion; its origin.
    ConfigOrigin Fetch() {
        // Counting from here lets the helper be called repeatedly in a test: it waits for one more
        // response than there was, not for the first.
        const size_t before = responses.size();
        client.FetchConfigs(UserAttributes{}, AppAttributes{});
        w.StepUntil([&] { return responses.size() > before; }, 100);
        EXPECT_EQ(responses.size(), before + 1) << "one completion a request";
        // The expectation above does not stop the test, so a fetch without a completion still gets
        // here, and back() on an empty vector would be undefined.
        return responses.empty() ? ConfigOrigin::Default : responses.back().requestOrigin;
    }
    std::filesystem::path CacheFile() const { return dir / SimRemoteConfig::kCacheFile; }

    TestWorld w;
    std::filesystem::path dir;
    ServiceSettings& settings = ServiceSettings::Current();
    SimRemoteConfig& client = SimRemoteConfig::Current();
    std::vector<ConfigResponse> responses;
    std::vector<int64_t> frames;
};

TEST_F(RemoteConfigSimTest, OnlineTheServerAnswersAndIsCachedOfflineTheCacheElseNothing) {
    // Starts offline with no cache, the one case with nothing to serve. The missing file
    // afterwards shows that a Default answer is not cached.
    Application::SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Fetch(), ConfigOrigin::Default);
    EXPECT_FALSE(client.appConfig().GetBool("AdInter", false));
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));

    Application::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Fetch(), ConfigOrigin::Remote);
    EXPECT_EQ(responses.back().status, ConfigRequestStatus::Success);
    EXPECT_TRUE(client.appConfig().GetBool("AdInter", false));
    EXPECT_EQ(client.appConfig().GetFloat("GamePlayAdTime", 0), 45.0f);
    EXPECT_TRUE(std::filesystem::exists(CacheFile()));

    // The server changes, the device goes offline: the cache of the last remote fetch serves.
    settings.remoteConfig.values = {{"AdInter", "false"}};
    Application::SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Fetch(), ConfigOrigin::Cached);
    // Still true although the server's value is now false, so the answer can only have come from
    // the file.
    EXPECT_TRUE(client.appConfig().GetBool("AdInter", false));
    EXPECT_EQ(client.appConfig().GetString("someKey", "defaultValue"), "defaultValue");
}

TEST_F(RemoteConfigSimTest, TheCacheOutlivesTheRun) {
    // Relies on the world starting online: this fetch has to be a remote one to leave a cache
    // behind.
    Fetch();
    {
        TestWorld next;
        // The data directory is set after the second world is built, and the client is looked up
        // again instead of using the fixture's reference. The file is what carries the values
        // over.
        ServiceContext::Current().dataDirectory = dir.string();
        Application::SetReachability(NetworkReachability::NotReachable);
        auto& again = SimRemoteConfig::Current();
        std::optional<ConfigOrigin> origin;
        again.FetchCompleted.AddListener([&](ConfigResponse r) { origin = r.requestOrigin; });
        again.FetchConfigs(UserAttributes{}, AppAttributes{});
        next.StepUntil([&] { return origin.has_value(); }, 100);
        // An empty optional compares unequal, so a fetch that did not complete fails here without
        // being dereferenced.
        EXPECT_EQ(origin, ConfigOrigin::Cached);
        EXPECT_TRUE(again.appConfig().GetBool("AdInter", false));
    }
}

// A cache the game did not write counts as none, said once, and the next fetch from the server
// writes one in its place. A named pipe would keep a read waiting for a writer for ever.
TEST_F(RemoteConfigSimTest, ACacheTheGameDidNotWriteCountsAsNoneSaidOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    // The JSON is cut off inside "true", so it cannot be parsed. The assertion in the second
    // lambda leaves just that lambda, which is why it has to return void.
    const Case cases[] = {
        {"damaged", [](const std::filesystem::path& p) { std::ofstream(p) << "{\"AdInter\": tru"; }},
        {"a named pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case ends with a regular cache file in place, and mkfifo fails if its path
        // exists, so the directory is emptied for each case.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make(CacheFile());
        TestWorld run;
        ServiceContext::Current().dataDirectory = dir.string();
        auto& fresh = SimRemoteConfig::Current();
        std::optional<ConfigOrigin> origin;
        fresh.FetchCompleted.AddListener([&](ConfigResponse r) { origin = r.requestOrigin; });
        auto fetch = [&] {
            // Without the reset, the previous fetch's origin would satisfy the wait at once and be
            // returned as the new answer.
            origin.reset();
            fresh.FetchConfigs(UserAttributes{}, AppAttributes{});
            run.StepUntil([&] { return origin.has_value(); }, 100);
            return origin;
        };
        Application::SetReachability(NetworkReachability::NotReachable);
        EXPECT_EQ(fetch(), ConfigOrigin::Default);
        // Meets the same bad cache a second time; the result repeats but the warning must not.
        EXPECT_EQ(fetch(), ConfigOrigin::Default);
        int warnings = 0;
        // The comparison adds 1 for a warning and 0 for other levels.
        for (const auto& e : Log::Entries()) warnings += e.level == LogLevel::Warning;
        EXPECT_EQ(warnings, 1) << "said once";

        Application::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        EXPECT_EQ(fetch(), ConfigOrigin::Remote);
        // Mere existence would prove nothing, since the pipe exists too. A regular file shows that
        // it was replaced, not written into.
        EXPECT_TRUE(std::filesystem::is_regular_file(CacheFile()));
        Application::SetReachability(NetworkReachability::NotReachable);
        EXPECT_EQ(fetch(), ConfigOrigin::Cached);
    }
}

TEST_F(RemoteConfigSimTest, ASettingForcesTheOrigin) {
    // The server has values and the device is online, yet the forced origin wins and the getter
    // falls back to false.
    settings.remoteConfig.origin = ConfigSource::Default;
    EXPECT_EQ(Fetch(), ConfigOrigin::Default);
    EXPECT_FALSE(client.appConfig().GetBool("AdInter", false));
    settings.remoteConfig.origin = ConfigSource::Remote;
    // No network, but the forced Remote still answers and, as the last step needs, fills the
    // cache.
    Application::SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Fetch(), ConfigOrigin::Remote);
    settings.remoteConfig.origin = ConfigSource::Cached;
    // With the server's values gone, a true AdInter below can come only from the cache.
    settings.remoteConfig.values.clear();
    Application::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Fetch(), ConfigOrigin::Cached);
    EXPECT_TRUE(client.appConfig().GetBool("AdInter", false)) << "the cache the forced remote fetch left";
}

TEST_F(RemoteConfigSimTest, EveryRequestCompletesOnceInALaterFrame) {
    settings.remoteConfig.fetchFrames = 3;
    client.FetchConfigs(UserAttributes{}, AppAttributes{});
    // Read between the two requests; no step separates them, so both were made in this frame.
    const int64_t asked = w.engine.frameCount();
    client.FetchConfigs(UserAttributes{}, AppAttributes{});
    // Two steps more than the delay of 3, so a request completing twice would show up as an extra
    // entry in frames.
    w.Step(5);
    ASSERT_EQ(frames, (std::vector<int64_t>{asked + 3, asked + 3}));
    EXPECT_EQ(client.fetchRequests(), 2);
}

TEST_F(RemoteConfigSimTest, StartingTheServicesCompletesLaterAndMayFailWithAMessage) {
    auto ok = client.InitializeServices();
    EXPECT_FALSE(ok->IsCompleted());
    // Changed while the first request is still pending. That one must still succeed, so the
    // outcome is settled when the request is made, not when it completes.
    settings.remoteConfig.initializes = false;
    settings.remoteConfig.initError = "no project";
    auto failed = client.InitializeServices();
    w.Step(settings.remoteConfig.initFrames);
    ASSERT_TRUE(ok->IsCompleted() && failed->IsCompleted());
    EXPECT_FALSE(ok->Result().error.has_value());
    EXPECT_EQ(failed->Result().error, "no project");
}

TEST_F(RemoteConfigSimTest, ValuesConvertStrictlyAndAnUnfitValueGivesTheDefault) {
    // "yes" is not accepted as a boolean, and "2.5s" is rejected whole instead of being read as
    // 2.5.
    settings.remoteConfig.values = {{"on", "true"}, {"yes", "yes"}, {"n", "2.5"}, {"bad", "2.5s"}, {"text", "hello"}};
    Fetch();
    const RuntimeConfig& c = client.appConfig();
    EXPECT_TRUE(c.GetBool("on", false));
    // Asked with both defaults, because one alone could not tell a fallback from a conversion: the
    // result follows the default each time.
    EXPECT_TRUE(c.GetBool("yes", true));
    EXPECT_FALSE(c.GetBool("yes", false));
    EXPECT_EQ(c.GetFloat("n", 0), 2.5f);
    EXPECT_EQ(c.GetFloat("bad", 7), 7.0f);
    // A missing key and an unfit value end the same way, with the caller's default.
    EXPECT_EQ(c.GetFloat("missing", 3), 3.0f);
    EXPECT_EQ(c.GetString("text", ""), "hello");
    EXPECT_TRUE(Log::Contains("Remote configuration: 'bad' is a number, not '2.5s'; its default is used"));
}

TEST_F(RemoteConfigSimTest, AttributionRecordsAreJsonLinesInOrderAndTracedWithoutTheirParameters) {
    auto& attribution = SimAttribution::Current();
    attribution.RecordAdRevenue("Sim Exchange", MediationNetwork::FirstNetwork, 0.004, "USD",
                                {{"ad_unit", "unit-7"}, {"ad_type", "INTER"}});
    attribution.RecordAdRevenue("Other", MediationNetwork::FirstNetwork, 0, "USD", {});
    // Opened while the recorder is still alive, so both lines must already be in the file.
    std::ifstream in(dir / SimAttribution::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // No step was taken, hence frame 0 and time 0.0. The mediation network is written as its
    // number here, while the trace below names it in words.
    EXPECT_EQ(lines[0],
              "{\"frame\":0,\"time\":0.0,\"network\":\"Sim Exchange\",\"mediation\":3,\"revenue\":0.004,\"currency\":\"USD\","
              "\"params\":{\"ad_unit\":\"unit-7\",\"ad_type\":\"INTER\"}}");
    EXPECT_EQ(Trace::Texts("attribution"), (std::vector<std::string>{"ad revenue 0.004 USD from Sim Exchange through the first network",
                                                                     "ad revenue 0 USD from Other through the first network"}));
    EXPECT_EQ(attribution.records().size(), 2u);
}

}  // namespace
