/*
 * Tests the first screen of the game and the start of analytics. The screen either asks for
 * consent or goes straight to the splash, and the splash leads to the next scene after five
 * seconds of game time. Stored preferences and the platform flag decide which way it goes, so
 * tests set them before the screen's first frame. The analytics tests check that collection is
 * enabled after a successful dependency check, and that events sent before then still reach the
 * client.
 */
#include <memory>
#include <string>
#include <vector>

#include "Ads_Scripts/AdsConsentFirstController.h"
#include "Ads_Scripts/analyticsInitialization.h"
#include "StartupTest.h"

using namespace engine;

namespace {

// The pointers below stay null until MakeScreen has run.
class ConsentTest : public StartupTest {
protected:
    // The consent screen in the running scene, both panels on as an editor might leave them.
    AdsConsentFirstController* MakeScreen(float fill = 0.0f, bool isIOS = false) {
        GameObject* canvas = w.Make("Canvas");
        splash = w.Make("Splash", canvas);
        consent = w.Make("Consent", canvas);
        bar = w.Add<Image>(w.Make("Bar", splash));
        bar->fillAmount = fill;
        progress = w.Add<Text>(w.Make("Progress", splash));
        // Adding the controller runs its creation code at once, before the fields below are set;
        // they are in place by the first frame, as long as the test sets up preferences beforehand
        // and steps the world afterwards.
        auto* c = w.Add<AdsConsentFirstController>(canvas);
        c->isIOS = isIOS;
        c->userSplash = Ref<GameObject>(splash);
        c->consentadPanel = Ref<GameObject>(consent);
        c->PrivacyLink = "https://example.com/privacy";
        c->fillBar = Ref<Image>(bar);
        c->ProgressTxt = Ref<Text>(progress);
        return c;
    }

    GameObject* splash = nullptr;
    GameObject* consent = nullptr;
    Image* bar = nullptr;
    Text* progress = nullptr;
};

TEST_F(ConsentTest, FirstLaunchAsksThenOkStoresConsentShowsSplashAndLoadsPositionOneAfterFiveSeconds) {
    auto* c = MakeScreen();
    w.Step();
    EXPECT_TRUE(consent->activeSelf());
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_FALSE(PreferenceStore::HasKey("ConsentAd"));

    w.StepSeconds(3);  // the consent panel waits as long as it takes
    EXPECT_EQ(SceneName(), "");
    c->Okbutton();
    EXPECT_EQ(PreferenceStore::GetInt("ConsentAd"), 1);
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FALSE(consent->activeSelf());
    const double shownAt = w.engine.time();

    ASSERT_TRUE(w.StepUntil([&] { return SceneName() == "Startup"; }));
    // The allowance is two frames at 60 per second, about 0.033 s, since a scene can change only
    // on a frame.
    EXPECT_NEAR(w.engine.time() - shownAt, 5.0, 2.0 / 60);
    EXPECT_EQ(w.engine.ActiveScene().buildIndex(), 1);
}

// The stored value counts only when store is true; in the plain iOS row the 0 is never written and
// the preference must stay absent.
struct StartCase {
    const char* what;
    bool store;
    int stored;
    bool isIOS;
};

class ConsentStartTest : public ConsentTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ConsentStartTest, GoesStraightToTheSplashWithoutStoringAnything) {
    const StartCase& k = GetParam();
    // Any stored value will do: the 7 skips the question just as the 1 does, so it is the key's
    // presence that counts.
    if (k.store) PreferenceStore::SetInt("ConsentAd", k.stored);
    MakeScreen(0.0f, k.isIOS);
    w.Step();
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FALSE(consent->activeSelf());
    // On iOS without a stored value, the screen must skip the question and still not record a
    // consent that nobody gave.
    EXPECT_EQ(PreferenceStore::HasKey("ConsentAd"), k.store);
    if (k.store) {
        EXPECT_EQ(PreferenceStore::GetInt("ConsentAd"), k.stored);
    }
    w.StepSeconds(5.1);
    EXPECT_EQ(SceneName(), "Startup");
}

INSTANTIATE_TEST_SUITE_P(Starts, ConsentStartTest,
                         ::testing::Values(StartCase{"accepted", true, 1, false}, StartCase{"other value", true, 7, false},
                                           StartCase{"iOS", false, 0, true}, StartCase{"iOS and accepted", true, 1, true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so "iOS
                             // and accepted" becomes "iOS_and_accepted".
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

// Game time is set running when the screen is made, before any first run of the scene, so that
// a stop by the connectivity manager's first check stands (see StartupFlowTest).
TEST_F(ConsentTest, GameTimeRunsFromTheScreensCreationAndGameStartIsSentBeforeAnyPanelSwitches) {
    PreferenceStore::SetInt("ConsentAd", 1);
    // Time is stopped twice on purpose. The first stop shows that creation sets the scale back to
    // 1, and the second that the first frame leaves it alone.
    w.engine.SetTimeScale(0);
    MakeScreen();
    EXPECT_EQ(w.engine.timeScale(), 1.0f);
    w.engine.SetTimeScale(0);
    // Drops the lines traced while the screen was being built, so that index 0 is the first thing
    // its first frame does.
    Trace::Clear();
    w.Step();
    ASSERT_GE(Trace::Events().size(), 2u);
    EXPECT_EQ(Trace::Events()[0].channel, "analytics");
    EXPECT_EQ(Trace::Events()[0].text, "Game_Start");
    EXPECT_EQ(Trace::Texts("active").size(), 1u) << "only the consent panel changes: the splash was on";
    EXPECT_EQ(w.engine.timeScale(), 0.0f) << "a stop made between creation and first run stands";
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_TRUE(analytics.events()[0].parameters.empty());
}

TEST_F(ConsentTest, SceneChangeWaitsWhileGameTimeIsStopped) {
    // With consent stored, the splash and its timer start on the first frame, without a press of
    // the button.
    PreferenceStore::SetInt("ConsentAd", 1);
    MakeScreen();
    w.Step();
    ExpectLoadWaitsForGameTime(10, 5.1, "Startup");
}

TEST_F(ConsentTest, PercentTextIsTheNearestWholePercentWithTwoDigits) {
    struct Case { float fill; const char* text; };
    // Halves go up: 0.125 gives 12.5 and then 13, where rounding to the even number would give 12.
    // Two digits are a minimum, so 1.0 still shows as 100%.
    for (Case k : {Case{0.05f, "05%"}, Case{0.5f, "50%"}, Case{1.0f, "100%"}, Case{0.0f, "00%"}, Case{0.125f, "13%"},
                   Case{0.0625f, "06%"}, Case{0.994f, "99%"},
                   // the product in single precision: 0.005f * 100 is 0.5 there, 0.49999... in double
                   Case{0.005f, "01%"}, Case{0.015f, "02%"}})
        EXPECT_EQ(AdsConsentFirstController::PercentText(k.fill), k.text) << k.fill;
}

TEST_F(ConsentTest, PercentTextIsTakenOnceFromTheBarWhenTheSplashShows) {
    auto* c = MakeScreen(0.05f);
    w.Step();
    EXPECT_EQ(progress->text(), "");
    // Changed before the splash shows, so a text of 05% would mean the value was read too early.
    bar->fillAmount = 0.5f;
    c->Okbutton();
    EXPECT_EQ(progress->text(), "50%");
    bar->fillAmount = 1.0f;
    // Four seconds is short of the scene change at five, so the screen is still there to be read.
    w.StepSeconds(4);
    EXPECT_EQ(progress->text(), "50%");
}

TEST_F(ConsentTest, LinksOpenThePrivacyPageAndAnEmptyMoreGamesAddress) {
    auto* c = MakeScreen();
    // Both handlers are called before any frame has run, so they depend on no start-up work.
    c->PrivacyOpen();
    c->MoreGamesOpen();
    EXPECT_EQ(Application::OpenedURLs(), std::vector<std::string>{"https://example.com/privacy"})
        << "the platform refuses the empty address";
    EXPECT_EQ(Log::Entries().size(), 1u);
    EXPECT_EQ(Log::Entries()[0].level, LogLevel::Warning);
}

class AnalyticsStartTest : public StartupTest {};

// Five frames leave the dependency check time to finish, and the counts show that the later frames
// do not start it again.
TEST_F(AnalyticsStartTest, AvailableEnablesCollectionOnceAndSaysSo) {
    w.Add<analyticsInitialization>(w.Make("Analytics"));
    w.Step(5);
    EXPECT_EQ(analytics.checkCount(), 1);
    EXPECT_EQ(analytics.collectionCalls(), std::vector<bool>{true});
    EXPECT_EQ(Log::Count(LogLevel::Info, "Analytics client initialised."), 1);
}

TEST_F(AnalyticsStartTest, AnyOtherStatusLogsOneErrorWithItsNameAndLeavesCollectionAlone) {
    for (DependencyStatus s : {DependencyStatus::Missing, DependencyStatus::Outdated, DependencyStatus::Updating,
                               DependencyStatus::Disabled, DependencyStatus::PermissionDenied, DependencyStatus::Invalid,
                               DependencyStatus::Other}) {
        // The world is shared by all rounds, so the log is cleared and a new client installed each
        // time; entries or calls from an earlier status would otherwise be counted again.
        Log::Clear();
        auto fresh = std::make_unique<SimAnalyticsClient>();
        // Taken before the move: the reference still points to the same client once Install owns
        // it.
        SimAnalyticsClient& client = *fresh;
        AnalyticsClient::Install(std::move(fresh));
        ServiceSettings::Current().analytics.dependencyStatus = s;
        w.Add<analyticsInitialization>(w.Make("Analytics"));
        w.Step(5);
        EXPECT_TRUE(client.collectionCalls().empty()) << DependencyStatusName(s);
        EXPECT_EQ(Log::Count(LogLevel::Error, std::string("Could not resolve all analytics dependencies: ") +
                                                  DependencyStatusName(s)),
                  1);
        // Together with the count above, this means that the error is the sole entry, with no
        // success message beside it.
        EXPECT_EQ(Log::Entries().size(), 1u);
    }
}

TEST_F(ConsentTest, GameStartBeforeTheAnalyticsCheckCompletesStillReachesTheClient) {
    // The check now takes ten frames, so the single frame below ends while it is still pending.
    ServiceSettings::Current().analytics.checkFrames = 10;
    PreferenceStore::SetInt("ConsentAd", 1);
    GameObject* go = w.Make("Analytics");
    w.Add<analyticsInitialization>(go);
    MakeScreen();
    w.Step();
    EXPECT_FALSE(analytics.collectionEnabled());
    // The event has been recorded although collection was off at that moment; the flag stored with
    // it shows the state when it was sent.
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_FALSE(analytics.events()[0].collectionEnabled);
    // The component goes after one frame, and twelve more carry the check past its tenth, so
    // enabling collection must not depend on the component still being there.
    w.engine.Destroy(go);
    w.Step(12);
    EXPECT_TRUE(analytics.collectionEnabled()) << "the continuation runs after its component went";
}

}  // namespace
