#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/packages/ReticleProvider.h"
#include "platform/ui/Sprite.h"

// Makes an object usable by the on-foot player: the use action calls PickUpItem, which plays a
// sound, raises OnPickup and, when set to, takes the object out of the scene.
class UniversalInteraction : public engine::Behaviour, public engine::ReticleProvider {
    ENGINE_OBJECT(UniversalInteraction, engine::Behaviour)
private:
    engine::Ref<engine::Transform> myTransform;

public:
    int objectPoolIndex = 0;
    bool removeOnUse = true;
    engine::Ref<engine::AudioClip> pickupSound;
    engine::Ref<engine::Sprite> interactionReticle;
    engine::EventList OnPickup;

    void Start() override;
    void PickUpItem();

    engine::Ref<engine::Sprite> InteractionReticle() const override { return interactionReticle; }

private:
    void FreePooledObjects();
};
