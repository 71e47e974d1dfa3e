/*
 * Carries the night drive from a running car to a lift with a stranger. Outside events start most
 * of the steps, while two timers bridge the gaps: one between the engine stopping and the call to
 * get out, one across the short scene on the way to the hotel. References to scene objects are the
 * shared state, and activating an object is what makes the next step possible. Only the step after
 * that short scene completes the level.
 */
#include "Scripts/Level3Manager.h"

#include "Scripts/GameManager.h"
#include "Scripts/LevelSteps.h"
#include "platform/packages/AICarController.h"
#include "platform/packages/CarController.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

ENGINE_REGISTER(Level3Manager) {
    t.Field("objectiveText", &Level3Manager::objectiveText).Required();
    t.Field("footObjectiveText", &Level3Manager::footObjectiveText).Required();
    t.Field("brokenCar", &Level3Manager::brokenCar).Required();
    t.Field("strangerCar", &Level3Manager::strangerCar).Required();
    t.Field("strangerCarInteractTrigger", &Level3Manager::strangerCarInteractTrigger).Required();
    t.Field("triggerCarStopper", &Level3Manager::triggerCarStopper).Required();
    t.Field("carDrivingNow", &Level3Manager::carDrivingNow).Required();
    t.Field("exitTheVehicle", &Level3Manager::exitTheVehicle).Required();
    t.Field("AiLiftScenario", &Level3Manager::AiLiftScenario).Required();
    t.Field("CutsceneDialogueLift", &Level3Manager::CutsceneDialogueLift).Required();
    t.Field("SmallCsToHotel", &Level3Manager::SmallCsToHotel).Required();
    t.Field("footCanvas", &Level3Manager::footCanvas).Required();
    t.Field("cameraQuadPixelated", &Level3Manager::cameraQuadPixelated).Required();
    t.Private("audioSource", &Level3Manager::audioSource);
    // Clips 0 to 3 belong to the drive, the engine stop, the call to get out and the wait at the
    // roadside. Later steps play none, so four are enough.
    t.Field("audioClips", &Level3Manager::audioClips).Required(4);
    t.Method("StartNightDrive", &Level3Manager::StartNightDrive);
    t.Method("TriggerOnCarEngineStop", &Level3Manager::TriggerOnCarEngineStop);
    // Registered under the name that TriggerOnCarEngineStop gives to Invoke;
    // PlayerEnteredStrangerCar depends on its name in the same way.
    t.Method("StartExitFromCar", &Level3Manager::StartExitFromCar);
    t.Method("OnExitFromCar", &Level3Manager::OnExitFromCar);
    t.Method("StoppedCarScenario", &Level3Manager::StoppedCarScenario);
    t.Method("OnInteractStrangerCar", &Level3Manager::OnInteractStrangerCar);
    t.Method("OndialogueFinish", &Level3Manager::OndialogueFinish);
    t.Method("PlayerEnteredStrangerCar", &Level3Manager::PlayerEnteredStrangerCar);
    t.Method("CarBreakdown", &Level3Manager::CarBreakdown);
    t.Method("PlayerExitedCar", &Level3Manager::PlayerExitedCar);
    t.Method("StrangerArrived", &Level3Manager::StrangerArrived);
}

void Level3Manager::Objective(const std::string& text) { LevelSteps::SetObjective(objectiveText, footObjectiveText, text); }

void Level3Manager::Clip(int index) { LevelSteps::PlayClip(audioSource, audioClips, index); }

void Level3Manager::Start() {
    audioSource = GetComponent<AudioSource>();
    footCanvas->SetActive(false);
    // The first step is called directly, after the audio source has been fetched, because it plays
    // a clip.
    StartNightDrive();
    brokenCar->SetActive(false);
}

void Level3Manager::StartNightDrive() {
    Objective("Objective: It’s too quiet tonight… even the road feels like it’s watching me.");
    Clip(0);
}

void Level3Manager::TriggerOnCarEngineStop() {
    // The stopper goes with its first touch, so the car dies once.
    triggerCarStopper->SetActive(false);
    carDrivingNow->GetComponent<CarController>()->engineRunning = false;
    // With the engine off alone the car could still roll on; a kinematic body is not carried
    // further by its momentum.
    carDrivingNow->GetComponent<Rigidbody>()->isKinematic = true;
    Objective("Objective: No… no, no… the car just stopped! This can’t be happening right now.");
    Clip(1);
    // Five seconds leave room for the shock line and clip 1 before the way out of the car is
    // offered.
    Invoke("StartExitFromCar", 5.0f);
}

void Level3Manager::StartExitFromCar() {
    exitTheVehicle->SetActive(true);
    Objective("Objective: I should exit from the vehicle… maybe I can find a lift.");
    Clip(2);
}

// Swaps the drive for the wait on foot: brokenCar, hidden since Start, appears, and the lift
// scenario begins last, after the player has been moved out.
void Level3Manager::OnExitFromCar() {
    brokenCar->SetActive(true);
    Objective("Objective: Stand here , wait and see if someone stop.");
    Clip(3);
    // The manager puts the player on foot at the roadside exit point.
    if (GameManager::instance) GameManager::instance->ExitCar();
    AiLiftScenario->SetActive(true);
}

void Level3Manager::StoppedCarScenario() {
    // Parked for good: neither controller drives it and physics leaves it where it stands.
    strangerCar->GetComponent<CarController>()->SetEnabled(false);
    strangerCar->GetComponent<AICarController>()->SetEnabled(false);
    // One lookup serves both settings below.
    auto body = strangerCar->GetComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    // Offered only once the car is fixed in place, so the player never has to address a moving
    // one.
    strangerCarInteractTrigger->SetActive(true);
}

void Level3Manager::OnInteractStrangerCar() {
    CutsceneDialogueLift->SetActive(true);
    cameraQuadPixelated->SetActive(false);
    footCanvas->SetActive(false);
}

// Goes straight from the dialogue into the next scene. The camera quad comes back at once, while
// the foot canvas stays hidden until PlayerEnteredStrangerCar.
void Level3Manager::OndialogueFinish() {
    SmallCsToHotel->SetActive(true);
    CutsceneDialogueLift->SetActive(false);
    footCanvas->SetActive(false);
    cameraQuadPixelated->SetActive(true);
    // The ride is cut off after 17 seconds, whatever the scene is showing, so this number must
    // follow its length.
    Invoke("PlayerEnteredStrangerCar", 17.0f);
}

void Level3Manager::PlayerEnteredStrangerCar() {
    SmallCsToHotel->SetActive(false);
    footCanvas->SetActive(true);
    CompleteLevel();
}

void Level3Manager::CarBreakdown() {
    Objective("Objective: The car broke down!");
    brokenCar->SetActive(false);
}

// Changes the text only; getting out of the car in the main chain is handled by OnExitFromCar.
void Level3Manager::PlayerExitedCar() { Objective("Objective: Maybe someone will help..."); }

void Level3Manager::StrangerArrived() {
    strangerCar->SetActive(true);
    Objective("Objective: A stranger stopped. He asks for help.");
}

void Level3Manager::CompleteLevel() { LevelSteps::CompleteLevel(); }
