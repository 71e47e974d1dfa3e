/*
 * Checks the menu's panel switching, volume sliders, delayed scene load and links on a canvas
 * built in code. MakeMenu wires seven panels, two sliders and the audio sources into the
 * component, and the first w.Step() lets the menu start and apply the stored volumes. After that
 * the tests call the click handlers directly and read the active panels as one string from
 * OnPanels. A volume passes from the slider to the audio sources and the PreferenceStore, so those
 * tests look at both ends.
 */
#include <map>
#include <string>
#include <vector>

#include "MainMenuManager.h"
#include "StartupTest.h"

using namespace engine;

namespace {

// The order matters: OnPanels lists the active panels in it, and expected strings such as "Weather
// Settings Exit" follow it.
const std::vector<std::string> kPanels{"Loading", "Main", "Mode", "Time", "Weather", "Settings", "Exit"};

class MainMenuTest : public StartupTest {
protected:
    // Only Main starts switched on. Step the world once before relying on the menu's start-up.
    MainMenuManager* MakeMenu(bool withMusic = true, int sfx = 2) {
        GameObject* canvas = w.Make("Canvas");
        for (const auto& name : kPanels) panels[name] = w.Make(name, canvas, name == "Main");
        music = w.Add<Slider>(w.Make("Music", panels["Settings"]));
        sound = w.Add<Slider>(w.Make("Sound", panels["Settings"]));
        auto* m = w.Add<MainMenuManager>(canvas);
        m->loadingPanel = Ref<GameObject>(panels["Loading"]);
        m->mainMenuPanel = Ref<GameObject>(panels["Main"]);
        m->modeSelectionPanel = Ref<GameObject>(panels["Mode"]);
        m->timeSelectionPanel = Ref<GameObject>(panels["Time"]);
        m->weatherSelectionPanel = Ref<GameObject>(panels["Weather"]);
        m->settingPanel = Ref<GameObject>(panels["Settings"]);
        m->exitPanel = Ref<GameObject>(panels["Exit"]);
        m->musicSlider = Ref<Slider>(music);
        m->soundSlider = Ref<Slider>(sound);
        if (withMusic) {
            musicSource = w.Add<AudioSource>(w.Make("MenuMusic"));
            // No test expects 0.5 as a result, so any expected volume shows that the menu set it.
            musicSource->volume = 0.5f;
            m->musicSource = Ref<AudioSource>(musicSource);
        }
        for (int i = 0; i < sfx; ++i) {
            auto* src = w.Add<AudioSource>(w.Make("Sfx" + std::to_string(i)));
            src->volume = 0.5f;
            sfxSources.push_back(src);
            m->sfxSources.emplace_back(src);
        }
        return m;
    }
    // Reads each panel's own flag, not its parents', and returns an empty string when no panel is
    // on.
    std::string OnPanels() {
        std::string out;
        for (const auto& name : kPanels)
            if (panels[name]->activeSelf()) out += (out.empty() ? "" : " ") + name;
        return out;
    }

    std::map<std::string, GameObject*> panels;
    Slider* music = nullptr;
    Slider* sound = nullptr;
    AudioSource* musicSource = nullptr;
    std::vector<AudioSource*> sfxSources;
};

TEST_F(MainMenuTest, FirstStartShowsFullVolumesAndStoresThem) {
    MakeMenu();
    w.Step();
    EXPECT_EQ(music->value(), 1.0f);
    EXPECT_EQ(sound->value(), 1.0f);
    EXPECT_EQ(musicSource->volume, 1.0f);
    for (auto* s : sfxSources) EXPECT_EQ(s->volume, 1.0f);
    // Stops here if a key is missing, so that the reads below test stored values and not a
    // fallback.
    ASSERT_TRUE(PreferenceStore::HasKey("MusicVolume"));
    ASSERT_TRUE(PreferenceStore::HasKey("SoundVolume"));
    EXPECT_EQ(PreferenceStore::GetFloat("MusicVolume"), 1.0f);
    EXPECT_EQ(PreferenceStore::GetFloat("SoundVolume"), 1.0f);
}

TEST_F(MainMenuTest, StoredVolumesComeBackAndSliderMovesApplyAndStoreAtOnce) {
    PreferenceStore::SetFloat("MusicVolume", 0.3f);
    PreferenceStore::SetFloat("SoundVolume", 0.6f);
    auto* m = MakeMenu();
    w.Step();
    EXPECT_EQ(music->value(), 0.3f);
    EXPECT_EQ(sound->value(), 0.6f);
    EXPECT_EQ(musicSource->volume, 0.3f);
    EXPECT_EQ(sfxSources[1]->volume, 0.6f);

    // The sliders are children of the settings panel, which starts switched off, so it is opened
    // before they are moved.
    m->OnClickSettings();
    EXPECT_TRUE(music->Move(0.8f));
    EXPECT_TRUE(sound->Move(0.1f));
    EXPECT_EQ(musicSource->volume, 0.8f);
    for (auto* s : sfxSources) EXPECT_EQ(s->volume, 0.1f);
    EXPECT_EQ(PreferenceStore::GetFloat("MusicVolume"), 0.8f);
    EXPECT_EQ(PreferenceStore::GetFloat("SoundVolume"), 0.1f);
}

TEST_F(MainMenuTest, UnsetMusicSourceAndUnsetOrDestroyedEffectSourcesAreSkipped) {
    auto* m = MakeMenu(false, 2);
    // With Sfx0 destroyed below, the list is an unset reference, a dead source and the live Sfx1.
    // Sfx1 reaches 1.0 only if the loop passes over the first two and goes on.
    m->sfxSources.insert(m->sfxSources.begin(), Ref<AudioSource>());
    w.engine.Destroy(sfxSources[0]->gameObject());
    w.Step();
    EXPECT_EQ(sfxSources[1]->volume, 1.0f);
    // With no music source to set, the volume must still be stored.
    m->SetMusicVolume(0.4f);
    EXPECT_EQ(PreferenceStore::GetFloat("MusicVolume"), 0.4f);
}

TEST_F(MainMenuTest, PlayFlowAndBackNavigationSwitchPanelsAsListed) {
    auto* m = MakeMenu();
    w.Step();
    struct StepCase { void (MainMenuManager::*handler)(); const char* name; const char* on; };
    // One continuous walk: each row starts from the panels the row before left on, so rows can't
    // be reordered alone. Settings and Exit open on top of the current panel, which stays on.
    const std::vector<StepCase> steps{
        {&MainMenuManager::OnClickPlay, "OnClickPlay", "Mode"},
        {&MainMenuManager::OnBackFromModeSelection, "OnBackFromModeSelection", "Main"},
        {&MainMenuManager::OnClickPlay, "OnClickPlay", "Mode"},
        {&MainMenuManager::OnSelectMode, "OnSelectMode", "Time"},
        {&MainMenuManager::OnBackFromTimeSelection, "OnBackFromTimeSelection", "Mode"},
        {&MainMenuManager::OnSelectMode, "OnSelectMode", "Time"},
        {&MainMenuManager::OnSelectTime, "OnSelectTime", "Weather"},
        {&MainMenuManager::OnBackFromWeatherSelection, "OnBackFromWeatherSelection", "Time"},
        {&MainMenuManager::OnSelectTime, "OnSelectTime", "Weather"},
        {&MainMenuManager::OnClickSettings, "OnClickSettings", "Weather Settings"},
        {&MainMenuManager::OnClickExit, "OnClickExit", "Weather Settings Exit"},
        {&MainMenuManager::OnClickExitNo, "OnClickExitNo", "Weather Settings"},
        {&MainMenuManager::CloseSettings, "CloseSettings", "Weather"},
        {&MainMenuManager::OnSelectWeather, "OnSelectWeather", "Loading"},
    };
    for (const auto& s : steps) {
        (m->*s.handler)();
        EXPECT_EQ(OnPanels(), s.on) << "after " << s.name;
    }
}

TEST_F(MainMenuTest, BackFromTimeAlsoSwitchesTheMainPanelOff) {
    auto* m = MakeMenu();
    w.Step();
    // Main and Time are on together, which the walk above never reaches. A handler that only
    // swapped Time for Mode would leave "Main Mode".
    panels["Main"]->SetActive(true);
    panels["Time"]->SetActive(true);
    m->OnBackFromTimeSelection();
    EXPECT_EQ(OnPanels(), "Mode");
}

// Each back handler sets all four play-flow panels, whatever was on before, and leaves the
// loading, settings and exit panels alone.
TEST_F(MainMenuTest, EachBackHandlerSetsAllFourPlayFlowPanelsFromEveryPanelOn) {
    auto* m = MakeMenu();
    w.Step();
    struct BackCase { void (MainMenuManager::*handler)(); const char* name; const char* on; };
    for (const BackCase& c : {BackCase{&MainMenuManager::OnBackFromModeSelection, "OnBackFromModeSelection",
                                       "Loading Main Settings Exit"},
                              BackCase{&MainMenuManager::OnBackFromTimeSelection, "OnBackFromTimeSelection",
                                       "Loading Mode Settings Exit"},
                              BackCase{&MainMenuManager::OnBackFromWeatherSelection, "OnBackFromWeatherSelection",
                                       "Loading Time Settings Exit"}}) {
        // Switched on again for each handler, since the one before turned three panels off. Back
        // from time, for example, clears Main, Time and Weather and keeps Mode.
        for (const auto& name : kPanels) panels[name]->SetActive(true);
        (m->*c.handler)();
        EXPECT_EQ(OnPanels(), c.on) << c.name;
    }
}

TEST_F(MainMenuTest, WeatherChoiceLoadsTheGameplaySceneAfterSixSecondsOfGameTime) {
    auto* m = MakeMenu();
    w.Step();
    m->OnSelectWeather();
    w.StepSeconds(2);
    w.engine.SetTimeScale(0);
    // These 30 s pass with game time stopped and add nothing to the 2 s already counted.
    w.StepSeconds(30);
    EXPECT_FALSE(w.engine.HasPendingLoad());
    EXPECT_TRUE(panels["Loading"]->activeSelf());
    w.engine.SetTimeScale(1);
    // 2 s and 3.9 s make 5.9 s of game time, still 0.1 s short of the load.
    w.StepSeconds(3.9);
    EXPECT_EQ(SceneName(), "");
    const double before = w.engine.time();
    ASSERT_TRUE(w.StepUntil([&] { return SceneName() == "GameplayScene"; }, 20));
    // The remaining 0.1 s, give or take two frames of 1/60 s.
    EXPECT_NEAR(w.engine.time() - before, 0.1, 2.0 / 60);
}

TEST_F(MainMenuTest, ExitYesQuitsAtOnceAndTheLinksOpenTheirAddresses) {
    auto* m = MakeMenu();
    m->privacyURL = "https://example.com/privacy-policy";
    w.Step();
    m->OnClickPrivacy();
    m->Rateus();
    EXPECT_EQ(Application::OpenedURLs(),
              (std::vector<std::string>{"https://example.com/privacy-policy", "market://details?id=com.example.duskroad"}));
    // Opening links must not quit, so the request below can only come from OnClickExitYes.
    EXPECT_FALSE(Application::IsQuitRequested());
    m->OnClickExitYes();
    EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace
