#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Sprite.h"

namespace engine {

// A picture widget; progress bars use its fill amount (0 empty .. 1 full).
class Image : public Behaviour {
    ENGINE_OBJECT(Image, Behaviour)
public:
    Ref<Sprite> sprite;
    float fillAmount = 1.0f;
};

}  // namespace engine
