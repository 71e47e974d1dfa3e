/*
 * Registers the canvas's sorting order as a field under its name.
 */
#include "platform/ui/Canvas.h"

namespace engine {

ENGINE_REGISTER(Canvas) {
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine
