/*
 * PlayAt checks the clip, adds its name and settings to the running engine's list, then passes the
 * clip to the audio module. The list belongs to a system registered during static initialisation.
 * Without a current engine nothing is recorded, but the audio call is still made.
 */
#include "platform/packages/PositionalSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

[[maybe_unused]] const bool registered = [] {
    SystemRegistry::Add(Stage::Render, 950, []() -> std::unique_ptr<System> { return std::make_unique<PositionalSound>(); });
    return true;
}();

}  // namespace

PositionalSound* PositionalSound::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<PositionalSound>() : nullptr;
}

void PositionalSound::PlayAt(const Ref<AudioClip>& clip, const Vector3& position, float volume, float spatialBlend,
                             float pitch, float minDistance, float maxDistance) {
    if (!clip.isSet()) {
        // Qualified because inside this class Log names the static method.
        engine::Log::Warning("PositionalSound: no clip to play");
        return;
    }
    if (!clip.exists()) {
        engine::Log::Warning("PlayAt of a destroyed clip ignored");
        return;
    }
    if (auto* self = Current())
        self->played_.push_back({clip->GetName(), position, volume, spatialBlend, pitch, minDistance, maxDistance});
    // Blend, pitch and distances are only recorded, not passed on.
    AudioSource::PlayClipAtPoint(clip, position, volume);
}

const std::vector<PositionalSound::Played>& PositionalSound::Log() {
    static const std::vector<Played> none;
    auto* self = Current();
    return self ? self->played_ : none;
}

}  // namespace engine
