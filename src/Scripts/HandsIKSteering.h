#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Animator.h"

// Pulls a character's hands onto two points of a steering wheel during the animator's IK pass.
// Needs an animator on its object and brings one along when there is none.
class HandsIKSteering : public engine::Behaviour {
    ENGINE_OBJECT(HandsIKSteering, engine::Behaviour)
private:
    engine::Ref<engine::Animator> animator;

public:
    engine::Ref<engine::Transform> leftHandTarget;
    engine::Ref<engine::Transform> rightHandTarget;
    float leftHandWeight = 1.0f;
    float rightHandWeight = 1.0f;
    engine::Vector3 leftHandRotationOffset{0, 0, 0};
    engine::Vector3 rightHandRotationOffset{0, 0, 0};

    void Awake() override;
    void OnAnimatorIK(int layer) override;

private:
    // An offset as a rotation, kept while the offset stays: the pass asks for it every frame.
    struct Turn {
        bool known = false;
        engine::Vector3 offset{0, 0, 0};
        engine::Quaternion rotation{1, 0, 0, 0};
    };
    void PullHand(engine::AvatarIKGoal goal, const engine::Transform& target, float weight,
                  const engine::Vector3& rotationOffset, Turn& turn);
    Turn leftTurn_, rightTurn_;
};
