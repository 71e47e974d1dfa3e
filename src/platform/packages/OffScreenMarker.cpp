/*
 * Registers the component type, with no fields or methods to expose.
 */
#include "platform/packages/OffScreenMarker.h"

namespace engine {

ENGINE_REGISTER(OffScreenMarker) {}

}  // namespace engine
