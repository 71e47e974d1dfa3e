// The ad placements, the two gameplay ad timers and the reward dispatcher where the game's own
// scenes put them, played from launch with the content's services.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "platform/input/WalkthroughRunner.h"
#include "platform/services/sim/AdScreen.h"
#include "platform/ui/Text.h"
#include "scenarios/Launch.h"
#include "support/TempPath.h"

using namespace engine;
using scenarios::Launch;

namespace {

// From launch to the main menu, the splash's app-open ad closed.
const std::string kToMenu = "tap Canvas/ConsentPanel/OkButton\nwait 2.7\nad close\nwait 8\n";

// "remoteConfig.values.<key>=<value>" for each pair.
std::vector<std::string> Served(const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<std::string> overrides;
    for (const auto& [key, value] : values) overrides.push_back("remoteConfig.values." + key + "=" + value);
    return overrides;
}

int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

class AdsInTheScenes : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = testing_support::TempPathForThisTest("ads-").string();
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        runner.reset();
        run.reset();
        std::filesystem::remove_all(dataDir);
    }

    // A first launch, with a fresh data directory.
    void Start(const std::vector<std::string>& overrides = {}, const std::string& content = scenarios::kContent) {
        runner.reset();
        run.reset();
        std::filesystem::remove_all(dataDir);
        run = std::make_unique<Launch>(dataDir, content, NetworkReachability::ReachableViaLocalAreaNetwork, overrides);
        runner = std::make_unique<WalkthroughRunner>();
    }
    bool Play(const std::string& lines) {
        const bool ok = runner->RunText(lines, "test");
        if (!ok) ADD_FAILURE() << runner->stop()->Message();
        return ok;
    }
    // Into the first level, through the menu as a first launch goes.
    bool ToGameplay() {
        const bool ok = runner->RunFile(scenarios::kContent + "/walkthrough/startup.txt");
        if (!ok) ADD_FAILURE() << runner->stop()->Message();
        return ok && run->Scene() == "GameplayScene";
    }

    // The full-screen ad on the screen ("first network interstitial"); empty when none is.
    static std::string Cover() {
        const std::vector<std::string> screen = AdScreen::Current().Describe();
        const std::string over = ", over the whole screen";
        return !screen.empty() && screen[0].ends_with(over) ? screen[0].substr(0, screen[0].size() - over.size()) : "";
    }
    static int InterstitialRequests() { return Log::Count(LogLevel::Info, "Inters AppLovin Show Call"); }
    static std::string Shown(const std::string& path) { return path + " on"; }

    std::string dataDir;
    std::unique_ptr<Launch> run;
    std::unique_ptr<WalkthroughRunner> runner;
};

// ---- the menu -------------------------------------------------------------------------------

// Each menu panel stands for its own menu placement, and the exit panel for the exit placement:
// opening it asks for an interstitial when its remote switch is on, from the network that the
// placement's second-network switch names.
TEST_F(AdsInTheScenes, EachMenuPanelAsksForItsOwnPlacementsInterstitial) {
    const std::string toTime = "tap Canvas/MainMenuPanel/PlayButton\ntap Canvas/ModeSelectionPanel/StoryButton\n";
    const std::string toWeather = toTime + "tap Canvas/TimeSelectionPanel/EveningButton\n";
    const std::string toLoading = toWeather + "tap Canvas/WeatherSelectionPanel/ClearButton\n";
    // The mode selection's own interstitial out of the way.
    const std::pair<std::string, std::string> modeOff{"SecondMenuAd", "false"};
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> served;
        std::string open;  // from the menu, as it first shows
        const char* expected;  // the full-screen ad then on the screen, "" for none
    };
    const Case cases[] = {
        {"main panel, placement 1, as the menu comes", {{"FirstMenuAd", "true"}}, "", "first network interstitial"},
        {"mode selection, placement 2, served from the second network", {}, "tap Canvas/MainMenuPanel/PlayButton\n",
         "second network interstitial"},
        {"mode selection from the first network", {{"SecondMenuAdAdmob", "false"}}, "tap Canvas/MainMenuPanel/PlayButton\n",
         "first network interstitial"},
        {"time selection, placement 3", {modeOff, {"thirdMenuAd", "true"}}, toTime, "first network interstitial"},
        {"time selection with the content's switches", {modeOff}, toTime, ""},
        {"weather selection, placement 4", {modeOff, {"FourthMenuAd", "true"}}, toWeather, "first network interstitial"},
        {"loading panel, placement 5", {modeOff, {"FiveMenuAd", "true"}}, toLoading, "first network interstitial"},
        {"settings, placement 6", {{"SixMenuAd", "true"}}, "tap Canvas/MainMenuPanel/SettingsButton\n", "first network interstitial"},
        {"settings with the content's switches", {}, "tap Canvas/MainMenuPanel/SettingsButton\n", ""},
        {"exit confirmation, the exit placement", {}, "tap Canvas/MainMenuPanel/ExitButton\n", "first network interstitial"},
        {"exit confirmation with its switch off", {{"IsExitAds", "false"}}, "tap Canvas/MainMenuPanel/ExitButton\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(Served(c.served));
        ASSERT_TRUE(Play(kToMenu + c.open + "wait 0.1\n"));
        EXPECT_EQ(run->Scene(), "MainMenu");
        EXPECT_EQ(Cover(), c.expected);
    }
}

// The intro, when the remote switch leads through it, is an interstitial placement of its own
// and holds the banner.
TEST_F(AdsInTheScenes, TheIntroIsAPlacementAndHoldsTheBanner) {
    for (const char* served : {"true", "false"}) {
        SCOPED_TRACE(std::string("FirstGameIntroAd ") + served);
        Start(Served({{"GameIntroScene", "true"}, {"FirstGameIntroAd", served}}));
        ASSERT_TRUE(Play(kToMenu));
        ASSERT_EQ(run->Scene(), "GameIntro");
        EXPECT_EQ(Cover(), served == std::string("true") ? "first network interstitial" : "");
        const std::vector<std::string> screen = AdScreen::Current().Describe();
        EXPECT_EQ(screen.back(), "first network banner at top centre");
    }
}

// The main panel holds the banner; the settings panel shows the medium rectangle for as long as
// it is open, each time it opens.
TEST_F(AdsInTheScenes, TheSettingsPanelShowsTheRectangleWhileItIsOpen) {
    Start();
    ASSERT_TRUE(Play(kToMenu));
    const std::vector<std::string> banner{"first network banner at top centre"};
    EXPECT_EQ(AdScreen::Current().Describe(), banner);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(Play("tap Canvas/MainMenuPanel/SettingsButton\nwait 0.1\n"));
        EXPECT_EQ(AdScreen::Current().Describe(),
                  (std::vector<std::string>{"first network banner at top centre", "first network medium rectangle at bottom left"}));
        ASSERT_TRUE(Play("tap Canvas/SettingPanel/CloseButton\nwait 0.1\n"));
        EXPECT_EQ(AdScreen::Current().Describe(), banner);
    }
    EXPECT_EQ(Count(Trace::Texts("ad"), "first network medium rectangle hidden"), 2);
}

// The video button stores its reward kind and asks for a rewarded video through the dispatcher;
// the reward comes after the video's watching time, before it is closed.
TEST_F(AdsInTheScenes, TheVideoButtonAsksForARewardedVideo) {
    Start();
    ASSERT_TRUE(Play(kToMenu + "tap Canvas/MainMenuPanel/WatchVideoButton\nwait 0.1\n"));
    EXPECT_EQ(Cover(), "first network rewarded video");
    EXPECT_EQ(PreferenceStore::GetInt("Reward", -1), 1);
    ASSERT_TRUE(Play("wait 5\n"));
    EXPECT_EQ(Count(Trace::Texts("ad"), "first network rewarded video reward earned"), 1);
    ASSERT_TRUE(Play("ad close\n"));
}

// ---- the gameplay scene ---------------------------------------------------------------------

// The level-complete panels, the pause panels and the loading panels are placements. Of each
// pair only the one on the canvas in use is on the screen, so one request is made, driving or
// on foot.
TEST_F(AdsInTheScenes, TheGameplayPanelsAskForOneInterstitialEach) {
    struct Case {
        const char* name;
        int savedLevel;  // 0 starts at the wheel, 3 on foot
        std::vector<std::pair<std::string, std::string>> served;
        std::string action;  // "complete" for the level's end, else walkthrough lines
        int requests;
    };
    const Case cases[] = {
        {"level complete, driving", 0, {}, "complete", 1},
        {"level complete, on foot", 3, {}, "complete", 1},
        {"level complete with its switch off", 0, {{"IsCompleteAds", "false"}}, "complete", 0},
        {"pause, driving", 0, {}, "tap DrivingCanvas/PauseButton\n", 1},
        {"pause, on foot", 3, {}, "tap FootCanvas/PauseButton\n", 1},
        // The loading panels are the "other" placement, off in the content's switches.
        {"home's loading panel", 0, {{"IsPauesAds", "false"}}, "tap DrivingCanvas/PauseButton\ntap DrivingCanvas/PausePanel/HomeButton\n", 0},
        {"home's loading panel with the other placements on", 0, {{"IsPauesAds", "false"}, {"IsOtherAds", "true"}},
         "tap DrivingCanvas/PauseButton\ntap DrivingCanvas/PausePanel/HomeButton\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(Served(c.served));
        PreferenceStore::SetInt("SavedLevel", c.savedLevel);
        ASSERT_TRUE(ToGameplay());
        ASSERT_TRUE(Play("wait 0.5\n"));
        const int before = InterstitialRequests();
        if (c.action == "complete") GameManager::instance->CompleteLevel();
        else ASSERT_TRUE(Play(c.action));
        ASSERT_TRUE(Play("wait 0.1\n"));
        EXPECT_EQ(InterstitialRequests() - before, c.requests);
        EXPECT_EQ(Cover(), c.requests ? "first network interstitial" : "");
    }
}

// With a 10 s interval: the countdown, the overlay over its last five seconds, then the ad
// timer's notice and the break together; the interstitial 2.2 s after the notice. Closing the
// break starts the countdown again. A pause panel on the screen when the timer runs out vetoes
// its request; the break comes all the same.
TEST_F(AdsInTheScenes, TheAdTimersNoticeAndTheBreakInTheGameplayScene) {
    Start(Served({{"GamePlayAdTime", "10"}}));
    ASSERT_TRUE(ToGameplay());
    const std::vector<std::string> texts = Trace::Texts("text");
    EXPECT_EQ(Count(texts, "AdCanvas/AdIn: Ad in: 9"), 1);

    ASSERT_TRUE(Play("wait 5.5\n"));
    EXPECT_TRUE(run->Active("AdCanvas/BreakCountdown"));
    EXPECT_FALSE(run->Active("AdCanvas/AdNotice"));
    ASSERT_TRUE(Play("wait 4.6\n"));  // just past 10 s
    EXPECT_TRUE(run->Active("AdCanvas/AdNotice"));
    EXPECT_FALSE(run->Active("AdCanvas/BreakCountdown"));
    EXPECT_TRUE(run->Active("AdCanvas/BreakPanel") != run->Active("AdCanvas/ShortBreakPanel")) << "one break panel";
    EXPECT_EQ(Count(Trace::Texts("analytics"), "GamePlay_AD1"), 1);
    EXPECT_EQ(Cover(), "");
    ASSERT_TRUE(Play("wait 2.2\n"));
    EXPECT_EQ(Cover(), "first network interstitial");
    EXPECT_FALSE(run->Active("AdCanvas/AdNotice"));
    ASSERT_TRUE(Play("ad close\ntap Continue\nwait 0.1\n"));
    EXPECT_FALSE(run->Active("AdCanvas/BreakPanel") || run->Active("AdCanvas/ShortBreakPanel"));
    EXPECT_EQ(Count(Trace::Texts("analytics"), "GamePlay InApp Cross"), 1);
    EXPECT_EQ(run->engine.Find("AdCanvas/AdIn")->GetComponent<Text>()->text(), "Ad in: 9");

    // The pause panel's own interstitial (loaded again a second after the last one closed), when
    // it closes, sets game time running behind the panel, and the timer runs out while the panel
    // is up.
    ASSERT_TRUE(Play("wait 1.5\ntap DrivingCanvas/PauseButton\nwait 0.5\nad close\n"));
    const int before = InterstitialRequests();
    const int notices = Count(Trace::Texts("active"), Shown("AdCanvas/AdNotice"));
    ASSERT_TRUE(Play("wait 12.5\n"));
    EXPECT_EQ(Count(Trace::Texts("active"), Shown("AdCanvas/AdNotice")), notices);
    EXPECT_EQ(InterstitialRequests(), before);
    EXPECT_EQ(Count(Trace::Texts("analytics"), "GamePlay_AD2"), 1);
    ASSERT_TRUE(Play("tap X\nwait 0.1\n"));
    EXPECT_EQ(Count(Trace::Texts("analytics"), "GamePlay InApp Cross"), 1) << "the cross sends nothing";
}

// An interval that is no interval: the ad timer counts its offline 60 s instead of asking every
// 2.2 s, and the ad break its 50 s.
TEST_F(AdsInTheScenes, AServedIntervalThatIsNoIntervalCountsTheOfflineOnes) {
    for (const char* interval : {"0", "-5"}) {
        SCOPED_TRACE(interval);
        Start(Served({{"GamePlayAdTime", interval}}));
        ASSERT_TRUE(ToGameplay());
        ASSERT_TRUE(Play("wait 49.5\n"));
        EXPECT_EQ(Count(Trace::Texts("active"), Shown("AdCanvas/AdNotice")), 0);
        EXPECT_EQ(Count(Trace::Texts("analytics"), "GamePlay_AD1"), 0);
        ASSERT_TRUE(Play("wait 0.6\ntap X\nwait 9.5\n"));
        EXPECT_EQ(Count(Trace::Texts("analytics"), "GamePlay_AD1"), 1);
        EXPECT_EQ(Count(Trace::Texts("active"), Shown("AdCanvas/AdNotice")), 0);
        ASSERT_TRUE(Play("wait 0.6\n"));
        EXPECT_EQ(Count(Trace::Texts("active"), Shown("AdCanvas/AdNotice")), 1);
    }
}

// The gameplay scene's break panels taken away: the countdown runs out, one warning says so, no
// break opens and nothing else fails; the ad timer goes on.
TEST_F(AdsInTheScenes, AnAdBreakWithoutPanelsWarnsOnceAndOpensNothing) {
    scenarios::EditedContent content("scenes/GameplayScene.yaml",
                                     "breakPanels: [{ref: AdCanvas/BreakPanel}, {ref: AdCanvas/ShortBreakPanel}]", "breakPanels: []");
    Start({}, content.dir.string());
    ASSERT_TRUE(ToGameplay());
    ASSERT_TRUE(Play("wait 95\n"));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "AdBreakLoop on AdCanvas has no break panels: no ad break opens"), 1);
    EXPECT_EQ(Count(Trace::Texts("analytics"), "GamePlay_AD1"), 0);
    EXPECT_EQ(run->engine.Find("AdCanvas/AdIn")->GetComponent<Text>()->text(), "Ad in: 0");
    EXPECT_EQ(Cover(), "first network interstitial") << "the ad timer's";
    for (const LogEntry& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

}  // namespace
