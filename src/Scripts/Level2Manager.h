/*
 * Declares the second level's manager, whose public steps switch a set of scene objects on and
 * off. The references fall into triggers that open a step, props and people, scenes shown for a
 * while, and the canvas and camera quad that make way for them. No field stores the current step,
 * so a new step must itself retire the trigger that led to it.
 */
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// Level 2, the petrol station: out of the car, food from the shelf, the shopkeeper, the pump,
// back to the car.
class Level2Manager : public engine::Behaviour {
    ENGINE_OBJECT(Level2Manager, engine::Behaviour)
public:
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Text> footObjectiveText;
    engine::Ref<engine::GameObject> supermarketEnterTrigger;
    engine::Ref<engine::GameObject> buyFoodShelfTrigger;
    engine::Ref<engine::GameObject> demiFoodinHand;
    engine::Ref<engine::GameObject> dialogueManager;
    engine::Ref<engine::GameObject> shopKeeper;
    engine::Ref<engine::GameObject> shopKeeperInteract;
    engine::Ref<engine::GameObject> fillFuelInteraction;
    engine::Ref<engine::GameObject> fillFuelCs;
    // Not the car the player arrives in: that is playerMainCar, which Start sets running. This one
    // appears when the player gets out and is armed after fuelling.
    engine::Ref<engine::GameObject> demiCar;
    engine::Ref<engine::GameObject> playerMainCar;
    engine::Ref<engine::GameObject> footCanvas;
    engine::Ref<engine::GameObject> exitCarBtn;
    engine::Ref<engine::GameObject> cameraQuadPixelated;

private:
    engine::Ref<engine::AudioSource> audioSource;

public:
    engine::List<engine::Ref<engine::AudioClip>> audioClips;

    void PlayerExitedCar();
    void EnteredSupermarket();
    void ItemPurchased();
    void StartChatWithShopOwner();
    void ShopkeeperDialogueFinished();
    void StartFillingFuel();
    // Called by timer from StartFillingFuel rather than by an event of the scene.
    void FuelFilled();
    void DriveStarted();

private:
    void Start() override;
    // Reached through DriveStarted, the final step.
    void CompleteLevel();
    void Objective(const std::string& text);
    void Clip(int index);
};
