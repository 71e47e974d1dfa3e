#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// Level 5, four in the morning: the door found open, a look outside, coffee, and the dizzy
// spell that ends the story.
class Level5Manager : public engine::Behaviour {
    ENGINE_OBJECT(Level5Manager, engine::Behaviour)
public:
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Text> footObjectiveText;
    engine::Ref<engine::GameObject> cutSceneStartLevel;
    engine::Ref<engine::GameObject> outsideCheckTrigger;
    engine::Ref<engine::GameObject> vendingMachine;
    engine::Ref<engine::GameObject> dizzyCutscene;
    engine::Ref<engine::GameObject> footCanvas;
    engine::Ref<engine::GameObject> cameraQuadPixelated;

private:
    engine::Ref<engine::AudioSource> audioSource;

public:
    engine::List<engine::Ref<engine::AudioClip>> audioClips;

    // The cliffhanger ending kept for a later version of the story; nothing moves it past step 0.
    engine::Ref<engine::GameObject> watcherSilhouette;
    engine::Ref<engine::GameObject> blackoutPanel;

private:
    int currentStep = 0;

public:
    void StartLevel();
    void onCheckTrigger();
    void OnVendingMachineInteract();
    void PlayerSleep();

    void WatcherSeen();
    void CheckedOutside();
    void CoffeeDrunk();

private:
    void Start() override;
    void CompleteLevel();
    void StartBlackout();
    void Collapse();
    void EndGame();
    void Objective(const std::string& text);
    void Clip(int index);
};
