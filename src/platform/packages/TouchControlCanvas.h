#pragma once

#include "platform/core/Behaviour.h"

namespace engine {

// The on-screen sticks and buttons of the touch-control package. Headless, players act through
// PlayerInput; the canvas only stands where the scene puts it, shown or hidden with its object.
class TouchControlCanvas : public Behaviour {
    ENGINE_OBJECT(TouchControlCanvas, Behaviour)
};

}  // namespace engine
