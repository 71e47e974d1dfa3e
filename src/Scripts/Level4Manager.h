#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// Level 4, the hotel: the reception, the room door, a look round the room, the door shut, bed.
class Level4Manager : public engine::Behaviour {
    ENGINE_OBJECT(Level4Manager, engine::Behaviour)
public:
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Text> footObjectiveText;
    engine::Ref<engine::GameObject> InteractMan;
    engine::Ref<engine::GameObject> InteractCollierMan;
    engine::Ref<engine::GameObject> dialogueManager;
    engine::Ref<engine::GameObject> roomDoorToOpen;
    engine::Ref<engine::GameObject> roomInsideTrigger;
    engine::Ref<engine::GameObject> SleepTrigger;
    engine::Ref<engine::GameObject> SleepCs;
    engine::Ref<engine::GameObject> footCanvas;

private:
    engine::Ref<engine::AudioSource> audioSource;

public:
    engine::List<engine::Ref<engine::AudioClip>> audioClips;

    void InteractWithManager();
    void AfterDialogueEnd();
    void OnOpenTheRoomDoor();
    void OntriggerInsideTrigger();
    void OnClosetheDoor();
    void OnInteractSleepTrigger();
    void PlayerSleep();

private:
    void Start() override;
    void CompleteLevel();
    // The door is frozen between the steps that need it: no easing, no use, no marker.
    void ArmDoor();
    void DisarmDoor();
    void Objective(const std::string& text);
    void Clip(int index);
};
