#include "platform/packages/Arrow.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER(Arrow) {
    t.Field("falling", &Arrow::falling);
}

void Arrow::Awake() {
    if (!body()) gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    if (!box()) {
        auto* c = gameObject()->AddComponent<BoxCollider>();
        c->isTrigger = true;
        c->size = {0.05f, 0.05f, 0.7f};
    }
}

Rigidbody* Arrow::body() const { return GetComponent<Rigidbody>(); }

BoxCollider* Arrow::box() const { return GetComponent<BoxCollider>(); }

}  // namespace engine
