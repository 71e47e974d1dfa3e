/*
 * Declares the manager that ties level data, start positions and the two sets of player and car
 * objects to one current level index. The scene supplies the references, and the buttons and
 * events call the public methods. StartLevel sets the index before the placement and mode
 * switching that depend on it.
 */
#pragma once


#include "Scripts/LevelController.h"
#include "Scripts/LevelData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

// The gameplay scene's spine: starts the stored level, places the player and the car, switches
// between driving and walking, completes and advances levels, and serves the pause, resume,
// home and restart buttons.
class GameManager : public engine::Behaviour {
    ENGINE_OBJECT(GameManager, engine::Behaviour)
public:
    // Indexed by level, in step with the controller's levelObjects and the position lists; the
    // number of levels is taken from levelObjects, so this list must not be shorter.
    engine::List<engine::Ref<LevelData>> levels;

private:
    // Counts from 0. It can equal the number of levels once the last one has been advanced past.
    int currentLevelIndex = 0;

public:
    engine::Ref<LevelController> levelController;

    engine::Ref<engine::GameObject> playerFps;
    engine::Ref<engine::GameObject> playerCamera;
    engine::Ref<engine::GameObject> playerUiCanvas;
    engine::Ref<engine::GameObject> playerWeapons;
    engine::Ref<engine::GameObject> carVehicle;
    engine::Ref<engine::GameObject> carVehicleCamera;
    engine::Ref<engine::GameObject> carVehicleCanvas;
    engine::Ref<engine::GameObject> footCanvasMain;

    engine::List<engine::Ref<engine::Transform>> carPositionsLevelWise;
    engine::List<engine::Ref<engine::Transform>> playerPositionsLevelWise;
    // One shared spot for all levels that use it, unlike the lists above.
    engine::Ref<engine::Transform> playerExitPositionFromCar;

    engine::Ref<engine::GameObject> completePanelFoot;
    engine::Ref<engine::GameObject> completePanelCar;
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::GameObject> pausePanelCar;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> loadingPanelCar;
    engine::Ref<engine::GameObject> levelLoadfade;

private:
    // Holds the index of the level to resume, not the number of levels completed.
    static constexpr const char* LEVEL_KEY = "SavedLevel";

public:
    // Set in Awake, so code that runs before then does not find this scene's manager here.
    static engine::Ref<GameManager> instance;

    void Awake() override;
    void Start() override;

    void StartLevel(int index);
    void EnterCar();
    void ExitCar();
    void CompleteLevel();
    void NextLevel();
    void ResetProgress();

    void OnClickPauseBtn();
    void OnClickResumeBtn();
    void OnClickHomeBtn();
    void OnClickRestartBtn();
    void LoadMenuScene();

private:
    void ReloadScene();
    void SetupLevelStartPositions(int index);
    engine::Routine DelayedEnterCar();
};
