/*
 * Runs the gameplay scene from the stored level index. Start reads that index and hands it to
 * StartLevel, which sets up the level and places the player, ending in EnterCar or ExitCar to
 * switch the matching objects on and the others off. CompleteLevel freezes time and shows the
 * panels; NextLevel unfreezes it, stores the advanced index and starts that level. Home and
 * restart leave through a delayed scene load, after which a new manager reads the stored index
 * again.
 */
#include "Scripts/GameManager.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/LoadedScene.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/packages/CarController.h"
#include "platform/prefs/PreferenceStore.h"

using namespace engine;

Ref<GameManager> GameManager::instance;

namespace {
const LoadedScene kMenuScene("MainMenu");
}  // namespace

ENGINE_REGISTER(GameManager) {
    t.ClassField("instance", &GameManager::instance);
    t.Heading("Levels Data");
    t.Field("levels", &GameManager::levels).Required();
    t.Field("levelController", &GameManager::levelController).Required();
    t.Heading("GameMechanics");
    t.Field("playerFps", &GameManager::playerFps).Required();
    t.Field("playerCamera", &GameManager::playerCamera).Required();
    t.Field("playerUiCanvas", &GameManager::playerUiCanvas).Required();
    t.Field("playerWeapons", &GameManager::playerWeapons).Required();
    t.Field("carVehicle", &GameManager::carVehicle).Required();
    t.Field("carVehicleCamera", &GameManager::carVehicleCamera).Required();
    t.Field("carVehicleCanvas", &GameManager::carVehicleCanvas).Required();
    t.Field("footCanvasMain", &GameManager::footCanvasMain).Required();
    t.Heading("Level Start Positions");
    t.Field("carPositionsLevelWise", &GameManager::carPositionsLevelWise).Required();
    t.Field("playerPositionsLevelWise", &GameManager::playerPositionsLevelWise).Required();
    t.Field("playerExitPositionFromCar", &GameManager::playerExitPositionFromCar).Required();
    t.Heading("UI");
    t.Field("completePanelFoot", &GameManager::completePanelFoot).Required();
    t.Field("completePanelCar", &GameManager::completePanelCar).Required();
    t.Field("pausePanel", &GameManager::pausePanel).Required();
    t.Field("pausePanelCar", &GameManager::pausePanelCar).Required();
    t.Field("loadingPanel", &GameManager::loadingPanel).Required();
    t.Field("loadingPanelCar", &GameManager::loadingPanelCar).Required();
    t.Field("levelLoadfade", &GameManager::levelLoadfade).Required();

    t.Method("StartLevel", &GameManager::StartLevel);
    t.Method("EnterCar", &GameManager::EnterCar);
    t.Method("ExitCar", &GameManager::ExitCar);
    t.Method("CompleteLevel", &GameManager::CompleteLevel);
    t.Method("NextLevel", &GameManager::NextLevel);
    t.Method("ResetProgress", &GameManager::ResetProgress);
    t.Method("OnClickPauseBtn", &GameManager::OnClickPauseBtn);
    t.Method("OnClickResumeBtn", &GameManager::OnClickResumeBtn);
    t.Method("OnClickHomeBtn", &GameManager::OnClickHomeBtn);
    t.Method("OnClickRestartBtn", &GameManager::OnClickRestartBtn);
    // Invoke is given this name and ReloadScene as strings, so a rename must be made both here and
    // in the button handlers.
    t.Method("LoadMenuScene", &GameManager::LoadMenuScene);
    t.Method("ReloadScene", &GameManager::ReloadScene);
    t.Routine("DelayedEnterCar", &GameManager::DelayedEnterCar);
}

void GameManager::Awake() {
    // A reloaded scene's manager takes over from the old one.
    instance = Ref<GameManager>(this);
    // Hidden until a level really starts; StartLevel shows it again once the index has passed its
    // check.
    footCanvasMain->SetActive(false);
}

void GameManager::Start() {
    levelLoadfade->SetActive(false);
    currentLevelIndex = PreferenceStore::GetInt(LEVEL_KEY, 0);
    // Progress below the first level is damaged: the story starts again from its beginning,
    // and the stored value stays until a level is advanced.
    if (currentLevelIndex < 0) {
        Log::Error(std::string("Stored \"") + LEVEL_KEY + "\" is " + std::to_string(currentLevelIndex) +
                   ", which is no level; starting the first level");
        currentLevelIndex = 0;
    }
    StartLevel(currentLevelIndex);
}

// The index counts from 0 and must not be negative: just the upper end is checked here, and Start
// replaces a negative stored value with 0 before calling.
void GameManager::StartLevel(int index) {
    if (index >= static_cast<int>(levelController->levelObjects.size())) {
        Log::Info("Game Finished");
        return;
    }
    // Must be set before the positions are, because ExitCar reads it to decide whether to move the
    // player.
    currentLevelIndex = index;
    Log::Info("Starting Level: " + std::to_string(index));
    footCanvasMain->SetActive(true);
    levelController->SetupLevel(index);
    SetupLevelStartPositions(index);
}

// Uses the same index for the level data and both position lists, so each needs an entry for the
// level being started; the car list is read just for levels that start in the car.
void GameManager::SetupLevelStartPositions(int index) {
    const auto i = static_cast<size_t>(index);
    Transform* player = playerFps->transform();
    if (levels[i]->startInCar) {
        Transform* car = carVehicle->transform();
        car->SetPosition(carPositionsLevelWise[i]->position());
        car->SetRotation(carPositionsLevelWise[i]->rotation());
        // The player is placed even though driving follows, since EnterCar attaches the player to
        // the car and does not position it.
        player->SetPosition(playerPositionsLevelWise[i]->position());
        player->SetRotation(playerPositionsLevelWise[i]->rotation());
        // The level root's own start-up runs first; driving begins a frame later.
        StartRoutine(DelayedEnterCar());
    } else {
        player->SetPosition(playerPositionsLevelWise[i]->position());
        player->SetRotation(playerPositionsLevelWise[i]->rotation());
        // Also serves as the set-up for walking: it turns the car's objects off and the player's
        // on, whatever state the previous level left them in.
        ExitCar();
    }
}

Routine GameManager::DelayedEnterCar() {
    co_await NextFrame{};
    EnterCar();
}

// The counterpart of ExitCar: both switch the same set of objects, in opposite directions, so an
// object added to one belongs in the other too.
void GameManager::EnterCar() {
    PreferenceStore::Save();
    // Attached to the car, the hidden player travels with it, which lets ExitCar release the
    // player where the drive ended.
    playerFps->transform()->SetParent(carVehicle->transform(), true);
    playerFps->SetActive(false);
    playerCamera->SetActive(false);
    playerUiCanvas->SetActive(false);
    playerWeapons->SetActive(false);
    carVehicle->GetComponent<CarController>()->SetEnabled(true);
    carVehicle->SetActive(true);
    carVehicleCamera->SetActive(true);
    carVehicleCanvas->SetActive(true);
    footCanvasMain->SetActive(false);
}

void GameManager::ExitCar() {
    PreferenceStore::Save();
    // Detached before the car is deactivated below, so the player does not hang under an inactive
    // object.
    playerFps->transform()->SetParent(nullptr, true);
    // Only the second and third levels have the player step out beside the car.
    if (currentLevelIndex == 1 || currentLevelIndex == 2)
        playerFps->transform()->SetPosition(playerExitPositionFromCar->position());
    playerFps->SetActive(true);
    playerCamera->SetActive(true);
    playerUiCanvas->SetActive(true);
    playerWeapons->SetActive(true);
    carVehicle->GetComponent<CarController>()->SetEnabled(false);
    carVehicle->SetActive(false);
    carVehicleCamera->SetActive(false);
    carVehicleCanvas->SetActive(false);
    footCanvasMain->SetActive(true);
}

// Shows the walking and driving panels together, so it need not know which mode the player is in.
// Progress is not stored here but in NextLevel, so a restart from this point plays the same level
// again.
void GameManager::CompleteLevel() {
    completePanelFoot->SetActive(true);
    completePanelCar->SetActive(true);
    Time::SetTimeScale(0);
}

void GameManager::NextLevel() {
    Time::SetTimeScale(1);
    completePanelFoot->SetActive(false);
    completePanelCar->SetActive(false);
    currentLevelIndex += 1;
    // Stored before the next level starts, so leaving during that level resumes there. With 5
    // levels, finishing index 2 stores 3 and starts it; finishing index 4 stores 5, which fails
    // the test below, and a later Start with 5 stops at the check in StartLevel.
    PreferenceStore::SetInt(LEVEL_KEY, currentLevelIndex);
    PreferenceStore::Save();
    if (currentLevelIndex < static_cast<int>(levelController->levelObjects.size())) {
        StartLevel(currentLevelIndex);
    } else {
        Log::Info("Game Finished");
    }
}

void GameManager::ResetProgress() {
    // Empties the whole preference store, not just the level key, so other settings kept there
    // return to their defaults as well.
    PreferenceStore::DeleteAll();
    currentLevelIndex = 0;
    StartLevel(0);
}

// A time scale of 0 holds the game until one of the other handlers sets it back to 1.
void GameManager::OnClickPauseBtn() {
    Time::SetTimeScale(0);
    pausePanel->SetActive(true);
    pausePanelCar->SetActive(true);
}

void GameManager::OnClickResumeBtn() {
    Time::SetTimeScale(1);
    pausePanel->SetActive(false);
    pausePanelCar->SetActive(false);
}

void GameManager::OnClickHomeBtn() {
    // The button can be pressed while the game is paused, so the time scale is restored first and
    // the next scene does not inherit a frozen clock.
    Time::SetTimeScale(1);
    loadingPanel->SetActive(true);
    loadingPanelCar->SetActive(true);
    Invoke("LoadMenuScene", 6);
}

void GameManager::OnClickRestartBtn() {
    Time::SetTimeScale(1);
    loadingPanel->SetActive(true);
    loadingPanelCar->SetActive(true);
    // The loading panels cover the 6 seconds before the reload; the level index needs no passing
    // on, as the reloaded scene reads it from the store.
    Invoke("ReloadScene", 6);
}

void GameManager::LoadMenuScene() { Engine::Current().LoadScene(kMenuScene); }

// Takes the build index of whichever scene is active, so no scene name is fixed here.
void GameManager::ReloadScene() { Engine::Current().LoadScene(Engine::Current().ActiveScene().buildIndex()); }
