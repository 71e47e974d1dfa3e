#include "Scripts/DialogueSystem.h"

#include <algorithm>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

using namespace engine;

ENGINE_REGISTER(DialogueSystem) {
    t.Heading("UI");
    t.Field("nameText", &DialogueSystem::nameText).Required();
    t.Field("dialogueText", &DialogueSystem::dialogueText).Required();
    t.Field("okButton", &DialogueSystem::okButton).Required();
    t.Heading("Camera");
    t.Field("cameraTransform", &DialogueSystem::cameraTransform).Required();
    t.Field("rotateSpeed", &DialogueSystem::rotateSpeed);
    t.Heading("Dialogue Data");
    t.Field("conversation", &DialogueSystem::conversation);
    t.Heading("Events");
    t.Field("OnConversationEnd", &DialogueSystem::OnConversationEnd);
    t.Private("audioSource", &DialogueSystem::audioSource);

    t.Method("StartConversation", &DialogueSystem::StartConversation);
    t.Method("NextDialogue", &DialogueSystem::NextDialogue);
    t.Routine("WaitForVoice", &DialogueSystem::WaitForVoice);
}

namespace {
// A camera this close to facing the speaker stops turning.
constexpr float kAlignedDegrees = 1.0f;
}  // namespace

void DialogueSystem::Start() {
    audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    // The button may outlive this conversation; a dead one must not be advanced.
    std::weak_ptr<Object> self = weak_from_this();
    okButton->onClick.AddListener([this, self] {
        auto alive = self.lock();
        if (alive && !alive->IsDestroyed()) NextDialogue();
    });
    okButton->gameObject()->SetActive(false);
    index = 0;
    ShowDialogue();
}

void DialogueSystem::StartConversation() {
    index = 0;
    ShowDialogue();
}

void DialogueSystem::NextDialogue() {
    index += 1;
    ShowDialogue();
}

void DialogueSystem::ShowDialogue() {
    if (index >= static_cast<int>(conversation.size())) {
        EndConversation();
        return;
    }
    const DialogueLine& line = conversation[static_cast<size_t>(index)];
    nameText->SetText(line.characterName);
    dialogueText->SetText(line.dialogue);
    okButton->gameObject()->SetActive(false);

    if (line.voiceOver.exists()) {
        audioSource->clip = line.voiceOver;
        audioSource->Play();
        StartRoutine(WaitForVoice());
    } else {
        okButton->gameObject()->SetActive(true);
    }

    // The old turn stops where it is; the next one starts from there.
    StopRoutine(rotateRoutine);
    if (line.speakerTarget.exists()) rotateRoutine = StartRoutine(RotateCamera(line.speakerTarget));
}

void DialogueSystem::EndConversation() {
    okButton->gameObject()->SetActive(false);
    OnConversationEnd.Invoke();
}

Routine DialogueSystem::WaitForVoice() {
    okButton->gameObject()->SetActive(false);
    // Checked every frame whatever the time scale, so a paused game still releases OK.
    while (audioSource->isPlaying()) co_await NextFrame{};
    okButton->gameObject()->SetActive(true);
}

Routine DialogueSystem::RotateCamera(Ref<Transform> target) {
    // A speaker that is gone ends the turn.
    while (target.exists()) {
        // Taken anew each pass so the turn follows a speaker or camera that moves.
        const Vector3 toSpeaker = target->position() - cameraTransform->position();
        if (Vec3::Angle(cameraTransform->forward(), toSpeaker) <= kAlignedDegrees) co_return;
        const Quaternion goal = Quat::LookRotation(toSpeaker, Vec3::Up());
        const float t = std::clamp(rotateSpeed * Time::deltaTime(), 0.0f, 1.0f);
        cameraTransform->SetRotation(Quat::Slerp(cameraTransform->rotation(), goal, t));
        co_await NextFrame{};
    }
}
