/*
 * These tests check how an Ads_Manager starts its two ad networks: which set-ups and loads follow
 * from the switches, what each network is told, and what gets logged once it answers. A test calls
 * one of the start methods and then moves the AdsWorld on with Step, because the answers come only
 * in later frames. StartLines takes the log and keeps the lines of the starts, so each call to it
 * sees just what was written since the log was last taken. Names turns lists of member pointers
 * into text so that a failed comparison can be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AdsWorld.h"
#include "platform/prefs/PreferenceStore.h"

using namespace engine;
using testing_support::AdsWorld;

namespace {

using SetUp = void (Ads_Manager::*)();

// Every set-up and load a network's start may run, by name, for readable failures.
std::vector<std::string> Names(const std::vector<SetUp>& steps) {
    // Member pointers compare for equality but print as nothing useful, so each is paired with its
    // spelling and looked up one by one. A step that the manager gains has to be added here before
    // a test can expect it by name.
    static const std::pair<SetUp, const char*> kNames[] = {
        {&Ads_Manager::InitializeSmallBanner, "InitializeSmallBanner"},
        {&Ads_Manager::InitializeSmallBanner2, "InitializeSmallBanner2"},
        {&Ads_Manager::InitializeAppOppen, "InitializeAppOppen"},
        {&Ads_Manager::InitializeMediumBanner, "InitializeMediumBanner"},
        {&Ads_Manager::InitializeInterstitialAds, "InitializeInterstitialAds"},
        {&Ads_Manager::InitializeRewardedAds, "InitializeRewardedAds"},
        {&Ads_Manager::LoadAdmobSmallBanner, "LoadAdmobSmallBanner"},
        {&Ads_Manager::LoadAdmobAppOpenAd, "LoadAdmobAppOpenAd"},
        {&Ads_Manager::LoadAdmobAppOpenAd2, "LoadAdmobAppOpenAd2"},
        {&Ads_Manager::LoadAdmobAppOpenAd3, "LoadAdmobAppOpenAd3"},
        {&Ads_Manager::LoadAdmobInterstitial, "LoadAdmobInterstitial"},
    };
    std::vector<std::string> out;
    for (SetUp step : steps) {
        auto it = std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& n) { return n.first == step; });
        // A step that is not in the table still takes its place in the result, so the output has
        // the length and order of the input and the mismatch shows up at the right position.
        out.push_back(it == std::end(kNames) ? "(another operation)" : it->second);
    }
    return out;
}

// The lines of the two networks' start, in order; what the formats log is left out.
std::vector<std::string> StartLines() {
    // These are beginnings, not whole lines, because the adapter lines end in names and states
    // that differ from test to test. A start line with no prefix here is dropped silently, so a
    // new one must be listed before a test can expect it.
    static const char* const kPrefixes[] = {"QZ >> Admob:Initialized", "QZ >> Adapter: ", "QZ >> Admob consent is send",
                                            "......Load calls", "Initial Max AppLovin", "InitSuccess",
                                            "The first ad network has no SDK key"};
    std::vector<std::string> lines;
    for (const std::string& line : AdsWorld::TakeLog())
        for (const char* p : kPrefixes)
            if (line.rfind(p, 0) == 0) {
                // A search backwards from position 0 can match only at the very start of the line.
                // Leaving the inner loop after a match keeps a line from being listed twice should
                // two prefixes fit it.
                lines.push_back(line);
                break;
            }
    return lines;
}

// Notes the thread that writes each line of the log.
class ThreadOfEachLine : public LogSink {
public:
    // The object is registered for exactly its own lifetime, so it has to be created before the
    // call whose lines are of interest.
    ThreadOfEachLine() { Log::AddSink(this); }
    ~ThreadOfEachLine() override { Log::RemoveSink(this); }
    void Write(const LogEntry& entry) override { lines.emplace_back(entry.text, std::this_thread::get_id()); }
    std::vector<std::pair<std::string, std::thread::id>> lines;
};

class InitializationTest : public ::testing::Test {
protected:
    AdsWorld w;
    // This reference is taken from w, and members are initialised in the order of their
    // declaration, so w has to stay first.
    Ads_Manager& m = *w.manager;
    ServiceSettings& settings = ServiceSettings::Current();
};

// Which network serves which format, by the three copies of the remote switches, the scene's
// double-banner setting and the slot switches.
struct SplitCase {
    const char* name;
    // The rows below fill these by position: the first four are copied to the manager, the last
    // two to the remote configuration.
    bool isAdmobBanner, isDoubleBannerBanner, isAdmobAppOpen, isAdmobInter, AppOpenAd2, AppOpenAd3;
    // Both lists are compared element by element, so they state the order of the steps as well as
    // which ones there are.
    std::vector<std::string> firstNetwork;
    std::vector<std::string> secondNetwork;
};

TEST_F(InitializationTest, TheFormatsAreSplitBetweenTheNetworksByTheSwitches) {
    // These three close the first network's list in every row. Switching on the second network's
    // interstitial adds a load there and takes nothing away here, which is why the last row still
    // expects first({}), the bare three.
    const std::vector<std::string> fullScreen = {"InitializeMediumBanner", "InitializeInterstitialAds", "InitializeRewardedAds"};
    auto first = [&](std::vector<std::string> before) {
        before.insert(before.end(), fullScreen.begin(), fullScreen.end());
        return before;
    };
    const SplitCase cases[] = {
        {"all from the first network", false, false, false, false, false, false,
         first({"InitializeSmallBanner", "InitializeAppOppen"}), {}},
        {"a second banner of the first network", false, true, false, false, false, false,
         first({"InitializeSmallBanner", "InitializeSmallBanner2", "InitializeAppOppen"}), {}},
        {"the banner from the second network, the double banner notwithstanding", true, true, false, false, false, false,
         first({"InitializeAppOppen"}), {"LoadAdmobSmallBanner"}},
        {"app-open from the second network, slots 1 and 3", false, false, true, false, false, true,
         first({"InitializeSmallBanner"}), {"LoadAdmobAppOpenAd", "LoadAdmobAppOpenAd3"}},
        {"the slot switches are not read while app-open is the first network's", false, false, false, false, true, true,
         first({"InitializeSmallBanner", "InitializeAppOppen"}), {}},
        {"the second network's interstitial as well", false, false, false, true, false, false,
         first({"InitializeSmallBanner", "InitializeAppOppen"}), {"LoadAdmobInterstitial"}},
        {"everything the second network can serve", true, false, true, true, true, true, first({}),
         {"LoadAdmobSmallBanner", "LoadAdmobAppOpenAd", "LoadAdmobAppOpenAd2", "LoadAdmobAppOpenAd3", "LoadAdmobInterstitial"}},
    };
    // One manager serves all the rows, so every pass writes all six switches; one left out would
    // keep its value from the row before. No start is called, only the lists of steps are read.
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        m.isAdmobBanner = c.isAdmobBanner;
        m.isDoubleBannerBanner = c.isDoubleBannerBanner;
        m.isAdmobAppOpen = c.isAdmobAppOpen;
        m.isAdmobInter = c.isAdmobInter;
        w.remote->AppOpenAd2 = c.AppOpenAd2;
        w.remote->AppOpenAd3 = c.AppOpenAd3;
        EXPECT_EQ(Names(Ads_ManagerTestAccess::FirstNetworkSetUps(m)), c.firstNetwork);
        EXPECT_EQ(Names(Ads_ManagerTestAccess::SecondNetworkLoads(m)), c.secondNetwork);
    }
}

TEST_F(InitializationTest, TheSecondNetworkIsAnsweredOnTheMainThreadAdapterByAdapterInItsOrder) {
    settings.secondNetwork.adapters = {{"partner.MediationAdapter", false, "Timeout"}, {"other.Adapter", true, "Ready"}};
    // It is set up before the start so that it hears the first line too.
    ThreadOfEachLine threads;
    m.InitializeAdmob();
    EXPECT_FALSE(Ads_ManagerTestAccess::AdmobInitialized(m)) << "only once it has answered";
    w.Step(3);

    const std::string core = w.second().CoreAdapterName();
    // The network's own adapter comes first, and its being ready brings the consent and load lines
    // at once, ahead of the lines for the configured adapters. other.Adapter is ready as well but
    // brings neither, as it does not bear the core name.
    EXPECT_EQ(StartLines(), (std::vector<std::string>{
                                "QZ >> Admob:Initialized",
                                "QZ >> Adapter: " + core + " is initialized.",
                                "QZ >> Admob consent is send",
                                "......Load calls",
                                "QZ >> Adapter: Timeout not ready.Name=partner.MediationAdapter",
                                "QZ >> Adapter: other.Adapter is initialized.",
                            }));
    EXPECT_TRUE(Ads_ManagerTestAccess::AdmobInitialized(m));
    // Without a line to look at, the loop below would pass without having checked anything.
    ASSERT_FALSE(threads.lines.empty());
    for (const auto& [text, thread] : threads.lines) EXPECT_EQ(thread, std::this_thread::get_id()) << text;
}

TEST_F(InitializationTest, ItsOwnAdapterNotReadyLeavesTheNetworkUninitialised) {
    settings.secondNetwork.initializes = false;
    settings.secondNetwork.notReadyDescription = "no application id";
    // With this on, the second network has a load to run, so the missing consent and load lines
    // mean that the step was held back and not that there was nothing to do.
    m.isAdmobInter = true;
    m.InitializeAdmob();
    w.Step(3);
    EXPECT_EQ(StartLines(), (std::vector<std::string>{"QZ >> Admob:Initialized", "QZ >> Adapter: no application id not ready.Name=" +
                                                                                     w.second().CoreAdapterName()}));
    EXPECT_FALSE(Ads_ManagerTestAccess::AdmobInitialized(m));
}

TEST_F(InitializationTest, TwoReadyAdaptersBearingTheCoreNameRunTheLoadsTwice) {
    const std::string core = w.second().CoreAdapterName();
    // The core name need not be the whole name: the one with ".Extension" added counts too, while
    // partner.Adapter, equally ready, adds no third run.
    settings.secondNetwork.adapters = {{"partner.Adapter", true, "Ready"}, {core + ".Extension", true, "Ready"}};
    m.InitializeAdmob();
    w.Step(3);
    const std::vector<std::string> lines = StartLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "QZ >> Admob consent is send"), 2) << "its own and the extension";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "......Load calls"), 2);
    EXPECT_TRUE(Ads_ManagerTestAccess::AdmobInitialized(m));
}

TEST_F(InitializationTest, AManagerGoneBeforeTheSecondNetworkAnswersHearsNothing) {
    m.InitializeAdmob();
    // The manager goes after the request and before the answer. Not even the first line of the
    // answer may appear, so the callback has to be dropped as a whole.
    w.engine.Destroy(w.root);
    w.Step(3);
    EXPECT_TRUE(StartLines().empty());
}

// The first network is told what the consent screen stored, and nothing yet is no consent.
TEST(InitializationConsentTest, TheFirstNetworkIsToldTheStoredConsentThenItsKeyThenStarted) {
    const std::pair<std::optional<int>, const char*> cases[] = {
        {std::nullopt, "SetHasUserConsent false"},
        {1, "SetHasUserConsent true"},
        {0, "SetHasUserConsent false"},
    };
    for (const auto& [stored, told] : cases) {
        SCOPED_TRACE(told);
        // A world for each case gives a network with an empty list of calls, which the exact
        // comparison below relies on.
        AdsWorld w;
        if (stored) PreferenceStore::SetInt("ConsentAd", *stored);
        w.manager->InitializeMaxlovin();
        EXPECT_EQ(w.first().calls(), (std::vector<std::string>{told, "SetSdkKey test-sdk-key", "InitializeSdk"}));
        EXPECT_EQ(StartLines(), (std::vector<std::string>{"Initial Max AppLovin"}));
        // The call above has already taken the opening line, so only the network's answer is left
        // for the next comparison.
        w.Step(2);
        EXPECT_EQ(StartLines(), (std::vector<std::string>{"InitSuccess"}));
    }
}

TEST_F(InitializationTest, AnEmptySdkKeyIsOneErrorAndNoStart) {
    m.SdkKey.clear();
    m.InitializeMaxlovin();
    w.Step(3);
    // Consent is passed on before the key is looked at, so that one call is made even though the
    // start is refused.
    EXPECT_EQ(w.first().calls(), (std::vector<std::string>{"SetHasUserConsent false"}));
    int errors = 0, warnings = 0;
    // The whole log is counted, not just the start lines, so a warning from elsewhere would fail
    // the test too.
    for (const auto& e : Log::Entries()) {
        errors += e.level == LogLevel::Error;
        warnings += e.level == LogLevel::Warning;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(warnings, 0) << "the network was never asked to start without a key";
    EXPECT_EQ(StartLines(), (std::vector<std::string>{"Initial Max AppLovin", "The first ad network has no SDK key; it is not started."}));
}

// Each start brings one initialised event, and it reaches the manager once, however often the
// manager attached itself.
TEST_F(InitializationTest, StartedAgainTheFirstNetworkIsHandledOnceEachTime) {
    m.InitializeMaxlovin();
    w.Step(2);
    m.InitializeMaxlovin();
    w.Step(2);
    EXPECT_EQ(StartLines(), (std::vector<std::string>{"Initial Max AppLovin", "InitSuccess", "Initial Max AppLovin", "InitSuccess"}));
    // A second listener would turn the second start's single event into two InitSuccess lines.
    EXPECT_EQ(w.first().OnSdkInitializedEvent.ListenerCount(), 1u);
}

// Offline when the first network is ready, nothing is set up until the network is back; then
// every format is, once, whatever starts came meanwhile: its loads reach the network, and their
// failures and rewards reach the manager.
TEST_F(InitializationTest, OfflineWhenTheFirstNetworkIsReadyItsFormatsWaitForTheNetwork) {
    const std::vector<std::string> started{"SetHasUserConsent false", "SetSdkKey test-sdk-key", "InitializeSdk"};
    m.InitializeMaxlovin();
    // The network goes away between the request and the answer, so the first network reports ready
    // to a manager that is offline.
    AdsWorld::Online(false);
    w.Step(2);
    m.InitializeMaxlovin();
    w.Step(30);
    EXPECT_EQ(StartLines(), (std::vector<std::string>{"Initial Max AppLovin", "InitSuccess", "Initial Max AppLovin", "InitSuccess"}));
    std::vector<std::string> calls = started;
    // Two starts account for six calls, three each. A seventh would have come from a format's
    // set-up.
    calls.insert(calls.end(), started.begin(), started.end());
    EXPECT_EQ(w.first().calls(), calls) << "no format asked for anything while offline";

    AdsWorld::Online(true);
    w.Step(2);
    const auto& after = w.first().calls();
    // Two ready events were waiting by now, yet one rewarded load goes out: the wait for the
    // network ends in a single set-up, not one for each start.
    EXPECT_EQ(std::count(after.begin(), after.end(), "LoadRewardedAd rewarded"), 1) << testing::PrintToString(after);
    EXPECT_EQ(w.first().interstitial.OnAdLoadFailedEvent.ListenerCount(), 1u) << "the interstitial's failures are heard";
    EXPECT_EQ(w.first().rewarded.OnAdReceivedRewardEvent.ListenerCount(), 1u) << "and the rewarded video's rewards";
}

}  // namespace
