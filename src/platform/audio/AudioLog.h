#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

// One sound started: by a source (its object's path) or at a point in the world (no path).
struct AudioPlay {
    std::string clip;
    std::string source;
    Vector3 position{0, 0, 0};
    float volume = 1.0f;
    bool oneShot = false;
    int64_t frame = 0;
    double realTime = 0;
};

// Every sound started in the running engine, in order, each also traced on "sound" as
// "<clip> from <path>" or "<clip> at (x, y, z)". A new engine starts with an empty log.
class AudioLog {
public:
    static const std::vector<AudioPlay>& Entries();
    static void Clear();
    // Fills in frame and time, keeps the entry and traces it.
    static void Record(AudioPlay play);
    // Clip names in order (tests).
    static std::vector<std::string> Clips();
};

}  // namespace engine
