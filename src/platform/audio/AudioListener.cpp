/*
 * Passes the pause calls on to the running engine's AudioState, which throws when no engine runs.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioState.h"

namespace engine {

ENGINE_REGISTER(AudioListener) {}

void AudioListener::SetPause(bool paused) { AudioState::Current().SetPause(paused); }

bool AudioListener::pause() { return AudioState::Current().paused(); }

}  // namespace engine
