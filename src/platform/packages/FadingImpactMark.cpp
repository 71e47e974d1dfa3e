/*
 * Falls back on the component's own object when no holder is set, on waking and in every later
 * query.
 */
#include "platform/packages/FadingImpactMark.h"

namespace engine {

ENGINE_REGISTER(FadingImpactMark) {
    t.Field("holder", &FadingImpactMark::holder);
}

void FadingImpactMark::Awake() {
    if (!holder.isSet()) holder = Ref<GameObject>(gameObject());
}

GameObject* FadingImpactMark::Holder() const { return holder.isSet() ? holder.get() : gameObject().get(); }

}  // namespace engine
