#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace engine {

// Implemented by a usable object's component that brings its own crosshair picture. An empty
// picture means "none of its own": the crosshair then shows the package's pickup picture and
// plays the hand button's animation.
class ReticleProvider {
public:
    virtual ~ReticleProvider() = default;
    virtual Ref<Sprite> InteractionReticle() const = 0;
};

}  // namespace engine
