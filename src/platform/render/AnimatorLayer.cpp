/*
 * Registers a layer's fields by name, including its IK pass switch.
 */
#include "platform/render/AnimatorLayer.h"

namespace engine {

ENGINE_REGISTER_RECORD(AnimatorLayer) {
    t.Field("name", &AnimatorLayer::name);
    t.Field("ikPass", &AnimatorLayer::ikPass);
}

}  // namespace engine
