#pragma once

#include "platform/core/Behaviour.h"

namespace engine {

// Marks its object as the next goal, pointed at from the screen's edge while enabled. Headless
// there is no screen edge: the enabled flag is all there is.
class OffScreenMarker : public Behaviour {
    ENGINE_OBJECT(OffScreenMarker, Behaviour)
};

}  // namespace engine
