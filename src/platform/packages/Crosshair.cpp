/*
 * ShowAim picks a sprite for the aimed collider and passes it to Show, which records it and sets
 * it on the image when there is one. The provider search is kept per object and structure epoch,
 * so a steady view walks no components. The remembered pickup state decides when the animation
 * starts and when the normal picture returns.
 */
#include "platform/packages/Crosshair.h"

#include "platform/core/GameObject.h"
#include "platform/packages/ReticleProvider.h"
#include "platform/physics/Collider.h"

namespace engine {

ENGINE_REGISTER(Crosshair) {
    t.Heading("Crosshair");
    t.Field("image", &Crosshair::image);
    t.Field("normalSprite", &Crosshair::normalSprite);
    t.Field("pickupSprite", &Crosshair::pickupSprite);
    t.Field("handButtonAnimation", &Crosshair::handButtonAnimation);
}

namespace {

const ReticleProvider* FindProvider(const GameObject& go) {
    for (const auto& c : go.Components())
        if (auto* p = dynamic_cast<const ReticleProvider*>(c.get()); p && !c->IsDestroyed()) return p;
    return nullptr;
}

}  // namespace

void Crosshair::Show(const Ref<Sprite>& sprite) {
    shown_ = sprite;
    if (image.exists()) image->sprite = sprite;
}

void Crosshair::ShowAim(Collider* aimed) {
    if (aimed && aimed->gameObject()->CompareTag("Usable")) {
        // Looked for when the view comes to rest on another object, or that object's components change.
        const GameObject* go = aimed->gameObject();
        if (go != providerOf_ || GameObject::StructureEpoch() != providerEpoch_) {
            provider_ = FindProvider(*go);
            providerOf_ = go;
            providerEpoch_ = GameObject::StructureEpoch();
        }
        const ReticleProvider* provider = provider_;
        const Ref<Sprite> own = provider ? provider->InteractionReticle() : Ref<Sprite>();
        Show(own.exists() ? own : pickupSprite);
        const bool newAim = !showingPickup_ || aimed_ != aimed;
        // Without newAim a steady view would call Play every frame, and a finished animation would
        // start over.
        if (provider && !own.exists() && newAim && handButtonAnimation.exists()) handButtonAnimation->Play();
        showingPickup_ = true;
        aimed_ = aimed;
        return;
    }
    // A collider that is not usable leaves showingPickup_ set, so looking at nothing afterwards
    // still restores the normal picture.
    if (!aimed && showingPickup_) {
        Show(normalSprite);
        if (handButtonAnimation.exists()) handButtonAnimation->TogglePause();
        showingPickup_ = false;
        aimed_ = nullptr;
    }
}

}  // namespace engine
