#pragma once

#include <string>

#include "platform/core/TypeBuilder.h"

namespace engine {

// One layer of an animator; only layers with their IK pass on get an IK pass each frame.
struct AnimatorLayer {
    ENGINE_RECORD(AnimatorLayer);
    std::string name;
    bool ikPass = false;
};

}  // namespace engine
