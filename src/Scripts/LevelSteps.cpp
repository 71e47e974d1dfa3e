/*
 * Stateless helpers that act straight on the references passed in, so each caller keeps its own
 * texts, audio source and clips. Arm and Disarm mirror each other, so a change to one needs its
 * counterpart in the other.
 */
#include "Scripts/LevelSteps.h"

#include "Scripts/GameManager.h"
#include "Scripts/UniversalInteraction.h"
#include "platform/packages/OffScreenMarker.h"

using namespace engine;

void LevelSteps::SetObjective(const Ref<Text>& objectiveText, const Ref<Text>& footObjectiveText,
                              const std::string& text) {
    objectiveText->SetText(text);
    footObjectiveText->SetText(text);
}

// The index is not checked here: it must lie between 0 and the clip count minus one.
void LevelSteps::PlayClip(const Ref<AudioSource>& source, const List<Ref<AudioClip>>& clips, int index) {
    source->PlayOneShot(clips[static_cast<size_t>(index)], 1.0f);
}

// The object must carry both components, since each lookup is dereferenced at once.
void LevelSteps::Arm(GameObject& usable) {
    usable.GetComponent<OffScreenMarker>()->SetEnabled(true);
    usable.GetComponent<UniversalInteraction>()->SetEnabled(true);
    usable.SetTag("Usable");
}

void LevelSteps::Disarm(GameObject& usable) {
    usable.GetComponent<OffScreenMarker>()->SetEnabled(false);
    usable.GetComponent<UniversalInteraction>()->SetEnabled(false);
    usable.SetTag("Untagged");
}

void LevelSteps::CompleteLevel() {
    if (GameManager::instance) GameManager::instance->CompleteLevel();
}
