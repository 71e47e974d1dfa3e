/*
 * Runs one use of an object from start to finish: sound, listeners, then optional removal. Removal
 * first frees whatever is stuck to the object, then either destroys it or hands it back to the
 * object pool. The transform is cached by Start or, failing that, by the first use, and both the
 * sound and the return to the pool rely on it.
 */
#include "Scripts/UniversalInteraction.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/Arrow.h"
#include "platform/packages/FadingImpactMark.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/PositionalSound.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

ENGINE_REGISTER(UniversalInteraction) {
    t.Private("myTransform", &UniversalInteraction::myTransform);
    t.Field("objectPoolIndex", &UniversalInteraction::objectPoolIndex)
        .Help("If this is a pooled object, set this number to its index in the object pool.");
    t.Field("removeOnUse", &UniversalInteraction::removeOnUse)
        .Help("True if this pickup should disappear when used/activated by player.");
    t.Field("pickupSound", &UniversalInteraction::pickupSound).Help("Sound to play when picking up this item.");
    t.Field("interactionReticle", &UniversalInteraction::interactionReticle)
        .Help("Optional reticle sprite for crosshair.");
    t.Field("OnPickup", &UniversalInteraction::OnPickup);
    t.Method("PickUpItem", &UniversalInteraction::PickUpItem);
}

void UniversalInteraction::Start() { myTransform = Ref<Transform>(transform()); }

void UniversalInteraction::PickUpItem() {
    // The use message reaches components that have never run (disabled since the scene
    // loaded, or on an ancestor of the object aimed at); they have no cached transform yet.
    if (!myTransform.isSet()) myTransform = Ref<Transform>(transform());

    if (pickupSound.exists())
        PositionalSound::PlayAt(pickupSound, myTransform->position(), 0.75f, 1.0f, 1.0f, 1.0f, 500.0f);
    // Listeners run before any removal, so they still find the object in place, with its marks and
    // arrows attached.
    OnPickup.Invoke();
    // A reusable object stops here and keeps what is stuck in it.
    if (!removeOnUse) return;

    FreePooledObjects();
    // Index 0 stands for an object that is not pooled, which is destroyed; an index of 3, say,
    // returns it to the pool under 3.
    if (objectPoolIndex == 0) {
        Engine::Current().Destroy(gameObject());
    } else {
        ObjectPool::Current()->Return(myTransform->gameObject(), objectPoolIndex);
    }
}

void UniversalInteraction::FreePooledObjects() {
    // Marks and arrows stuck in the object would otherwise leave with it.
    for (FadingImpactMark* mark : gameObject()->GetComponentsInChildren<FadingImpactMark>(true)) {
        GameObject* holder = mark->Holder();
        // The mark's holder goes back under the pool and is switched off, so it outlives this
        // object.
        holder->transform()->SetParent(ObjectPool::Current()->transform(), true);
        holder->SetActive(false);
    }
    for (Arrow* arrow : gameObject()->GetComponentsInChildren<Arrow>(true)) {
        // An arrow becomes a root object and is turned from a fixed attachment into a loose one:
        // physics moves it again, its collider is solid, and the tag lets the use action find it.
        arrow->transform()->SetParent(nullptr, true);
        arrow->body()->isKinematic = false;
        arrow->box()->isTrigger = false;
        arrow->gameObject()->SetTag("Usable");
        arrow->falling = true;
    }
}
