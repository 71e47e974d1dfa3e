/*
 * Checks the splash screen's percentage count, the scene it picks, the remote switches behind that
 * choice and the delayed intro loader. MakeScreen puts a screen into the world; the tests then
 * step frames of a chosen length and read the text, the bar and the trace of written texts. After
 * the count the screen shows 100% for a frame, then Done!, waits half a second of game time and
 * loads GameIntro or MainMenu, depending on the GameIntroScene switch of a live configuration
 * instance. Tests install that instance through RemoteConfigurationSettingTestAccess.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Ads_Scripts/RemoteConfigurationSetting.h"
#include "Scripts/GameManager.h"
#include "Scripts/InternetManager.h"
#include "Ads_Scripts/Splashscene.h"
#include "SplashLoading.h"
#include "StartupTest.h"
#include "platform/core/LoadedScene.h"
#include "platform/core/TypeInfo.h"

using namespace engine;

// Stands in for the remote configuration's start-up, which makes a component the instance; the
// component itself never starts, so no fetch changes the switches the test sets.
struct RemoteConfigurationSettingTestAccess {
    static void SetInstance(RemoteConfigurationSetting* c) {
        c->SetEnabled(false);
        RemoteConfigurationSetting::instance_ = Ref<RemoteConfigurationSetting>(c);
    }
};

namespace {

// The game's singletons belong to the run that set them: a new engine starts with none.
TEST(SingletonsTest, ANewEngineHoldsNoInstanceOfTheLastOne) {
    {
        testing_support::TestWorld first;
        RemoteConfigurationSettingTestAccess::SetInstance(first.Add<RemoteConfigurationSetting>(first.Make("Remote")));
        // This manager registers itself when added, before any frame is stepped; the other two
        // instances are set by hand.
        first.Add<InternetManager>(first.Make("Internet"));
        GameManager::instance = Ref<GameManager>(first.Add<GameManager>(first.Make("Game", nullptr, false)));
        ASSERT_TRUE(RemoteConfigurationSetting::instance().exists());
        ASSERT_TRUE(InternetManager::instance.exists());
        ASSERT_TRUE(GameManager::instance.exists());
    }
    testing_support::TestWorld second;
    EXPECT_FALSE(RemoteConfigurationSetting::instance().isSet());
    EXPECT_FALSE(InternetManager::instance.isSet());
    EXPECT_FALSE(GameManager::instance.isSet());
}

class ProgressTest : public StartupTest {
protected:
    // Without widgets, text and bar stay unset, so such a test must not read them.
    Splashscene* MakeScreen(float duration = 5.0f, bool widgets = true) {
        GameObject* canvas = w.Make("Canvas");
        auto* s = w.Add<Splashscene>(canvas);
        s->countDuration = duration;
        if (widgets) {
            text = Ref<Text>(w.Add<Text>(w.Make("Loading", canvas)));
            text->SetText("Loading");
            bar = Ref<Image>(w.Add<Image>(w.Make("Bar", canvas)));
            // The value 0.25 is a mark: while it stands, the screen has not touched the bar.
            bar->fillAmount = 0.25f;
            s->loadingText = text;
            s->fillBar = bar;
        }
        // Drops the trace of the SetText above, which would otherwise be the first entry in
        // Written.
        Trace::Clear();
        return s;
    }
    // The texts the screen wrote, in order.
    static std::vector<std::string> Written() {
        std::vector<std::string> out;
        // Cuts the object path, so "Canvas/Loading: 15%" becomes "15%". This relies on no other
        // widget writing text.
        for (const std::string& t : Trace::Texts("text")) out.push_back(t.substr(std::string("Canvas/Loading: ").size()));
        return out;
    }
    // Frame of the first text event that shows `text`.
    static int64_t FrameShowing(const std::string& text) { return FrameOf("text", "Canvas/Loading: " + text); }

    // Held, so that they can be read after their scene has gone.
    Ref<Text> text;
    Ref<Image> bar;
};

TEST_F(ProgressTest, CountsUpNeverWritingZeroShowsHundredForOneFrameThenDoneAndLoadsTheMenu) {
    MakeScreen();
    // One frame of 1/60 s in a 5 s count is 0.33%, which rounds down to 0, so text and bar stay as
    // they were.
    w.Step();
    EXPECT_EQ(text->text(), "Loading") << "the first pass is still at 0 and writes nothing";
    EXPECT_EQ(bar->fillAmount, 0.25f);

    ASSERT_TRUE(w.StepUntil([&] { return SceneName() == "MainMenu"; }, 1000));
    const auto written = Written();
    // Guards the size() - 2 below, which would wrap round on a shorter list.
    ASSERT_GE(written.size(), 3u);
    EXPECT_EQ(written.front(), "1%");
    EXPECT_EQ(std::count(written.begin(), written.end(), "0%"), 0);
    EXPECT_EQ(written[written.size() - 2], "100%");
    EXPECT_EQ(written.back(), "Done!");
    // Stops before the last entry, as std::stoi throws on "Done!"; on "15%" it reads the digits
    // and ignores the sign.
    for (size_t i = 1; i + 1 < written.size(); ++i)
        EXPECT_LT(std::stoi(written[i - 1]), std::stoi(written[i])) << "the count only rises";
    EXPECT_EQ(FrameShowing("Done!") - FrameShowing("100%"), 1);
    EXPECT_EQ(bar->fillAmount, 1.0f);

    // The scene changes once the count, one more frame and half a second have passed.
    const auto& done = Trace::Events();
    double doneAt = 0;
    for (const auto& e : done)
        if (e.channel == "text" && e.text == "Canvas/Loading: Done!") doneAt = e.gameTime;
    // The count ends at 5 s and 100% holds for one frame, so Done! comes at about 5.017 s and the
    // load at about 5.517 s.
    EXPECT_NEAR(doneAt, 5.0 + 1.0 / 60, 1.5 / 60);
    EXPECT_NEAR(w.engine.time(), doneAt + 0.5, 2.0 / 60);
}

TEST_F(ProgressTest, ALongFrameSkipsPercentagesAndTheBarTakesThatFramesExactFraction) {
    w.engine.SetStep(0.15);
    MakeScreen(1.0f);
    w.Step();
    EXPECT_EQ(text->text(), "15%");
    EXPECT_EQ(bar->fillAmount, 0.15f);
    w.Step();
    EXPECT_EQ(text->text(), "30%");
    EXPECT_EQ(bar->fillAmount, 0.3f);
}

TEST_F(ProgressTest, ThePercentIsTheFloorOfTheSinglePrecisionProduct) {
    // 0.29f * 100 is 29 in single precision but 28.99... in double (frames stay below the 1/3 s cap).
    struct Case { double step; const char* text; };
    for (Case k : {Case{0.29, "29%"}, Case{0.01, "1%"}, Case{0.13, "13%"}, Case{0.15, "15%"}, Case{0.07, "7%"}}) {
        w.engine.SetStep(k.step);
        // The value under test is that of a first frame, so each case needs a new screen.
        Splashscene* s = MakeScreen(1.0f);
        w.Step();
        EXPECT_EQ(text->text(), k.text) << "a first frame of " << k.step << " s";
        EXPECT_EQ(bar->fillAmount, static_cast<float>(k.step));
        w.engine.Destroy(s->gameObject());
    }
}

TEST_F(ProgressTest, AFirstFrameLongerThanTheCountShowsHundredAtOnceAndDoneNext) {
    w.engine.SetStep(0.3);
    MakeScreen(0.2f);
    w.Step();
    // 0.3 s of a 0.2 s count is a fraction of 1.5, which must be held to 1 for both the text and
    // the bar.
    EXPECT_EQ(text->text(), "100%");
    EXPECT_EQ(bar->fillAmount, 1.0f);
    w.Step();
    EXPECT_EQ(text->text(), "Done!");
    EXPECT_EQ(Written(), (std::vector<std::string>{"100%", "Done!"}));
}

TEST_F(ProgressTest, StoppedGameTimeHoldsTheCountAndTheHalfSecondWait) {
    MakeScreen();
    w.StepSeconds(2);
    // About 40% into the count. The next 10 s pass with game time stopped and must not move it.
    const std::string at = text->text();
    w.engine.SetTimeScale(0);
    w.StepSeconds(10);
    EXPECT_EQ(text->text(), at);
    w.engine.SetTimeScale(1);
    ASSERT_TRUE(w.StepUntil([&] { return text->text() == "Done!"; }, 1000));
    // The count is over, so this covers the second wait: 0.6 s of game time is more than the half
    // second it takes.
    ExpectLoadWaitsForGameTime(5, 0.6, "MainMenu");
}

TEST_F(ProgressTest, ZeroDurationWaitsForAFrameWithGameTimeThenReachesHundred) {
    MakeScreen(0.0f);
    w.engine.SetTimeScale(0);
    // No game time has passed, so 0 / 0 would give a NaN; neither widget may be written until a
    // frame brings time.
    w.Step(3);
    EXPECT_EQ(text->text(), "Loading") << "0/0 is no progress, not a garbage percentage";
    EXPECT_EQ(bar->fillAmount, 0.25f);
    w.engine.SetTimeScale(1);
    // A positive time over a duration of 0 counts as complete, so the first running frame shows
    // 100%.
    w.Step();
    EXPECT_EQ(text->text(), "100%");
    w.Step();
    EXPECT_EQ(text->text(), "Done!");
}

TEST_F(ProgressTest, WithoutWidgetsTheCountAndTheSceneChangeHappenAllTheSame) {
    MakeScreen(1.0f, false);
    // 1 s of count, one frame at 100% and 0.5 s of wait come to about 1.52 s.
    w.StepSeconds(1.6);
    EXPECT_EQ(SceneName(), "MainMenu");
}

// One state of the remote instance and the scene it leads to. Without an instance, the on and
// destroyed flags are not read.
struct SwitchCase {
    const char* what;
    bool hasInstance, on, destroyed;
    const char* scene;
};

class IntroSwitchTest : public ProgressTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(IntroSwitchTest, TheSwitchIsReadAtTheEndFromALiveInstanceOnly) {
    const SwitchCase& k = GetParam();
    if (k.hasInstance) {
        auto* remote = w.Add<RemoteConfigurationSetting>(w.Make("Remote"));
        remote->GameIntroScene = k.on;
        RemoteConfigurationSettingTestAccess::SetInstance(remote);
        // The static reference is already set, so the screen meets an instance whose object is
        // gone and must not follow its switch.
        if (k.destroyed) w.engine.Destroy(remote->gameObject());
    }
    MakeScreen(0.5f);
    w.StepSeconds(1.2);
    EXPECT_EQ(SceneName(), k.scene);
}

// The what field becomes the name of the test case, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Instances, IntroSwitchTest,
                         ::testing::Values(SwitchCase{"NeverStarted", false, false, false, "MainMenu"},
                                           SwitchCase{"Off", true, false, false, "MainMenu"},
                                           SwitchCase{"On", true, true, false, "GameIntro"},
                                           SwitchCase{"OnButDestroyed", true, true, true, "MainMenu"}),
                         [](const auto& info) { return std::string(info.param.what); });

// The switch is read at the choice, not when the screen starts: a fetch that lands during the
// count or the half-second wait decides.
struct FlipCase {
    const char* name;
    // The test turns the switch to the opposite of this at flipAfter, so scene follows from
    // !atStart.
    bool atStart;
    double flipAfter;  // seconds into a 0.5 s count
    const char* scene;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside FlipCase; without
// it a failure would print the struct as raw bytes.
void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

class SwitchFlippedMeanwhile : public ProgressTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(SwitchFlippedMeanwhile, TheSwitchCountsAsItStandsAtTheChoice) {
    const FlipCase& c = GetParam();
    auto* remote = w.Add<RemoteConfigurationSetting>(w.Make("Remote"));
    remote->GameIntroScene = c.atStart;
    RemoteConfigurationSettingTestAccess::SetInstance(remote);
    MakeScreen(0.5f);
    w.StepSeconds(c.flipAfter);
    // Proves that the flip comes before the choice; with a load already pending the case would
    // test nothing.
    ASSERT_FALSE(w.engine.HasPendingLoad());
    remote->GameIntroScene = !c.atStart;
    // Brings each case to 1.2 s in all, past the choice at about 1.02 s. After a flip at 0.8 s,
    // 0.4 s remain.
    w.StepSeconds(1.2 - c.flipAfter);
    EXPECT_EQ(SceneName(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Progress, SwitchFlippedMeanwhile,
                         ::testing::Values(FlipCase{"OnDuringTheCount", false, 0.2, "GameIntro"},
                                           FlipCase{"OffDuringTheCount", true, 0.2, "MainMenu"},
                                           FlipCase{"OnDuringTheWait", false, 0.8, "GameIntro"}),
                         [](const ::testing::TestParamInfo<FlipCase>& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, ASwitchTurnedOnAfterTheChoiceChangesNothing) {
    auto* remote = w.Add<RemoteConfigurationSetting>(w.Make("Remote"));
    RemoteConfigurationSettingTestAccess::SetInstance(remote);
    MakeScreen(0.5f);
    // Stops once the scene has been chosen but not yet entered.
    ASSERT_TRUE(w.StepUntil([&] { return w.engine.HasPendingLoad(); }, 1000));
    remote->GameIntroScene = true;
    w.Step();
    EXPECT_EQ(SceneName(), "MainMenu");
}

// The remote keys are the field names, so the registered names are the keys the fetch reads.
const std::vector<std::string> kSwitches{
    "FirstAppOpen", "FirstAppOpen2", "FirstAppOpen3", "InGameAppOpen", "InGameAppOpen2", "InGameAppOpen3",
    "AdAppopen", "AppOpenAd2", "AppOpenAd3", "AdmobAppOpen", "OpenAdBeforeInter", "OpenAdBeforeInter2",
    "AdmobIntertital", "AdmobBanner", "AdBanner", "AdBannerAdaptive", "AdBanner2", "AdMrec", "AdInter",
    "FirstMenuAd", "SecondMenuAd", "thirdMenuAd", "FourthMenuAd", "FiveMenuAd", "SixMenuAd",
    "FirstMenuAdAdmob", "SecondMenuAdAdmob", "thirdMenuAdAdmob", "FourthMenuAdAdmob", "FiveMenuAdAdmob",
    "SixMenuAdAdmob", "AdmobRevenueEvent", "IsOtherAds", "IsExitAds", "IsPauesAds", "IsFailAds",
    "IsShowAdtext", "IsCompleteAds", "AppOpenInterClose", "GameIntroScene", "FirstGameIntroAd",
    "SecondGameIntroAd", "FirstGameIntroAdAdmob", "SecondGameIntroAdAdmob", "FirstPanal", "SecondPanal",
    "IsSkipButtonAd", "ConvterMaxAdToAdmobAd", "IsMainMenuAppOpen", "IsGamePlayAppOpen", "AdmobAdInterClose",
    "GamePlayAdTime"};

TEST(RemoteSwitchesTest, AllFiftyTwoSwitchesAreSceneFieldsInTableOrderWithFalseAndZeroDefaults) {
    const TypeInfo& type = RemoteConfigurationSetting::StaticType();
    // Bool and float fields count as switches; adsManager is of another kind and is checked
    // separately below.
    std::vector<const FieldInfo*> switches;
    for (const FieldInfo& field : type.OwnFields())
        if (field.type && (field.type->kind == ValueKind::Bool || field.type->kind == ValueKind::Float)) switches.push_back(&field);
    std::vector<std::string> names;
    for (const FieldInfo* f : switches) names.push_back(f->name);
    // Compares order and spelling as well as number: 51 bools and, at the end, one float. Odd
    // spellings such as IsPauesAds are part of the key, so changing one in the field would cut it
    // off from its remote value.
    ASSERT_EQ(names, kSwitches);
    ASSERT_NE(type.FindField("adsManager"), nullptr);
    EXPECT_EQ(type.OwnFields().front().name, "adsManager");

    // Each name reaches a member of its own, and a fresh component holds false and 0 throughout.
    auto fresh = std::make_shared<RemoteConfigurationSetting>();
    std::set<void*> addresses;
    for (const FieldInfo* f : switches) {
        void* at = f->address(fresh.get());
        // insert reports false for an address already in the set, which is how two names
        // registered for one member would show up.
        EXPECT_TRUE(addresses.insert(at).second) << f->name << " shares its member with another switch";
        const bool isNumber = f->name == "GamePlayAdTime";
        EXPECT_EQ(f->type->kind, isNumber ? ValueKind::Float : ValueKind::Bool) << f->name;
        if (isNumber) EXPECT_EQ(*static_cast<float*>(at), 0.0f);
        else EXPECT_FALSE(*static_cast<bool*>(at)) << f->name;
    }
    EXPECT_FALSE(fresh->GameIntroScene);
    EXPECT_EQ(fresh->GamePlayAdTime, 0.0f);
}

// What `duskroad check` holds the build list to: every scene that the game's code loads by name.
TEST(LoadedScenes, TheGameDeclaresEveryNameItLoads) {
    const auto& all = LoadedScene::All();
    // The set hides repeats, so the size check below is needed to catch a name declared twice.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()), (std::set<std::string>{"GameIntro", "MainMenu"}));
    EXPECT_EQ(all.size(), 2u) << "each once";
}

class IntroLoaderTest : public StartupTest {};

TEST_F(IntroLoaderTest, LoadsTheMenuElevenSecondsOfGameTimeAfterItStarts) {
    w.Add<SplashLoading>(w.Make("Loader"));
    w.StepSeconds(5);
    // 5 s and 5.9 s of game time make 10.9 s, just under 11, so no scene may be loaded yet. The
    // 0.2 s below bring it to 11.1 s.
    ExpectLoadWaitsForGameTime(20, 5.9, "");
    w.StepSeconds(0.2);
    EXPECT_EQ(SceneName(), "MainMenu");
}

}  // namespace
