/*
 * Makes clip objects from a name and a length in seconds, and registers the length as a field.
 */
#include "platform/audio/AudioClip.h"

namespace engine {

ENGINE_REGISTER(AudioClip) {
    t.Field("length", &AudioClip::length).Help("Seconds.");
}

Ref<AudioClip> AudioClip::Create(std::string name, float length) {
    auto clip = MakeObject<AudioClip>();
    clip->SetName(std::move(name));
    clip->length = length;
    return Ref<AudioClip>(clip);
}

}  // namespace engine
