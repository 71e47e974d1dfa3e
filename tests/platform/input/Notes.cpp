#include "InputWorld.h"

namespace input_test {

ENGINE_REGISTER(Notes) {
    t.Method("PickUpItem", &Notes::PickUpItem);
    t.Method("Clicked", &Notes::Clicked);
}

}  // namespace input_test
