/*
 * Keeps the IK goals of an animator and runs the passes that set them. In its stage turn
 * RunIKPasses first resets the goals, then calls OnAnimatorIK on the object's other behaviours,
 * layer by layer. Those calls write goals_ through the setters, and SolvedPosition and
 * SolvedRotation later blend from it, so they give this frame's result only after the passes.
 * OnEnable and OnDisable decide whether the stage holds the animator.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ListCopy.h"
#include "platform/core/Log.h"
#include "platform/render/ComponentSystem.h"

namespace engine {

namespace {
// The animator IK stage: the IK passes of every active, enabled animator, once a frame.
using IKStage = ComponentSystem<Animator, &Animator::RunIKPasses>;
// Initializing this constant is what registers the stage; its value is never read.
[[maybe_unused]] const bool registered = [] {
    SystemRegistry::Add(Stage::AnimatorIK, 100, []() -> std::unique_ptr<System> { return std::make_unique<IKStage>(); });
    return true;
}();
}  // namespace

ENGINE_REGISTER(Animator) {
    t.Field("layers", &Animator::layers).Help("Layers in order; IK passes run for those with ikPass on.");
}

Animator::Goal* Animator::Find(AvatarIKGoal goal) {
    return const_cast<Goal*>(static_cast<const Animator*>(this)->Find(goal));
}

// The enum can carry any int, so the index is checked: 4 logs a warning and gives null, on which
// setters do nothing and getters return defaults.
const Animator::Goal* Animator::Find(AvatarIKGoal goal) const {
    const int i = static_cast<int>(goal);
    if (i < 0 || i >= static_cast<int>(goals_.size())) {
        Log::Warning("Animator: no IK goal " + std::to_string(i));
        return nullptr;
    }
    return &goals_[static_cast<size_t>(i)];
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (Goal* g = Find(goal)) g->positionWeight = weight;
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (Goal* g = Find(goal)) g->rotationWeight = weight;
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    if (Goal* g = Find(goal)) g->position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    if (Goal* g = Find(goal)) g->rotation = rotation;
}

float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    const Goal* g = Find(goal);
    return g ? g->positionWeight : 0.0f;
}

float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    const Goal* g = Find(goal);
    return g ? g->rotationWeight : 0.0f;
}

Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    const Goal* g = Find(goal);
    return g ? g->position : Vector3(0, 0, 0);
}

Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    const Goal* g = Find(goal);
    return g ? g->rotation : Quaternion(1, 0, 0, 0);
}

// A destroyed animator's object may be gone already: its pose with it.
bool Animator::Posed(const char* what) const {
    if (!IsDestroyed()) return true;
    Log::Warning(std::string(what) + " on a destroyed Animator ignored");
    return false;
}

Vector3 Animator::SolvedPosition(AvatarIKGoal goal) const {
    if (!Posed("SolvedPosition")) return Vector3(0, 0, 0);
    const Goal* g = Find(goal);
    const Vector3 animated = transform()->position();
    // At animated x 2, goal x 10 and weight 0.25 this gives 4. The animated end is the transform
    // as it is now, not as it was at the reset.
    return g ? Vec3::Lerp(animated, g->position, g->positionWeight) : animated;
}

Quaternion Animator::SolvedRotation(AvatarIKGoal goal) const {
    if (!Posed("SolvedRotation")) return Quaternion(1, 0, 0, 0);
    const Goal* g = Find(goal);
    const Quaternion animated = transform()->rotation();
    return g ? Quat::Slerp(animated, g->rotation, g->rotationWeight) : animated;
}

bool Animator::IsIKPassOn(int layer) const {
    return layer >= 0 && layer < layerCount() && layers[static_cast<size_t>(layer)].ikPass;
}

void Animator::SetIKPass(int layer, bool on) {
    if (layer < 0) return;
    // Switching a layer past the end adds the ones between: with one layer, SetIKPass(2, true)
    // makes three, and layer 1 is unnamed with its pass off.
    if (layer >= layerCount()) layers.resize(static_cast<size_t>(layer) + 1);
    layers[static_cast<size_t>(layer)].ikPass = on;
}

void Animator::RunIKPasses() {
    if (!Posed("RunIKPasses")) return;
    // Runs even when no layer has its pass on; otherwise last frame's goals and weights would
    // linger.
    for (Goal& g : goals_) g = Goal{transform()->position(), transform()->rotation(), 0, 0};
    for (int layer = 0; layer < layerCount(); ++layer) {
        if (!IsIKPassOn(layer)) continue;
        // A copy: a pass may add components to the object.
        const ListCopy<Component> components(gameObject()->Components());
        // The copy also holds behaviours that an earlier pass disabled or destroyed, so each is
        // checked at its turn. One added during a pass waits for the next layer's copy.
        for (size_t i = 0; i < components.size(); ++i) {
            if (!isActiveAndEnabled()) break;  // a pass switched the animator off
            auto* b = ObjectCast<Behaviour>(components[i]);
            if (!b || b == this || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
            Engine::Safely("OnAnimatorIK", b, [&] { b->OnAnimatorIK(layer); });
        }
        // The break above leaves only the component loop; this one stops the remaining layers too.
        if (!isActiveAndEnabled()) break;
    }
}

void Animator::OnEnable() { IKStage::Join(this); }

// Leaving during the stage is allowed: the running stage then checks membership before each turn.
void Animator::OnDisable() { IKStage::Leave(this); }

}  // namespace engine
