#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

// A mark left by a weapon's hit. `holder` is the object that carries the mark (its own object
// unless the scene says otherwise); it is what goes back to the pool.
class FadingImpactMark : public Behaviour {
    ENGINE_OBJECT(FadingImpactMark, Behaviour)
public:
    Ref<GameObject> holder;

    void Awake() override;
    // The holder, or the mark's own object while none is set.
    GameObject* Holder() const;
};

}  // namespace engine
