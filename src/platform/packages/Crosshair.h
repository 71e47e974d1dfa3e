#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/packages/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace engine {

class Collider;
class GameObject;
class ReticleProvider;

// The rig's crosshair. While the view rests on a collider whose own object is tagged "Usable"
// it shows a pickup picture: that object's own reticle when it brings one (ReticleProvider),
// the package's pickup picture otherwise; a usable object without a reticle of its own also
// starts the hand button's animation. When the view then rests on nothing, the normal picture
// comes back and the hand animation's pause is toggled. Aiming at something that is not usable
// leaves the picture as it is.
class Crosshair : public Behaviour {
    ENGINE_OBJECT(Crosshair, Behaviour)
public:
    Ref<Image> image;
    Ref<Sprite> normalSprite;
    Ref<Sprite> pickupSprite;
    Ref<TweenAnimation> handButtonAnimation;

    // What the view rests on this frame (none: nothing within reach).
    void ShowAim(Collider* aimed);
    bool showingPickup() const { return showingPickup_; }
    // The picture shown now.
    Ref<Sprite> shownSprite() const { return shown_; }

private:
    void Show(const Ref<Sprite>& sprite);

    bool showingPickup_ = false;
    const Collider* aimed_ = nullptr;  // identity only, never followed
    const GameObject* providerOf_ = nullptr;  // identity only, never followed
    uint64_t providerEpoch_ = 0;
    const ReticleProvider* provider_ = nullptr;
    Ref<Sprite> shown_;
};

}  // namespace engine
