/*
 * Registers the button's fields by name and gates presses: Press tests for destruction before it
 * asks for any other state.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REGISTER(Button) {
    t.Field("interactable", &Button::interactable);
    t.Field("label", &Button::label);
    t.Field("onClick", &Button::onClick);
}

bool Button::Press() {
    if (IsDestroyed() || !isActiveAndEnabled() || !interactable) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine
