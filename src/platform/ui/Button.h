#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

namespace engine {

// A push button. A press reaches it only while its object is active in the hierarchy, the
// component is enabled and the button is interactable.
class Button : public Behaviour {
    ENGINE_OBJECT(Button, Behaviour)
public:
    EventList onClick;
    bool interactable = true;
    // What the button says, so that walkthroughs can press it by name.
    std::string label;

    // Raises onClick when the button takes the press; false when it does not.
    bool Press();
};

}  // namespace engine
