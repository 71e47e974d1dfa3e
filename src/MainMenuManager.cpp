/*
 * Drives the main menu by switching panels on and off. The play flow goes from main menu to mode,
 * time and weather, then shows the loading panel while a routine waits to load the gameplay scene;
 * the Back handlers go one step up that chain. The settings and exit panels are laid over whatever
 * is showing, without hiding it. The two volumes pass through one setter each, which updates the
 * audio sources and the preference store together, both at start and when a slider moves.
 */
#include "MainMenuManager.h"

#include <memory>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

using namespace engine;

namespace {
// These keys are shared by the reads in Start and the writes in the two setters; changing one
// makes volumes stored under the old key fall back to full.
constexpr const char* kMusicKey = "MusicVolume";
constexpr const char* kSoundKey = "SoundVolume";
}  // namespace

ENGINE_REGISTER(MainMenuManager) {
    t.Heading("Panels");
    t.Field("loadingPanel", &MainMenuManager::loadingPanel).Required();
    t.Field("mainMenuPanel", &MainMenuManager::mainMenuPanel).Required();
    t.Field("modeSelectionPanel", &MainMenuManager::modeSelectionPanel).Required();
    t.Field("timeSelectionPanel", &MainMenuManager::timeSelectionPanel).Required();
    t.Field("weatherSelectionPanel", &MainMenuManager::weatherSelectionPanel).Required();
    t.Field("settingPanel", &MainMenuManager::settingPanel).Required();
    t.Field("exitPanel", &MainMenuManager::exitPanel).Required();
    t.Heading("Audio");
    t.Field("musicSlider", &MainMenuManager::musicSlider).Required();
    t.Field("soundSlider", &MainMenuManager::soundSlider).Required();
    // The audio sources are not marked required, which is why the volume setters test each one
    // before using it, while panels and sliders are used unchecked.
    t.Field("musicSource", &MainMenuManager::musicSource);
    t.Field("sfxSources", &MainMenuManager::sfxSources);
    t.Heading("Settings");
    t.Field("gameplaySceneName", &MainMenuManager::gameplaySceneName).SceneName();
    t.Field("privacyURL", &MainMenuManager::privacyURL);
    t.Field("storeURL", &MainMenuManager::storeURL);

    t.Method("OnClickPlay", &MainMenuManager::OnClickPlay);
    t.Method("OnSelectMode", &MainMenuManager::OnSelectMode);
    t.Method("OnSelectTime", &MainMenuManager::OnSelectTime);
    t.Method("OnSelectWeather", &MainMenuManager::OnSelectWeather);
    t.Method("OnBackFromModeSelection", &MainMenuManager::OnBackFromModeSelection);
    t.Method("OnBackFromTimeSelection", &MainMenuManager::OnBackFromTimeSelection);
    t.Method("OnBackFromWeatherSelection", &MainMenuManager::OnBackFromWeatherSelection);
    t.Method("OnClickSettings", &MainMenuManager::OnClickSettings);
    t.Method("CloseSettings", &MainMenuManager::CloseSettings);
    t.Method("OnClickExit", &MainMenuManager::OnClickExit);
    t.Method("OnClickExitNo", &MainMenuManager::OnClickExitNo);
    t.Method("OnClickExitYes", &MainMenuManager::OnClickExitYes);
    t.Method("OnClickPrivacy", &MainMenuManager::OnClickPrivacy);
    t.Method("Rateus", &MainMenuManager::Rateus);
    t.Method("SetMusicVolume", &MainMenuManager::SetMusicVolume);
    t.Method("SetSoundVolume", &MainMenuManager::SetSoundVolume);
    t.Routine("LoadGameAfterDelay", &MainMenuManager::LoadGameAfterDelay);
}

void MainMenuManager::Start() {
    // With nothing stored yet, both volumes start at 1.0, and the setter calls below then write
    // that value to the store.
    const float music = PreferenceStore::GetFloat(kMusicKey, 1.0f);
    const float sound = PreferenceStore::GetFloat(kSoundKey, 1.0f);
    musicSlider->SetValue(music);
    soundSlider->SetValue(sound);
    // The setters are called directly because the listeners are added further down, so they do not
    // hear the SetValue calls above. A stored 0.4 thus puts the slider at 0.4, sets the music
    // source to 0.4 and writes 0.4 back unchanged.
    SetMusicVolume(music);
    SetSoundVolume(sound);
    // Weak, so that a slider outliving the menu does not keep it alive or call into a freed one.
    std::weak_ptr<Object> self = weak_from_this();
    // The lock holds the menu alive for the length of the call. The cast back is valid because the
    // weak pointer was taken from this very MainMenuManager.
    musicSlider->onValueChanged.AddListener([self](float v) {
        if (auto menu = self.lock()) static_cast<MainMenuManager*>(menu.get())->SetMusicVolume(v);
    });
    soundSlider->onValueChanged.AddListener([self](float v) {
        if (auto menu = self.lock()) static_cast<MainMenuManager*>(menu.get())->SetSoundVolume(v);
    });
}

void MainMenuManager::OnClickPlay() {
    mainMenuPanel->SetActive(false);
    modeSelectionPanel->SetActive(true);
}

// The choice itself is not passed in or kept here; the handler just moves the flow one panel
// forward.
void MainMenuManager::OnSelectMode() {
    modeSelectionPanel->SetActive(false);
    timeSelectionPanel->SetActive(true);
}

void MainMenuManager::OnSelectTime() {
    timeSelectionPanel->SetActive(false);
    weatherSelectionPanel->SetActive(true);
}

void MainMenuManager::OnSelectWeather() {
    weatherSelectionPanel->SetActive(false);
    loadingPanel->SetActive(true);
    // Stopping the earlier wait first means a second selection restarts the countdown instead of
    // leaving two routines that would each load the scene.
    StopRoutine(loadRoutine);
    loadRoutine = StartRoutine(LoadGameAfterDelay());
}

// Sets all four panels of the flow rather than just the two that change, so the result is the same
// whichever of them was showing.
void MainMenuManager::OnBackFromModeSelection() {
    modeSelectionPanel->SetActive(false);
    timeSelectionPanel->SetActive(false);
    weatherSelectionPanel->SetActive(false);
    mainMenuPanel->SetActive(true);
}

// Goes back one step, to mode selection, and not to the main menu.
void MainMenuManager::OnBackFromTimeSelection() {
    modeSelectionPanel->SetActive(true);
    timeSelectionPanel->SetActive(false);
    weatherSelectionPanel->SetActive(false);
    mainMenuPanel->SetActive(false);
}

void MainMenuManager::OnBackFromWeatherSelection() {
    modeSelectionPanel->SetActive(false);
    timeSelectionPanel->SetActive(true);
    weatherSelectionPanel->SetActive(false);
    mainMenuPanel->SetActive(false);
}

// The panel underneath stays active, so closing the settings needs no memory of where the player
// was.
void MainMenuManager::OnClickSettings() { settingPanel->SetActive(true); }
void MainMenuManager::CloseSettings() { settingPanel->SetActive(false); }
// Asks first: the application quits from OnClickExitYes, and OnClickExitNo just hides the
// question.
void MainMenuManager::OnClickExit() { exitPanel->SetActive(true); }
void MainMenuManager::OnClickExitNo() { exitPanel->SetActive(false); }
void MainMenuManager::OnClickExitYes() { Application::Quit(); }
void MainMenuManager::OnClickPrivacy() { Application::OpenURL(privacyURL); }
void MainMenuManager::Rateus() { Application::OpenURL(storeURL); }

// Reached from Start and from the slider. The value is stored even when there is no music source,
// so the setting survives without one.
void MainMenuManager::SetMusicVolume(float value) {
    if (musicSource) musicSource->volume = value;
    PreferenceStore::SetFloat(kMusicKey, value);
}

void MainMenuManager::SetSoundVolume(float value) {
    // One value goes to every source in the list; empty entries are skipped, and an empty list
    // still stores the volume.
    for (const auto& source : sfxSources)
        if (source) source->volume = value;
    PreferenceStore::SetFloat(kSoundKey, value);
}

Routine MainMenuManager::LoadGameAfterDelay() {
    // The loading panel is already up when this wait begins, so it stays visible for 6 seconds
    // before the load is even requested.
    co_await WaitSeconds{6};
    Engine::Current().LoadScene(gameplaySceneName);
}
