/*
 * Takes the player from the hotel reception to bed, with the room door as the hinge of the level.
 * The door is armed twice, once to be opened and once to be closed, and disarmed after each use,
 * so it responds only when the story asks for it. Between the two uses a trigger inside the room
 * has to be touched. The conversation and the sleep each hide or replace what was active and are
 * closed by a later call.
 */
#include "Scripts/Level4Manager.h"

#include "Scripts/DoorController.h"
#include "Scripts/LevelSteps.h"

using namespace engine;

ENGINE_REGISTER(Level4Manager) {
    t.Field("objectiveText", &Level4Manager::objectiveText).Required();
    t.Field("footObjectiveText", &Level4Manager::footObjectiveText).Required();
    t.Field("InteractMan", &Level4Manager::InteractMan).Required();
    t.Field("InteractCollierMan", &Level4Manager::InteractCollierMan).Required();
    t.Field("dialogueManager", &Level4Manager::dialogueManager).Required();
    t.Field("roomDoorToOpen", &Level4Manager::roomDoorToOpen).Required();
    t.Field("roomInsideTrigger", &Level4Manager::roomInsideTrigger).Required();
    t.Field("SleepTrigger", &Level4Manager::SleepTrigger).Required();
    t.Field("SleepCs", &Level4Manager::SleepCs).Required();
    t.Field("footCanvas", &Level4Manager::footCanvas).Required();
    t.Private("audioSource", &Level4Manager::audioSource);
    // Five clips, 0 to 4, one for each step that gives the player a new task; the conversation and
    // the sleep play none.
    t.Field("audioClips", &Level4Manager::audioClips).Required(5);
    t.Method("InteractWithManager", &Level4Manager::InteractWithManager);
    t.Method("AfterDialogueEnd", &Level4Manager::AfterDialogueEnd);
    t.Method("OnOpenTheRoomDoor", &Level4Manager::OnOpenTheRoomDoor);
    t.Method("OntriggerInsideTrigger", &Level4Manager::OntriggerInsideTrigger);
    t.Method("OnClosetheDoor", &Level4Manager::OnClosetheDoor);
    t.Method("OnInteractSleepTrigger", &Level4Manager::OnInteractSleepTrigger);
    // OnInteractSleepTrigger schedules this by name, so the string must stay equal to the one in
    // Invoke.
    t.Method("PlayerSleep", &Level4Manager::PlayerSleep);
}

void Level4Manager::Objective(const std::string& text) { LevelSteps::SetObjective(objectiveText, footObjectiveText, text); }

void Level4Manager::Clip(int index) { LevelSteps::PlayClip(audioSource, audioClips, index); }

// Two switches always move together here: the door's own controller and what LevelSteps arms on
// the same object. Setting just one would leave the door half ready.
void Level4Manager::ArmDoor() {
    roomDoorToOpen->GetComponent<DoorController>()->SetEnabled(true);
    LevelSteps::Arm(*roomDoorToOpen);
}

// The exact reverse of ArmDoor. It leaves the object itself active, so the door stays visible.
void Level4Manager::DisarmDoor() {
    roomDoorToOpen->GetComponent<DoorController>()->SetEnabled(false);
    LevelSteps::Disarm(*roomDoorToOpen);
}

void Level4Manager::Start() {
    audioSource = GetComponent<AudioSource>();
    Objective("Objective: Finally… the hotel. I should go to the reception.");
    Clip(0);
}

void Level4Manager::InteractWithManager() {
    // The conversation has the screen to itself.
    Objective("");
    footCanvas->SetActive(false);
    InteractMan->SetActive(false);
    InteractCollierMan->SetActive(false);
    dialogueManager->SetActive(true);
}

// InteractMan returns after the talk, but InteractCollierMan stays hidden for the rest of the
// level.
void Level4Manager::AfterDialogueEnd() {
    dialogueManager->SetActive(false);
    InteractMan->SetActive(true);
    footCanvas->SetActive(true);
    // First of the two times the door is armed: this one is for opening it.
    ArmDoor();
    Objective("Objective: Now… I need to go and open the room… see what it’s like.");
    Clip(1);
}

void Level4Manager::OnOpenTheRoomDoor() {
    // Frozen open until the room has been looked at.
    DisarmDoor();
    Objective("Objective: Better check the room first, make sure everything’s okay.");
    Clip(2);
    // Activated only after the door has opened, so the look round the room cannot count early.
    roomInsideTrigger->SetActive(true);
}

void Level4Manager::OntriggerInsideTrigger() {
    roomInsideTrigger->SetActive(false);
    Objective("Objective: Ah, I forgot—let me close the door before anything else.");
    Clip(3);
    // Second arming, this time for closing. It undoes the freeze set in OnOpenTheRoomDoor.
    ArmDoor();
}

void Level4Manager::OnClosetheDoor() {
    DisarmDoor();
    Objective("Objective: I should rest now… I’ve had more than enough adventure for one night.");
    Clip(4);
    // The bed becomes usable only behind a closed door.
    SleepTrigger->SetActive(true);
}

void Level4Manager::OnInteractSleepTrigger() {
    SleepTrigger->SetActive(false);
    SleepCs->SetActive(true);
    // The sleep scene gets six seconds before PlayerSleep removes it and completes the level.
    Invoke("PlayerSleep", 6.0f);
}

void Level4Manager::PlayerSleep() {
    SleepCs->SetActive(false);
    CompleteLevel();
}

void Level4Manager::CompleteLevel() { LevelSteps::CompleteLevel(); }
