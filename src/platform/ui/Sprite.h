#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace engine {

// A picture asset, known by its name (crosshairs, panel art).
class Sprite : public Object {
    ENGINE_OBJECT(Sprite, Object)
public:
    static Ref<Sprite> Create(std::string name);
};

}  // namespace engine
