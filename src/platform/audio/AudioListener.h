#pragma once

#include "platform/core/Behaviour.h"

namespace engine {

// The ears of the scene (usually on the camera) and the global audio pause. While paused,
// every sound holds where it is: it still counts as playing and resumes on unpause.
class AudioListener : public Behaviour {
    ENGINE_OBJECT(AudioListener, Behaviour)
public:
    static void SetPause(bool paused);
    static bool pause();
};

}  // namespace engine
