/*
 * Gives an arrow a kinematic Rigidbody and a trigger BoxCollider. body() and box() return the
 * component already on the object or add one, and Awake calls both so that they exist early.
 */
#include "platform/packages/Arrow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER(Arrow) {
    t.Field("falling", &Arrow::falling);
}

void Arrow::Awake() {
    body();
    box();
}

Rigidbody* Arrow::body() {
    if (IsDestroyed()) {
        Log::Warning("body on a destroyed Arrow ignored");
        return nullptr;
    }
    if (auto b = GetComponent<Rigidbody>()) return b;
    auto b = gameObject()->AddComponent<Rigidbody>();
    // Set only on a body added here; an existing one keeps its settings, as in box().
    b->isKinematic = true;
    return b;
}

BoxCollider* Arrow::box() {
    if (IsDestroyed()) {
        Log::Warning("box on a destroyed Arrow ignored");
        return nullptr;
    }
    if (auto c = GetComponent<BoxCollider>()) return c;
    auto c = gameObject()->AddComponent<BoxCollider>();
    c->isTrigger = true;
    c->size = {0.05f, 0.05f, 0.7f};
    return c;
}

}  // namespace engine
