/*
 * Plays the game's start-up and main menu end to end: a test launches the engine on its own data
 * directory, steps frames, presses buttons by scene path and checks scenes, panels, preferences,
 * analytics and logs. StartupFlowTest owns that directory, which is how one launch hands consent,
 * volumes and analytics lines to the next. MenuFlowTest builds on it by storing consent
 * beforehand, so that a launch runs on to the menu without a press. Tests that launch more than
 * once end the earlier Launch before starting the next on the same directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Ads_Scripts/Ads_Manager.h"
#include "Ads_Scripts/RemoteConfigurationSetting.h"
#include "Scripts/InternetManager.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/input/WalkthroughRunner.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene_io/ContentLoader.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/SimAnalyticsClient.h"
#include "platform/services/sim/SimAndroidBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenarios/GameplayWorld.h"
#include "scenarios/Launch.h"
#include "support/TempPath.h"

using namespace engine;

namespace {

using scenarios::kContent;
using scenarios::Launch;

class StartupFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = testing_support::TempPathForThisTest("startup-").string();
        // Clears what an interrupted run may have left: a stored consent would skip the first
        // screen, and old analytics lines would raise the Game_Start counts.
        std::filesystem::remove_all(dataDir);
    }
    // Runs after the test body's locals are destroyed, so a Launch held there has ended before its
    // directory goes.
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    // Reads the file afresh on each call. If it does not exist yet, the stream fails to open and
    // the result is empty, which GameStarts counts as 0.
    std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> lines;
        std::ifstream in(std::filesystem::path(dataDir) / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Counts lines, not occurrences: each comparison adds 0 or 1. The match is on exact text, so a
    // space after the colon in the written JSON would bring the count to 0.
    static int GameStarts(const std::vector<std::string>& lines) {
        int n = 0;
        for (const auto& l : lines) n += l.find("\"event\":\"Game_Start\"") != std::string::npos;
        return n;
    }

    std::string dataDir;
};

TEST_F(StartupFlowTest, StartUpScenesFollowEachOtherWithTheirWaitsAndPersistentObjectsStay) {
    Launch run(dataDir);
    EXPECT_EQ(run.Scene(), "Consent");
    // Checked before the first Step, so the connectivity message has to come while the Launch is
    // being built.
    EXPECT_EQ(Log::Count(LogLevel::Info, "Network Available ✅"), 1);
    run.engine.Step();
    EXPECT_TRUE(run.Active("Canvas/ConsentPanel"));
    EXPECT_FALSE(run.Active("Canvas/SplashPanel"));
    EXPECT_EQ(GameStarts(AnalyticsLines()), 1);

    run.engine.StepSeconds(1);
    EXPECT_TRUE(run.Press("Canvas/ConsentPanel/OkButton"));
    EXPECT_TRUE(run.Active("Canvas/SplashPanel"));
    // No frame runs between the press and this check, so the press itself must reset the text.
    EXPECT_EQ(run.engine.Find("Canvas/SplashPanel/ProgressText")->GetComponent<Text>()->text(), "00%");
    // Two frames of leeway at 60 a second: anything from about 4.97 to 5.03 s passes.
    EXPECT_NEAR(run.Until("Startup"), 5.0, 2.0 / 60);
    EXPECT_TRUE(run.analytics->collectionEnabled());

    // The count's 5 s, one more frame and half a second; the served switches leave the intro
    // out, so the menu follows.
    EXPECT_NEAR(run.Until("MainMenu"), 5.0 + 1.0 / 60 + 0.5, 2.5 / 60);
    EXPECT_NE(run.engine.Find("InternetManager"), nullptr) << "the connectivity manager goes along";
    EXPECT_TRUE(run.Active("Canvas/MainMenuPanel"));
    // The fallback of -1 tells a missing key from a stored full volume; a fallback of 1 would pass
    // even if nothing had been stored.
    EXPECT_EQ(PreferenceStore::GetFloat("MusicVolume", -1), 1.0f);
    EXPECT_EQ(PreferenceStore::GetFloat("SoundVolume", -1), 1.0f);
}

// The consent screen sets game time running and the connectivity manager stops it when the
// network is gone: offline, time stays stopped, whichever of the two the scene lists first.
TEST_F(StartupFlowTest, AnOfflineFirstLaunchKeepsGameTimeStoppedWhateverTheOrderOfTheConsentScene) {
    const std::filesystem::path copy = testing_support::TempPath("consent-order");
    for (const char* order : {"as shipped", "reversed"}) {
        SCOPED_TRACE(order);
        std::string contentDir = kContent;
        if (std::string(order) == "reversed") {
            // The copy below does not overwrite, so files left from an earlier run would make it
            // throw.
            std::filesystem::remove_all(copy);
            std::filesystem::copy(kContent, copy, std::filesystem::copy_options::recursive);
            std::ifstream in(copy / "scenes" / "Consent.yaml");
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The top-level objects, each from its "  - name:" line, put in the opposite order.
            const size_t first = text.find("\n  - name: ") + 1;
            std::vector<std::string> objects;
            // Searching from the piece's own start cannot find that piece again, because the
            // pattern begins with the newline before it. With pieces starting at 40 and 100 in a
            // text of 150, the first search finds 99 and cuts 40 to 99; the second finds nothing
            // and cuts 100 to 149.
            for (size_t at = first; at < text.size();) {
                const size_t next = text.find("\n  - name: ", at);
                const size_t end = next == std::string::npos ? text.size() : next + 1;
                objects.push_back(text.substr(at, end - at));
                at = end;
            }
            // Also catches a changed file layout: with no match at all, npos + 1 wraps to 0 and
            // the whole text becomes a single piece.
            ASSERT_EQ(objects.size(), 4u);
            // The part before the first object stays in front. The file has to end in a newline,
            // since its last object now has another one following it.
            std::string reversed = text.substr(0, first);
            for (auto it = objects.rbegin(); it != objects.rend(); ++it) reversed += *it;
            // The temporary stream closes at the end of this statement, so the file is complete
            // before Launch reads it.
            std::ofstream(copy / "scenes" / "Consent.yaml") << reversed;
            contentDir = copy.string();
        }
        // Both orders have to meet a first launch, so nothing stored by the previous pass may
        // remain.
        std::filesystem::remove_all(dataDir);
        Launch run(dataDir, contentDir, NetworkReachability::NotReachable);
        run.engine.StepSeconds(3);
        EXPECT_EQ(run.engine.timeScale(), 0.0f);
        EXPECT_TRUE(run.Active("InternetManager/NoInternetPanel"));
        EXPECT_TRUE(run.Active("Canvas/ConsentPanel"));
        // One message in 3 s, on either pass: the loss is not logged again, and the second pass
        // relies on the log starting anew with its launch.
        EXPECT_EQ(Log::Count(LogLevel::Info, "No Network ❌"), 1);
    }
    std::filesystem::remove_all(copy);
}

// The ad manager's root goes along to every scene with the remote switches it reads, the
// watchdog and the no-ad notice; none of the identifiers it holds is ever said.
TEST_F(StartupFlowTest, TheAdManagerGoesAlongWithItsSwitchesWatchdogAndNotice) {
    Launch run(dataDir);
    const Ref<Ads_Manager> manager = Ads_Manager::instance;
    ASSERT_TRUE(manager.exists());
    GameObject* root = run.engine.Find("AdsManager");
    ASSERT_EQ(manager->gameObject(), root);
    EXPECT_EQ(root->scene(), &run.engine.PersistentScene());
    auto switches = run.engine.Find("AdsManager/RemoteConfiguration")->GetComponent<RemoteConfigurationSetting>();
    EXPECT_EQ(manager->remoteSetting, Ref<RemoteConfigurationSetting>(switches));
    EXPECT_EQ(switches->adsManager, manager);
    EXPECT_EQ(manager->NoAdLoaded.get(), run.engine.Find("AdsManager/NoAdCanvas/NoAdLoaded"));
    EXPECT_FALSE(manager->NoAdLoaded->activeSelf());
    EXPECT_FALSE(manager->SdkKey.empty());
    // Compares the whole list, so order and number matter: create comes before start, each once.
    EXPECT_EQ(run.android->staticCalls(), (std::vector<std::string>{"ANRSupervisor.create", "ANRSupervisor.start"}));

    run.engine.Step();
    run.Press("Canvas/ConsentPanel/OkButton");
    run.Until("MainMenu", 1000);
    // Compared with the reference taken in the first scene, so a second manager taking over during
    // the scene changes would fail here.
    EXPECT_EQ(Ads_Manager::instance, manager);
    EXPECT_TRUE(manager->remoteSetting.exists()) << "the switches travel with the manager";
    EXPECT_EQ(RemoteConfigurationSetting::instance(), Ref<RemoteConfigurationSetting>(switches)) << "one component, started once";
    // Still the two calls from the start: the later scenes must not start the watchdog again.
    EXPECT_EQ(run.android->staticCalls().size(), 2u);

    std::vector<std::string> secrets{manager->SdkKey, manager->LovinBanner, manager->LovinInterstitial, manager->ADMOB_ID.ADMOB_APP_ID,
                                     manager->ADMOB_ID.ADMOB_INTERTITIAL_AD_ID};
    // An empty identifier would be found at position 0 of any entry, so this check needs all five
    // to be filled in.
    for (const auto& secret : secrets) {
        for (const auto& e : Log::Entries()) EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
        for (const auto& e : Trace::Events()) EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
    }
}

TEST_F(StartupFlowTest, ALaterLaunchSkipsTheConsentAndEachStartSendsGameStart) {
    {
        // The inner scope ends the first launch after consent, before the second opens the same
        // directory.
        Launch first(dataDir);
        first.engine.Step();
        first.Press("Canvas/ConsentPanel/OkButton");
    }
    Launch later(dataDir);
    later.engine.Step();
    EXPECT_TRUE(later.Active("Canvas/SplashPanel"));
    EXPECT_FALSE(later.Active("Canvas/ConsentPanel"));
    // One from each launch, as the analytics file is added to across launches and not begun again.
    EXPECT_EQ(GameStarts(AnalyticsLines()), 2);
    EXPECT_NEAR(later.Until("Startup"), 5.0, 2.0 / 60);
}

TEST_F(StartupFlowTest, AFirstLaunchPlaysThroughToTheFirstLevelAndHomeBringsBackTheMenuAfterSixSeconds) {
    Launch run(dataDir);
    WalkthroughRunner runner;
    // The stop message is read only when the assertion fails, so stop() is not dereferenced after
    // a successful run.
    ASSERT_TRUE(runner.RunFile(kContent + "/walkthrough/startup.txt")) << runner.stop()->Message();
    EXPECT_EQ(Trace::Texts("scene"), (std::vector<std::string>{"Consent", "Startup", "MainMenu", "GameplayScene"}));
    EXPECT_EQ(run.Scene(), "GameplayScene");
    const auto texts = Trace::Texts("text");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "DrivingCanvas/Objective: " + scenarios::kStory[0]), texts.end())
        << "the first level has begun";
    EXPECT_EQ(GameStarts(AnalyticsLines()), 1);

    // The menu stores both volumes again when it starts anew.
    PreferenceStore::DeleteKey("MusicVolume");
    PreferenceStore::DeleteKey("SoundVolume");
    // The pause panel asks for an interstitial, closed before Home.
    ASSERT_TRUE(runner.RunText("wait 0.5\ntap DrivingCanvas/PauseButton\nwait 0.5\nad close\ntap DrivingCanvas/PausePanel/HomeButton\n", "home"))
        << runner.stop()->Message();
    // Home is the script's last tap, so the six seconds are measured from here.
    EXPECT_NEAR(run.Until("MainMenu"), 6.0, 2.0 / 60);
    run.engine.Step();
    EXPECT_TRUE(run.Active("Canvas/MainMenuPanel"));
    // Both keys were deleted during the level, so 1 instead of -1 shows that the returning menu
    // wrote them again.
    EXPECT_EQ(PreferenceStore::GetFloat("MusicVolume", -1), 1.0f);
    EXPECT_EQ(PreferenceStore::GetFloat("SoundVolume", -1), 1.0f);
    EXPECT_EQ(GameStarts(AnalyticsLines()), 1) << "scene 0 did not start again";
}

class MenuFlowTest : public StartupFlowTest {
protected:
    // A later launch, on to the main menu.
    void ToMenu(Launch& run) {
        run.engine.Step();
        run.Until("MainMenu");
        run.engine.Step();
    }
    // Stores consent without playing the consent screen. The Engine outlives the store calls, and
    // the store is closed before a Launch opens the same directory.
    void WriteConsent() {
        Engine earlier;
        PreferenceStore::Open(dataDir);
        PreferenceStore::SetInt("ConsentAd", 1);
        PreferenceStore::Close();
    }
    // A launch after consent was given, on to the main menu.
    std::unique_ptr<Launch> AtMenu() {
        // Must come before the Launch, which picks its first panel by the stored consent. The
        // caller owns the returned launch, and destroying it ends the run.
        WriteConsent();
        auto run = std::make_unique<Launch>(dataDir);
        ToMenu(*run);
        return run;
    }
};

TEST_F(MenuFlowTest, PlayLeadsThroughTheChoicesWithBackStepsToTheGameplaySceneAfterSixSeconds) {
    auto menu = AtMenu();
    Launch& run = *menu;
    EXPECT_TRUE(run.Press("Canvas/MainMenuPanel/PlayButton"));
    EXPECT_TRUE(run.Press("Canvas/ModeSelectionPanel/BackButton"));
    EXPECT_TRUE(run.Active("Canvas/MainMenuPanel"));
    EXPECT_TRUE(run.Press("Canvas/MainMenuPanel/PlayButton"));
    EXPECT_TRUE(run.Press("Canvas/ModeSelectionPanel/StoryButton"));
    EXPECT_TRUE(run.Press("Canvas/TimeSelectionPanel/BackButton"));
    EXPECT_TRUE(run.Active("Canvas/ModeSelectionPanel"));
    // Back goes up one panel only, to the mode choice and not to the menu.
    EXPECT_FALSE(run.Active("Canvas/MainMenuPanel"));
    EXPECT_TRUE(run.Press("Canvas/ModeSelectionPanel/FreeRideButton"));
    EXPECT_TRUE(run.Press("Canvas/TimeSelectionPanel/MidnightButton"));
    EXPECT_TRUE(run.Press("Canvas/WeatherSelectionPanel/BackButton"));
    EXPECT_TRUE(run.Active("Canvas/TimeSelectionPanel"));
    EXPECT_TRUE(run.Press("Canvas/TimeSelectionPanel/EveningButton"));
    EXPECT_TRUE(run.Press("Canvas/WeatherSelectionPanel/FogButton"));
    EXPECT_TRUE(run.Active("Canvas/LoadingPanel"));

    // The gameplay scene is asked for 6 s of game time after the weather choice.
    const double chosenAt = run.engine.time();
    // Steps only until the load is requested, so the wait is measured without the load itself. The
    // limit of 1000 frames, over 16 s at 60 a second, turns a missing request into a failure below
    // instead of an endless loop.
    for (int i = 0; i < 1000 && !run.engine.HasPendingLoad(); ++i) run.engine.Step();
    ASSERT_TRUE(run.engine.HasPendingLoad());
    EXPECT_NEAR(run.engine.time() - chosenAt, 6.0, 2.0 / 60);
}

TEST_F(MenuFlowTest, VolumesAreStoredAtEveryMenuStartAndSliderMovesLast) {
    {
        auto menu = AtMenu();
        Launch& run = *menu;
        EXPECT_TRUE(run.Press("Canvas/MainMenuPanel/SettingsButton"));
        auto music = run.engine.Find("Canvas/SettingPanel/MusicSlider")->GetComponent<Slider>();
        // A value other than the default 1, so the second launch can show that it was kept.
        EXPECT_TRUE(music->Move(0.25f));
        EXPECT_EQ(run.engine.Find("Audio/MenuMusic")->GetComponent<AudioSource>()->volume, 0.25f);
        EXPECT_TRUE(run.Press("Canvas/SettingPanel/CloseButton"));
        EXPECT_FALSE(run.Active("Canvas/SettingPanel"));
    }
    Launch again(dataDir);
    // The directory still holds the consent from the first launch, so ToMenu is enough here.
    ToMenu(again);
    EXPECT_EQ(again.engine.Find("Canvas/SettingPanel/MusicSlider")->GetComponent<Slider>()->value(), 0.25f);
    EXPECT_EQ(again.engine.Find("Audio/MenuMusic")->GetComponent<AudioSource>()->volume, 0.25f);
    EXPECT_EQ(PreferenceStore::GetFloat("SoundVolume", -1), 1.0f);
}

TEST_F(MenuFlowTest, LinksOpenAndExitConfirmationQuits) {
    auto menu = AtMenu();
    Launch& run = *menu;
    EXPECT_TRUE(run.Press("Canvas/MainMenuPanel/PrivacyButton"));
    EXPECT_TRUE(run.Press("Canvas/MainMenuPanel/RateUsButton"));
    EXPECT_EQ(Application::OpenedURLs(),
              (std::vector<std::string>{"https://example.com/privacy", "market://details?id=com.example.duskroad"}));
    EXPECT_TRUE(run.Press("Canvas/MainMenuPanel/ExitButton"));
    EXPECT_TRUE(run.Press("Canvas/ExitPanel/NoButton"));
    // Checked between No and Yes, so that a quit already requested by No could not pass as the
    // work of Yes.
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_TRUE(run.Press("Canvas/MainMenuPanel/ExitButton"));
    EXPECT_TRUE(run.Press("Canvas/ExitPanel/YesButton"));
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(MenuFlowTest, LosingTheNetworkInTheMenuStopsGameTimeAndBothPanelsFollowTheNetwork) {
    auto menu = AtMenu();
    Launch& run = *menu;
    Application::SetReachability(NetworkReachability::NotReachable);
    // Just over the connectivity manager's 2 s interval, so one check has seen the loss.
    run.engine.StepSeconds(2.1);
    EXPECT_TRUE(run.Active("InternetManager/NoInternetPanel"));
    EXPECT_EQ(run.engine.timeScale(), 0.0f);
    run.engine.StepSeconds(10);
    // The bare name means the watcher's own panel at the top level; the panel under
    // InternetManager is showing at this moment. Ten seconds would cover two of the watcher's 5 s
    // waits if game time were running.
    EXPECT_EQ(run.engine.Find("NoInternetPanel"), nullptr) << "the watcher waits while game time is stopped";

    EXPECT_TRUE(run.Press("InternetManager/NoInternetPanel/SettingsButton"));
    EXPECT_EQ(run.android->startedActivities(), std::vector<std::string>{"android.settings.WIFI_SETTINGS"});
    Application::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    // No frame runs after the network returns, so Retry itself has to close the panel and set time
    // going, not the next periodic check.
    EXPECT_TRUE(run.Press("InternetManager/NoInternetPanel/RetryButton"));
    EXPECT_FALSE(run.Active("InternetManager/NoInternetPanel"));
    EXPECT_EQ(run.engine.timeScale(), 1.0f);
}

TEST_F(MenuFlowTest, TheWatchersPanelShowsOverTheMenuWhenOnlyItSeesTheLoss) {
    auto menu = AtMenu();
    Launch& run = *menu;
    // The connectivity manager checks every 2 s; make it slow so that the watcher's 5 s check
    // is the one that sees the loss.
    InternetManager::instance->checkInterval = 60;
    // Lets a 2 s wait already under way run out while the network is still there; the wait after
    // it takes the new 60 s.
    run.engine.StepSeconds(2.1);
    Application::SetReachability(NetworkReachability::NotReachable);
    // Longer than one 5 s wait of the watcher, and far short of the manager's 60 s, which would
    // otherwise stop game time and hold the watcher back.
    run.engine.StepSeconds(5.1);
    GameObject* panel = run.engine.Find("NoInternetPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(Log::Count(LogLevel::Info, " No Internet - Panel Shown"), 1);
    // The button is looked up from the panel's own transform, so the path is relative to the
    // panel.
    EXPECT_TRUE(panel->transform()->Find("CloseButton")->gameObject()->GetComponent<Button>()->Press());
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
