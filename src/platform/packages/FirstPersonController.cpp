/*
 * Update casts a ray from the eye and hands the collider it finds to the crosshair, while
 * PhysicsStep walks the rig through PhysicsMover's Advance. Use casts the ray afresh and sends
 * PickUpItem from the hit object up to its root. Eye and view direction come from playerCamera
 * when it exists and from the rig's own transform otherwise.
 */
#include "platform/packages/FirstPersonController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER(FirstPersonController) {
    t.Heading("Player");
    t.Field("playerCamera", &FirstPersonController::playerCamera);
    t.Field("walkSpeed", &FirstPersonController::walkSpeed).Help("Walking speed in metres per second.");
    t.Field("useReach", &FirstPersonController::useReach).Help("How far away things can be used, in metres.");
    t.Field("crosshair", &FirstPersonController::crosshair);
    t.Method("Use", &FirstPersonController::Use);
}

void FirstPersonController::Awake() {
    chainSpare_.reserve(16);
    if (!GetComponent<Rigidbody>()) {
        auto body = gameObject()->AddComponent<Rigidbody>();
        // Advance sets the position itself, so forces and gravity must not move the body as well.
        body->isKinematic = true;
        body->useGravity = false;
    }
    if (!GetComponent<Collider>()) {
        auto box = gameObject()->AddComponent<BoxCollider>();
        box->size = {0.6f, 1.8f, 0.6f};
        // Half the 1.8 m height, so the box reaches from 0 to 1.8 above the rig's origin, which is
        // at its feet.
        box->center = {0, 0.9f, 0};
    }
}

Vector3 FirstPersonController::EyePosition() const {
    return playerCamera.exists() ? playerCamera->position() : transform()->position();
}

Vector3 FirstPersonController::ViewDirection() const {
    return playerCamera.exists() ? playerCamera->forward() : transform()->forward();
}

Collider* FirstPersonController::AimedCollider() const {
    if (IsDestroyed()) return nullptr;
    RaycastHit hit;
    const Transform* rig = transform();
    if (!Physics::Raycast(EyePosition(), ViewDirection(), useReach, hit,
                          [rig](const Collider& c) { return !c.transform()->IsChildOf(rig); }))
        return nullptr;
    return hit.collider;
}

void FirstPersonController::LookAt(const Vector3& point) {
    if (IsDestroyed()) {
        Log::Warning("LookAt on a destroyed FirstPersonController ignored");
        return;
    }
    const Vector3 toPoint = point - EyePosition();
    const Vector3 flat(toPoint.x, 0, toPoint.z);
    // The height is left out so that the rig stays upright. A point straight above or below gives
    // no heading, and the rig keeps its rotation; 1e-8 is a squared length, so offsets up to 0.1
    // mm count as none.
    if (Vec3::SqrMagnitude(flat) > 1e-8f) transform()->SetRotation(Quat::LookRotation(Vec3::Normalized(flat)));
    // Set after the rig, because turning the rig carries along a camera parented to it.
    if (playerCamera.exists() && Vec3::SqrMagnitude(toPoint) > 1e-8f)
        playerCamera->SetRotation(Quat::LookRotation(Vec3::Normalized(toPoint)));
}

void FirstPersonController::Use() {
    if (!isActiveAndEnabled()) return;
    Collider* aimed = AimedCollider();
    if (!aimed || !aimed->gameObject()->CompareTag("Usable")) return;
    // The chain is taken first: a handler may hand its object back to the pool, which moves it.
    // Its list is kept for the next use; a use from inside a handler finds it taken and makes its own.
    std::vector<Ref<GameObject>> chain;
    chain.swap(chainSpare_);
    for (Transform* t = aimed->transform(); t; t = t->parent()) chain.emplace_back(t->gameObject());
    for (const auto& go : chain) {
        // A handler run earlier in this loop may have destroyed the object.
        if (!go.exists()) continue;
        Engine::Safely("PickUpItem", go.get(), [&] { go->SendMessage("PickUpItem"); });
    }
    // Emptied before it is swapped back, so the spare list keeps its capacity but no references.
    chain.clear();
    chain.swap(chainSpare_);
}

void FirstPersonController::Update() {
    if (crosshair.exists()) crosshair->ShowAim(AimedCollider());
}

void FirstPersonController::PhysicsStep(float dt) { Advance(walkSpeed, dt); }

std::string FirstPersonController::OffNote() const { return "the player is no longer on foot"; }

}  // namespace engine
