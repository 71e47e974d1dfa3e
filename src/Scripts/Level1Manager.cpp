/*
 * Runs the first level as separate steps, from picking the car to reaching the petrol station,
 * called from outside through their registered names. No step checks that an earlier one has run,
 * so the order rests with the callers. Text goes through Objective to two labels and sound through
 * Clip to one audio source, both by way of LevelSteps. The last step parks the car and completes
 * the level.
 */
#include "Scripts/Level1Manager.h"

#include "Scripts/LevelSteps.h"
#include "platform/core/Time.h"
#include "platform/packages/CarController.h"
#include "platform/packages/TweenAnimation.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

ENGINE_REGISTER(Level1Manager) {
    t.Field("objectiveText", &Level1Manager::objectiveText).Required();
    t.Field("footObjectiveText", &Level1Manager::footObjectiveText).Required();
    t.Private("audioSource", &Level1Manager::audioSource);
    // The steps pick clips by position, 0 to 7, so the list needs eight entries and reordering it
    // changes what is heard when. CarPicked uses the highest, 7.
    t.Field("audioClips", &Level1Manager::audioClips).Required(8);
    t.Field("popupNotification", &Level1Manager::popupNotification).Required();
    t.Field("messagePanel", &Level1Manager::messagePanel).Required();
    t.Field("messagePanelpoup", &Level1Manager::messagePanelpoup).Required();
    t.Field("lowFuelPopup", &Level1Manager::lowFuelPopup).Required();
    t.Field("playerMainCar", &Level1Manager::playerMainCar).Required();
    t.Method("CarPicked", &Level1Manager::CarPicked);
    t.Method("GotNotification", &Level1Manager::GotNotification);
    t.Method("TurnOnMessagePanel", &Level1Manager::TurnOnMessagePanel);
    t.Method("TurnOffMessagePanel", &Level1Manager::TurnOffMessagePanel);
    t.Method("LowFuelTriggered", &Level1Manager::LowFuelTriggered);
    t.Method("TriggerNearPatrolStation", &Level1Manager::TriggerNearPatrolStation);
    t.Method("PetrolStationReached", &Level1Manager::PetrolStationReached);
    // The name must match the string LowFuelTriggered passes to StartRoutine.
    t.Routine("LowFuelPopupShow", &Level1Manager::LowFuelPopupShow);
}

void Level1Manager::Objective(const std::string& text) { LevelSteps::SetObjective(objectiveText, footObjectiveText, text); }

void Level1Manager::Clip(int index) { LevelSteps::PlayClip(audioSource, audioClips, index); }

void Level1Manager::Start() {
    // Comes before the first Clip, which passes this reference on.
    audioSource = GetComponent<AudioSource>();
    Objective("Objective: I think i should Start Driving ! I have to reach home early.");
    Clip(2);
}

void Level1Manager::CarPicked() {
    Objective("Objective: Nice, i got the car.Drive straight on route to reach home early.");
    Clip(7);
}

void Level1Manager::GotNotification() {
    // The pop-up is already up in the scene; restarting its tween brings it into view.
    popupNotification->GetComponent<TweenAnimation>()->Restart();
    Clip(0);
    Objective("Objective: Oh! I just got a text message from my brother. Let me check it.");
    Clip(3);
}

// Pairs with TurnOffMessagePanel, the one place in this class that sets the time scale back to 1.
void Level1Manager::TurnOnMessagePanel() {
    // The message is read with the world standing still; its pop-up tweens on real time.
    Time::SetTimeScale(0);
    popupNotification->SetActive(false);
    messagePanel->SetActive(true);
    messagePanelpoup->GetComponent<TweenAnimation>()->Restart();
}

void Level1Manager::TurnOffMessagePanel() {
    Time::SetTimeScale(1);
    Clip(6);
    messagePanel->SetActive(false);
    Objective("Objective: I’ll reply later… once I find somewhere safe to stop.Not here… not on this empty road.");
}

void Level1Manager::LowFuelTriggered() {
    // An unread message goes away with the warning.
    popupNotification->SetActive(false);
    Objective("Objective: Low Fuel! Find a petrol station.");
    Clip(1);
    StartRoutine("LowFuelPopupShow");
}

// A routine, so LowFuelTriggered returns while the warning stays up for four seconds. Clip 1 plays
// as the warning starts, clip 4 once it is hidden.
Routine Level1Manager::LowFuelPopupShow() {
    lowFuelPopup->SetActive(true);
    co_await WaitSeconds{4.0f};
    lowFuelPopup->SetActive(false);
    Clip(4);
}

void Level1Manager::TriggerNearPatrolStation() {
    Clip(5);
    Objective("Objective: Oh… there it is. A petrol station.Out here? In this deserted place?I’ll park the car…");
}

void Level1Manager::PetrolStationReached() {
    // The car stays parked at the pump; level 2 starts it up again.
    playerMainCar->GetComponent<CarController>()->SetEnabled(false);
    // Switching the controller off stops the driving only; a kinematic body is also no longer
    // moved by forces or gravity.
    playerMainCar->GetComponent<Rigidbody>()->isKinematic = true;
    playerMainCar->GetComponent<CarController>()->engineRunning = false;
    // Comes last, so the car is already at rest when the level is completed.
    LevelSteps::CompleteLevel();
}
