#pragma once


#include "Scripts/DialogueLine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// Plays one scripted conversation: a line at a time, its voice (OK held back until it ends),
// the camera turning to the speaker; after the last line it raises OnConversationEnd.
class DialogueSystem : public engine::Behaviour {
    ENGINE_OBJECT(DialogueSystem, engine::Behaviour)
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> dialogueText;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Transform> cameraTransform;
    float rotateSpeed = 3.0f;
    engine::List<DialogueLine> conversation;
    engine::EventList OnConversationEnd;

private:
    int index = 0;
    engine::Ref<engine::AudioSource> audioSource;
    engine::RoutineHandle rotateRoutine;

public:
    void Start() override;
    void StartConversation();
    void NextDialogue();

private:
    void ShowDialogue();
    void EndConversation();
    engine::Routine WaitForVoice();
    engine::Routine RotateCamera(engine::Ref<engine::Transform> target);
};
