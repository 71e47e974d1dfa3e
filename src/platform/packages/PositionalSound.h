#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {

// The first-person package's one-shot sound at a point in the world, with its 3D settings.
// Each engine keeps what was played through it; the sound itself goes through the audio module.
class PositionalSound : public System {
public:
    struct Played {
        std::string clip;
        Vector3 position{0, 0, 0};
        float volume = 1, spatialBlend = 1, pitch = 1, minDistance = 1, maxDistance = 500;
    };

    static void PlayAt(const Ref<AudioClip>& clip, const Vector3& position, float volume, float spatialBlend, float pitch,
                       float minDistance, float maxDistance);
    // What the running engine played through PlayAt, in order.
    static const std::vector<Played>& Log();

    void Run(Stage) override {}

private:
    static PositionalSound* Current();
    std::vector<Played> played_;
};

}  // namespace engine
