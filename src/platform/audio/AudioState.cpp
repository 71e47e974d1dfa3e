#include "platform/audio/AudioState.h"

namespace engine {

namespace {
AudioState* current = nullptr;

[[maybe_unused]] const bool registered = [] {
    SystemRegistry::Add(Stage::Render, 900, []() -> std::unique_ptr<System> { return std::make_unique<AudioState>(); });
    return true;
}();
}  // namespace

AudioState::AudioState(bool makeCurrent) {
    if (makeCurrent) current = this;
}

AudioState::~AudioState() {
    if (current == this) current = nullptr;
}

AudioState& AudioState::Current() {
    static AudioState spare(false);
    return current ? *current : spare;
}

double AudioState::RealTime() { return Engine::HasCurrent() ? Engine::Current().realtimeSinceStartup() : 0.0; }

double AudioState::PlaybackTime() const { return (paused_ ? pausedSince_ : RealTime()) - pausedTotal_; }

void AudioState::SetPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) pausedSince_ = RealTime();
    else pausedTotal_ += RealTime() - pausedSince_;
}

}  // namespace engine
