#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Slider.h"

// The main menu: the play flow through mode, time and weather to the gameplay scene, the
// settings with the two stored volumes, the exit confirmation and the two links.
class MainMenuManager : public engine::Behaviour {
    ENGINE_OBJECT(MainMenuManager, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> mainMenuPanel;
    engine::Ref<engine::GameObject> modeSelectionPanel;
    engine::Ref<engine::GameObject> timeSelectionPanel;
    engine::Ref<engine::GameObject> weatherSelectionPanel;
    engine::Ref<engine::GameObject> settingPanel;
    engine::Ref<engine::GameObject> exitPanel;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<engine::AudioSource> musicSource;
    engine::List<engine::Ref<engine::AudioSource>> sfxSources;
    std::string gameplaySceneName = "GameplayScene";
    std::string privacyURL = "https://example.com/privacy";
    // The app's page in the store, for Rateus.
    std::string storeURL = "market://details?id=com.example.duskroad";

    void Start() override;

    void OnClickPlay();
    void OnSelectMode();
    void OnSelectTime();
    void OnSelectWeather();
    void OnBackFromModeSelection();
    void OnBackFromTimeSelection();
    void OnBackFromWeatherSelection();
    void OnClickSettings();
    void CloseSettings();
    void OnClickExit();
    void OnClickExitNo();
    void OnClickExitYes();
    void OnClickPrivacy();
    void Rateus();

    void SetMusicVolume(float value);
    void SetSoundVolume(float value);

private:
    engine::Routine LoadGameAfterDelay();

    engine::RoutineHandle loadRoutine;
};
