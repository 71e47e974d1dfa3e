/*
 * Checks that the state kept for the platform belongs to one engine. ChangeEverything writes it
 * through static calls, which act on the current engine, and ExpectFresh reads it back and expects
 * defaults. A TestWorld makes its engine current when it is created, and the earlier one is
 * current again once the later one ends, so the order in which worlds start and end decides which
 * engine the static calls reach. With no world alive, the static calls tried here throw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/DeviceState.h"
#include "platform/app/Screen.h"
#include "platform/app/SystemInfo.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioState.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/sim/SimAnalyticsClient.h"
#include "platform/services/sim/AdScreen.h"
#include "platform/services/sim/SimAndroidBridge.h"
#include "platform/services/sim/SimAttribution.h"
#include "platform/services/sim/SimFirstNetwork.h"
#include "platform/services/sim/SimRemoteConfig.h"
#include "platform/services/sim/SimSecondNetwork.h"
#include "support/TestWorld.h"
#include "support/TempPath.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Changes everything an engine keeps for the platform, through the calls the game and the
// program make.
void ChangeEverything(const std::string& dataDir) {
    Application::SetReachability(NetworkReachability::NotReachable);
    Application::OpenURL("https://example.com");
    Application::Quit();
    SystemInfo::SetSystemMemorySize(512);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    AudioListener::SetPause(true);
    AudioLog::Record({"clip", "source"});
    PreferenceStore::Open(dataDir);
    PreferenceStore::SetInt("SavedLevel", 3);
    ServiceContext& services = ServiceContext::Current();
    // The 9 differs from the default of 1 that ExpectFresh looks for, so a value carried over into
    // another engine shows up. The two-engine test also expects this exact 9.
    services.settings.analytics.checkFrames = 9;
    services.settings.android.available = false;
    services.dataDirectory = dataDir;
    // The one analytics event logged here; the tests that expect one recorded event depend on that
    // count.
    AnalyticsClient::Current().LogEvent("Game_Start");
    FirstNetworkClient::Current().CreateBanner("banner", BannerPosition::TopCenter);
    FirstNetworkClient::Current().ShowBanner("banner");
    SecondNetworkClient::Current().CreateBannerView("banner-2", AdSize::Banner, AdPosition::Bottom);
    RemoteConfigClient::Current().FetchConfigs(0, 0);
    AttributionClient::Current().RecordAdRevenue("network", MediationNetwork::FirstNetwork, 1, "USD", {});
}

// Whether the running engine sees the platform as a fresh engine does.
void ExpectFresh(const char* when) {
    // Both tests reach these same lines for different engines, so the trace adds to a failure
    // which engine was being checked.
    SCOPED_TRACE(when);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Application::OpenedURLs().empty());
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(DeviceState::Current().systemMemoryMb, -1);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(AudioLog::Entries().empty());
    EXPECT_FALSE(PreferenceStore::HasKey("SavedLevel"));
    EXPECT_EQ(PreferenceStore::FilePath(), "");
    const ServiceContext& services = ServiceContext::Current();
    EXPECT_EQ(services.settings.analytics.checkFrames, 1);
    EXPECT_TRUE(services.settings.android.available);
    EXPECT_EQ(services.dataDirectory, "");
    EXPECT_TRUE(SimAnalyticsClient::Current().events().empty());
    EXPECT_TRUE(SimAndroidBridge::Current().steps().empty());
    EXPECT_TRUE(SimFirstNetwork::Current().calls().empty());
    EXPECT_TRUE(SimSecondNetwork::Current().calls().empty());
    EXPECT_EQ(SimRemoteConfig::Current().fetchRequests(), 0);
    EXPECT_TRUE(SimAttribution::Current().records().empty());
    EXPECT_TRUE(AdScreen::Current().Describe().empty());
}

// Gives each test its own directory for the preference store. Worlds are locals of the test body,
// so their engines have ended before TearDown removes the directory.
class ServiceContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::TempPathForThisTest("context-").string();
        // Files left by an interrupted run would otherwise be there when PreferenceStore::Open
        // gets this directory. A directory that doesn't exist is no error for remove_all.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(ServiceContextTest, AnEngineAfterAnotherStartsWithNothingOfIt) {
    {
        TestWorld first;
        // Sets the baseline: the same check passes before anything is changed, so a failure for
        // the second engine points at state carried over.
        ExpectFresh("the first engine");
        ChangeEverything(dir);
        // Proves that the changes reached the first engine; otherwise the second could look fresh
        // only because nothing had been written.
        EXPECT_EQ(SimAnalyticsClient::Current().events().size(), 1u);
    }
    TestWorld second;
    ExpectFresh("the engine after it");
}

TEST_F(ServiceContextTest, TwoEnginesAtOnceKeepTheirOwnAndTheEarlierRunsAgainWhenTheLaterEnds) {
    TestWorld first;
    ChangeEverything(dir);
    // Held by pointer so that the test can end the second engine while the first lives on.
    auto second = std::make_unique<TestWorld>();
    ExpectFresh("the second engine, with the first still there");
    // These two writes go to the second engine, now the current one. Its checkFrames becomes 4
    // while the first keeps 9, so a shared setting would fail one of the checks below.
    PreferenceStore::SetInt("Reward", 2);
    ServiceContext::Current().settings.analytics.checkFrames = 4;

    // Of and slots() reach an engine that isn't the current one, which the static calls can't do
    // while the second engine runs.
    EXPECT_EQ(ServiceContext::Of(first.engine).settings.analytics.checkFrames, 9);
    EXPECT_EQ(first.engine.slots().Get<DeviceState>().reachability, NetworkReachability::NotReachable);
    EXPECT_EQ(ServiceContext::Of(second->engine).settings.analytics.checkFrames, 4);

    second.reset();
    // Asserted, not just expected, because the checks below read through the current engine and
    // mean nothing if it isn't the first.
    ASSERT_EQ(&Engine::Current(), &first.engine);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(PreferenceStore::GetInt("SavedLevel"), 3);
    EXPECT_FALSE(PreferenceStore::HasKey("Reward"));
    EXPECT_EQ(ServiceSettings::Current().analytics.checkFrames, 9);
    EXPECT_EQ(SimAnalyticsClient::Current().events().size(), 1u);
}

TEST_F(ServiceContextTest, WithoutAnEngineThereIsNoStateToReach) {
    // Needs a process with no engine left alive, so this test creates no TestWorld.
    EXPECT_THROW(ServiceContext::Current(), std::logic_error);
    EXPECT_THROW(PreferenceStore::GetInt("SavedLevel"), std::logic_error);
    EXPECT_THROW(Application::internetReachability(), std::logic_error);
    EXPECT_THROW(AudioListener::pause(), std::logic_error);
}

TEST_F(ServiceContextTest, AnInstalledClientServesOnlyItsEngine) {
    TestWorld first;
    auto installed = std::make_unique<SimAnalyticsClient>();
    // The address is taken before ownership moves into Install, since the unique_ptr is empty
    // afterwards.
    SimAnalyticsClient* client = installed.get();
    AnalyticsClient::Install(std::move(installed));
    EXPECT_EQ(&AnalyticsClient::Current(), client);
    {
        // While this world lives, Current() answers for its engine, which has a client of its own.
        // The installed one is found again once the scope ends.
        TestWorld second;
        EXPECT_NE(&AnalyticsClient::Current(), client);
    }
    EXPECT_EQ(&AnalyticsClient::Current(), client);
}

}  // namespace
