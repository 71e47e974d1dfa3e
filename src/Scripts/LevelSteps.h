#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// The moves every level script is made of: the objective pair, a voice clip, arming an object
// for the use action, and handing the finished level to the game manager.
class LevelSteps {
public:
    // The driving line first, then the on-foot line; both always show the same objective.
    static void SetObjective(const engine::Ref<engine::Text>& objectiveText,
                             const engine::Ref<engine::Text>& footObjectiveText, const std::string& text);
    // A one-shot at full volume, over whatever the source is already playing.
    static void PlayClip(const engine::Ref<engine::AudioSource>& source,
                         const engine::List<engine::Ref<engine::AudioClip>>& clips, int index);
    // Marker, then usable component, then the tag the use action looks for.
    static void Arm(engine::GameObject& usable);
    static void Disarm(engine::GameObject& usable);
    // Completes the level when a game manager is there; a level played without one just ends.
    static void CompleteLevel();
};
