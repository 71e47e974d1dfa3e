#pragma once

#include <cstdint>
#include <string>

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

}  // namespace engine
