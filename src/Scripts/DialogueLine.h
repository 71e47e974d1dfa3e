/*
 * Plain data that DialogueSystem reads one entry at a time.
 */
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"

// One line of a conversation.
struct DialogueLine {
    ENGINE_RECORD(DialogueLine);

    std::string characterName;
    std::string dialogue;
    // May be empty; the camera then starts no turn for this line.
    engine::Ref<engine::Transform> speakerTarget;
    // May be empty; the OK button then shows at once.
    engine::Ref<engine::AudioClip> voiceOver;
};
