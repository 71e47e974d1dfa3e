/*
 * Plays the last night in two chains that share the objective labels. One goes from the opening
 * scene through the outside check and the vending machine to the dizzy scene, and completes the
 * level. The other is guarded by currentStep, runs from the watcher to the blackout and ends with
 * a log entry. Timers carry both across their scenes, while outside calls start the steps the
 * player takes.
 */
#include "Scripts/Level5Manager.h"

#include "Scripts/LevelSteps.h"
#include "platform/core/Log.h"

using namespace engine;

ENGINE_REGISTER(Level5Manager) {
    t.Field("objectiveText", &Level5Manager::objectiveText).Required();
    t.Field("footObjectiveText", &Level5Manager::footObjectiveText).Required();
    t.Field("cutSceneStartLevel", &Level5Manager::cutSceneStartLevel).Required();
    t.Field("outsideCheckTrigger", &Level5Manager::outsideCheckTrigger).Required();
    t.Field("vendingMachine", &Level5Manager::vendingMachine).Required();
    t.Field("dizzyCutscene", &Level5Manager::dizzyCutscene).Required();
    t.Field("footCanvas", &Level5Manager::footCanvas).Required();
    t.Field("cameraQuadPixelated", &Level5Manager::cameraQuadPixelated).Required();
    t.Private("audioSource", &Level5Manager::audioSource);
    // Only the first chain plays clips: 0 when play begins, 1 after the check outside, 2 at the
    // vending machine.
    t.Field("audioClips", &Level5Manager::audioClips).Required(3);
    t.Field("watcherSilhouette", &Level5Manager::watcherSilhouette).Required();
    t.Field("blackoutPanel", &Level5Manager::blackoutPanel).Required();
    t.Private("currentStep", &Level5Manager::currentStep);
    // This name and those of PlayerSleep, StartBlackout, Collapse and EndGame are also passed to
    // Invoke as strings and must match them.
    t.Method("StartLevel", &Level5Manager::StartLevel);
    t.Method("onCheckTrigger", &Level5Manager::onCheckTrigger);
    t.Method("OnVendingMachineInteract", &Level5Manager::OnVendingMachineInteract);
    t.Method("PlayerSleep", &Level5Manager::PlayerSleep);
    t.Method("WatcherSeen", &Level5Manager::WatcherSeen);
    t.Method("CheckedOutside", &Level5Manager::CheckedOutside);
    t.Method("CoffeeDrunk", &Level5Manager::CoffeeDrunk);
    t.Method("StartBlackout", &Level5Manager::StartBlackout);
    t.Method("Collapse", &Level5Manager::Collapse);
    t.Method("EndGame", &Level5Manager::EndGame);
}

void Level5Manager::Objective(const std::string& text) { LevelSteps::SetObjective(objectiveText, footObjectiveText, text); }

void Level5Manager::Clip(int index) { LevelSteps::PlayClip(audioSource, audioClips, index); }

void Level5Manager::Start() {
    audioSource = GetComponent<AudioSource>();
    Objective("Objective: 4AM Night Time");
    // The opening scene has the screen without canvas or camera quad; StartLevel reverses all
    // three switches after 14 seconds.
    footCanvas->SetActive(false);
    cutSceneStartLevel->SetActive(true);
    cameraQuadPixelated->SetActive(false);
    Invoke("StartLevel", 14.0f);
}

void Level5Manager::StartLevel() {
    footCanvas->SetActive(true);
    cutSceneStartLevel->SetActive(false);
    cameraQuadPixelated->SetActive(true);
    Objective("Objective: Something’s not right… I closed the door before going to bed, didn’t I?");
    Clip(0);
    outsideCheckTrigger->SetActive(true);
}

void Level5Manager::onCheckTrigger() {
    outsideCheckTrigger->SetActive(false);
    Objective("Objective: Nobody’s here… but… how did my door open? Maybe I should make myself some coffee.");
    Clip(1);
    // The machine appears only after the check outside, so the coffee cannot be taken first.
    vendingMachine->SetActive(true);
}

void Level5Manager::OnVendingMachineInteract() {
    Objective("Objective: Oh no whats happening with me.");
    Clip(2);
    // One coffee only.
    LevelSteps::Disarm(*vendingMachine);
    dizzyCutscene->SetActive(true);
    cameraQuadPixelated->SetActive(false);
    footCanvas->SetActive(false);
    // Six seconds of the dizzy scene, then PlayerSleep clears it and completes the level.
    Invoke("PlayerSleep", 6.0f);
}

void Level5Manager::PlayerSleep() {
    dizzyCutscene->SetActive(false);
    cameraQuadPixelated->SetActive(true);
    footCanvas->SetActive(true);
    CompleteLevel();
}

void Level5Manager::WatcherSeen() {
    // Passes only at step 1 and moves on to 2, so a second call finds 2 and does nothing. The next
    // two steps guard themselves in the same way.
    if (currentStep != 1) return;
    currentStep = 2;
    watcherSilhouette->SetActive(true);
    Objective("Objective: Was someone watching?");
}

void Level5Manager::CheckedOutside() {
    // The silhouette can be hidden only after WatcherSeen has shown it, because that call alone
    // sets step 2.
    if (currentStep != 2) return;
    currentStep = 3;
    watcherSilhouette->SetActive(false);
    Objective("Objective: No one is here...");
}

void Level5Manager::CoffeeDrunk() {
    if (currentStep != 3) return;
    currentStep = 4;
    Objective("Objective: You suddenly feel dizzy...");
    // Starts a run of three two-second waits: blackout after 2 seconds, collapse after 4, EndGame
    // after 6. The guard above keeps a repeated call from starting a second run.
    Invoke("StartBlackout", 2.0f);
}

// The timed steps have no guard of their own; they rely on CoffeeDrunk letting the run start once.
void Level5Manager::StartBlackout() {
    blackoutPanel->SetActive(true);
    Invoke("Collapse", 2.0f);
}

void Level5Manager::Collapse() {
    Objective("Objective: Everything goes dark...");
    Invoke("EndGame", 2.0f);
}

void Level5Manager::EndGame() { Log::Info("Cliffhanger End"); }

void Level5Manager::CompleteLevel() { LevelSteps::CompleteLevel(); }
