#pragma once

#include "platform/core/Behaviour.h"

namespace engine {

// The root of a tree of UI widgets. Headless, it draws nothing; it keeps the widget trees of
// the scene files in the shape they have on the phone.
class Canvas : public Behaviour {
    ENGINE_OBJECT(Canvas, Behaviour)
public:
    // Canvases with a higher order draw over those with a lower one.
    int sortingOrder = 0;
};

}  // namespace engine
