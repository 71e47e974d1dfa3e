#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// Level 3, the night drive: the car dies on the road and a stranger's car gives a lift to the
// hotel.
class Level3Manager : public engine::Behaviour {
    ENGINE_OBJECT(Level3Manager, engine::Behaviour)
public:
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Text> footObjectiveText;
    // Hidden by Start and shown once the player has left carDrivingNow.
    engine::Ref<engine::GameObject> brokenCar;
    // Must carry a CarController, an AICarController and a Rigidbody, since StoppedCarScenario
    // uses all three without a test.
    engine::Ref<engine::GameObject> strangerCar;
    engine::Ref<engine::GameObject> strangerCarInteractTrigger;
    engine::Ref<engine::GameObject> triggerCarStopper;
    engine::Ref<engine::GameObject> carDrivingNow;
    engine::Ref<engine::GameObject> exitTheVehicle;
    engine::Ref<engine::GameObject> AiLiftScenario;
    engine::Ref<engine::GameObject> CutsceneDialogueLift;
    engine::Ref<engine::GameObject> SmallCsToHotel;
    engine::Ref<engine::GameObject> footCanvas;
    engine::Ref<engine::GameObject> cameraQuadPixelated;

private:
    engine::Ref<engine::AudioSource> audioSource;

public:
    engine::List<engine::Ref<engine::AudioClip>> audioClips;

    // Public for outside callers, yet Start already calls it once.
    void StartNightDrive();
    void TriggerOnCarEngineStop();
    void StartExitFromCar();
    void OnExitFromCar();
    void StoppedCarScenario();
    void OnInteractStrangerCar();
    void OndialogueFinish();
    // Runs 17 seconds after the dialogue ends and completes the level.
    void PlayerEnteredStrangerCar();
    // Spare moments of the story that the scene may bind.
    void CarBreakdown();
    void PlayerExitedCar();
    void StrangerArrived();

private:
    void Start() override;
    void CompleteLevel();
    void Objective(const std::string& text);
    void Clip(int index);
};
