/*
 * Registers the canvas type, with nothing to set or call.
 */
#include "platform/packages/TouchControlCanvas.h"

namespace engine {

ENGINE_REGISTER(TouchControlCanvas) {}

}  // namespace engine
