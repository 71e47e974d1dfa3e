/*
 * Declares the first level's manager: object references, the steps that outside callers fire and
 * two helpers those steps share. It has no progress field; how far the level has come shows only
 * in which objects are active, in the time scale and in the state of the car.
 */
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

// Level 1, the drive home: the car, the brother's text message, low fuel, the petrol station.
class Level1Manager : public engine::Behaviour {
    ENGINE_OBJECT(Level1Manager, engine::Behaviour)
public:
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Text> footObjectiveText;

private:
    // Start fills this from the manager's own object.
    engine::Ref<engine::AudioSource> audioSource;

public:
    engine::List<engine::Ref<engine::AudioClip>> audioClips;
    engine::Ref<engine::GameObject> popupNotification;
    engine::Ref<engine::GameObject> messagePanel;
    engine::Ref<engine::GameObject> messagePanelpoup;
    engine::Ref<engine::GameObject> lowFuelPopup;
    engine::Ref<engine::GameObject> playerMainCar;

    void CarPicked();
    void GotNotification();
    void TurnOnMessagePanel();
    void TurnOffMessagePanel();
    void LowFuelTriggered();
    void TriggerNearPatrolStation();
    void PetrolStationReached();

private:
    void Start() override;
    // Started by name from LowFuelTriggered, and hides the pop-up again by itself.
    engine::Routine LowFuelPopupShow();
    void Objective(const std::string& text);
    void Clip(int index);
};
