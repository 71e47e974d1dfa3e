/*
 * Keeps a playback clock that stops while paused, by subtracting all paused time from real time.
 */
#include "platform/audio/AudioState.h"

#include "platform/core/Engine.h"

namespace engine {

AudioState& AudioState::Current() { return Engine::CurrentSlots().Get<AudioState>(); }

double AudioState::RealTime() { return Engine::HasCurrent() ? Engine::Current().realtimeSinceStartup() : 0.0; }

// Paused from 10 to 14, it reads 10 throughout; at 20 it reads 16.
double AudioState::PlaybackTime() const { return (paused_ ? pausedSince_ : RealTime()) - pausedTotal_; }

void AudioState::SetPause(bool paused) {
    // A repeated pause must not move pausedSince_ forward.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) pausedSince_ = RealTime();
    else pausedTotal_ += RealTime() - pausedSince_;
}

}  // namespace engine
