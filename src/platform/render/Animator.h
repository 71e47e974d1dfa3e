#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/AnimatorLayer.h"
#include "platform/render/AvatarIKGoal.h"

namespace engine {

// Drives a character's pose. What the game sees of it is the IK pass: each frame, for every
// layer with its IK pass on, OnAnimatorIK(layer) goes to every enabled Behaviour of the
// animator's object, which sets the IK goals. Goals are set anew each frame: before the first
// pass every weight is 0 and every goal sits at the animator's own pose, so a goal that no
// pass sets is left to the animation. Weights are kept as given; the solve reads them
// clamped to 0..1.
class Animator : public Behaviour {
    ENGINE_OBJECT(Animator, Behaviour)
public:
    std::vector<AnimatorLayer> layers{AnimatorLayer{"Base Layer", false}};

    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;

    // Where the goal ends up after this frame's passes: the animator's own pose moved toward
    // the IK goal by its weight.
    Vector3 SolvedPosition(AvatarIKGoal goal) const;
    Quaternion SolvedRotation(AvatarIKGoal goal) const;

    int layerCount() const { return static_cast<int>(layers.size()); }
    bool IsIKPassOn(int layer) const;
    void SetIKPass(int layer, bool on);

    // This frame's IK passes; the animator stage calls it for every active, enabled animator.
    void RunIKPasses();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Goal {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    bool Posed(const char* what) const;
    Goal* Find(AvatarIKGoal goal);
    const Goal* Find(AvatarIKGoal goal) const;
    std::array<Goal, 4> goals_{};
};

}  // namespace engine
