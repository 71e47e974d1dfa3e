#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace engine {

// A sound asset: a name and a length. Headless, the length is all that playing needs.
class AudioClip : public Object {
    ENGINE_OBJECT(AudioClip, Object)
public:
    static Ref<AudioClip> Create(std::string name, float length);

    float length = 0.0f;  // seconds
};

}  // namespace engine
