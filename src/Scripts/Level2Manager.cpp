/*
 * Leads the player from the car through the shop to the pump and back, one step per call from
 * outside. A step typically retires the object that led to it and activates the one that leads to
 * the next, so the chain is held in the active flags of scene objects. The chat and the fuelling
 * each come as a pair: the first call clears the view for a scene, the second restores it.
 * Fuelling alone ends on a timer set here; the other steps wait for their callers.
 */
#include "Scripts/Level2Manager.h"

#include "Scripts/LevelSteps.h"
#include "platform/packages/CarController.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

ENGINE_REGISTER(Level2Manager) {
    t.Field("objectiveText", &Level2Manager::objectiveText).Required();
    t.Field("footObjectiveText", &Level2Manager::footObjectiveText).Required();
    t.Field("supermarketEnterTrigger", &Level2Manager::supermarketEnterTrigger).Required();
    t.Field("buyFoodShelfTrigger", &Level2Manager::buyFoodShelfTrigger).Required();
    t.Field("demiFoodinHand", &Level2Manager::demiFoodinHand).Required();
    t.Field("dialogueManager", &Level2Manager::dialogueManager).Required();
    t.Field("shopKeeper", &Level2Manager::shopKeeper).Required();
    t.Field("shopKeeperInteract", &Level2Manager::shopKeeperInteract).Required();
    t.Field("fillFuelInteraction", &Level2Manager::fillFuelInteraction).Required();
    t.Field("fillFuelCs", &Level2Manager::fillFuelCs).Required();
    t.Field("demiCar", &Level2Manager::demiCar).Required();
    t.Field("playerMainCar", &Level2Manager::playerMainCar).Required();
    t.Field("footCanvas", &Level2Manager::footCanvas).Required();
    t.Field("exitCarBtn", &Level2Manager::exitCarBtn).Required();
    t.Field("cameraQuadPixelated", &Level2Manager::cameraQuadPixelated).Required();
    t.Private("audioSource", &Level2Manager::audioSource);
    // Indexes 0 to 5 are played in story order: 0 in Start, 5 in FuelFilled. A clip inserted in
    // the middle shifts each one after it.
    t.Field("audioClips", &Level2Manager::audioClips).Required(6);
    t.Method("PlayerExitedCar", &Level2Manager::PlayerExitedCar);
    t.Method("EnteredSupermarket", &Level2Manager::EnteredSupermarket);
    t.Method("ItemPurchased", &Level2Manager::ItemPurchased);
    t.Method("StartChatWithShopOwner", &Level2Manager::StartChatWithShopOwner);
    t.Method("ShopkeeperDialogueFinished", &Level2Manager::ShopkeeperDialogueFinished);
    t.Method("StartFillingFuel", &Level2Manager::StartFillingFuel);
    // StartFillingFuel schedules this step by its name, so the string here and the one given to
    // Invoke have to change together.
    t.Method("FuelFilled", &Level2Manager::FuelFilled);
    t.Method("DriveStarted", &Level2Manager::DriveStarted);
}

void Level2Manager::Objective(const std::string& text) { LevelSteps::SetObjective(objectiveText, footObjectiveText, text); }

void Level2Manager::Clip(int index) { LevelSteps::PlayClip(audioSource, audioClips, index); }

void Level2Manager::Start() {
    audioSource = GetComponent<AudioSource>();
    exitCarBtn->SetActive(true);
    // Level 1 left the car parked and dead at the pump.
    playerMainCar->GetComponent<CarController>()->SetEnabled(true);
    // Physics takes hold of the car again. Start reverses the three settings the end of level 1
    // made: controller, kinematic flag and engine.
    playerMainCar->GetComponent<Rigidbody>()->isKinematic = false;
    playerMainCar->GetComponent<CarController>()->engineRunning = true;
    footCanvas->SetActive(false);
    Objective("Objective: I should step out of the car.");
    Clip(0);
}

// Shows demiCar, which FuelFilled later arms for the way back, so this step has to come before
// that one.
void Level2Manager::PlayerExitedCar() {
    Objective("Objective: Come on… let’s go inside the supermarket.");
    demiCar->SetActive(true);
    Clip(1);
    supermarketEnterTrigger->SetActive(true);
    exitCarBtn->SetActive(false);
}

void Level2Manager::EnteredSupermarket() {
    Objective("Objective: I should grab something to eat.");
    Clip(2);
    supermarketEnterTrigger->SetActive(false);
    buyFoodShelfTrigger->SetActive(true);
}

void Level2Manager::ItemPurchased() {
    Objective("Objective: I guess… I should talk to the shopkeeper.");
    Clip(3);
    buyFoodShelfTrigger->SetActive(false);
    demiFoodinHand->SetActive(true);
    // The shopkeeper can be addressed only from here on, after the food has been taken.
    shopKeeperInteract->SetActive(true);
}

// Clears the view for the dialogue. The food and the interaction are not brought back afterwards,
// so the talk is not offered again; the camera quad, the shopkeeper and the foot canvas do return.
void Level2Manager::StartChatWithShopOwner() {
    demiFoodinHand->SetActive(false);
    shopKeeperInteract->SetActive(false);
    dialogueManager->SetActive(true);
    cameraQuadPixelated->SetActive(false);
    shopKeeper->SetActive(false);
    footCanvas->SetActive(false);
}

// Undoes the temporary part of StartChatWithShopOwner and opens the next step by activating the
// fuel interaction.
void Level2Manager::ShopkeeperDialogueFinished() {
    cameraQuadPixelated->SetActive(true);
    Objective("Objective: Better fill the tank… before I get back on that road.");
    Clip(4);
    dialogueManager->SetActive(false);
    shopKeeper->SetActive(true);
    fillFuelInteraction->SetActive(true);
    footCanvas->SetActive(true);
}

void Level2Manager::StartFillingFuel() {
    fillFuelCs->SetActive(true);
    cameraQuadPixelated->SetActive(false);
    footCanvas->SetActive(false);
    // The fuelling scene lasts five seconds, then FuelFilled takes it down; a longer scene needs a
    // larger number here.
    Invoke("FuelFilled", 5.0f);
}

void Level2Manager::FuelFilled() {
    fillFuelCs->SetActive(false);
    footCanvas->SetActive(true);
    cameraQuadPixelated->SetActive(true);
    // The car has been visible since the player got out, but is made ready for use only now that
    // the tank is full.
    LevelSteps::Arm(*demiCar);
    fillFuelInteraction->SetActive(false);
    Objective("Objective: Time to get back in the car… and drive.");
    Clip(5);
}

void Level2Manager::DriveStarted() { CompleteLevel(); }

void Level2Manager::CompleteLevel() { LevelSteps::CompleteLevel(); }
