#include "Scripts/HandsIKSteering.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"

using namespace engine;

ENGINE_REGISTER(HandsIKSteering) {
    t.Private("animator", &HandsIKSteering::animator);
    t.Heading("IK Targets");
    t.Field("leftHandTarget", &HandsIKSteering::leftHandTarget);
    t.Field("rightHandTarget", &HandsIKSteering::rightHandTarget);
    t.Heading("IK Settings");
    t.Field("leftHandWeight", &HandsIKSteering::leftHandWeight).Range(0, 1);
    t.Field("rightHandWeight", &HandsIKSteering::rightHandWeight).Range(0, 1);
    t.Heading("Optional Rotation Offset");
    t.Field("leftHandRotationOffset", &HandsIKSteering::leftHandRotationOffset);
    t.Field("rightHandRotationOffset", &HandsIKSteering::rightHandRotationOffset);
}

void HandsIKSteering::Awake() {
    // The component cannot work without an animator, so it brings one when the object has none.
    if (!GetComponent<Animator>()) gameObject()->AddComponent<Animator>();
    animator = Ref<Animator>(GetComponent<Animator>());
}

void HandsIKSteering::OnAnimatorIK(int /*layer*/) {
    if (!animator.exists()) return;
    if (leftHandTarget.exists())
        PullHand(AvatarIKGoal::LeftHand, *leftHandTarget, leftHandWeight, leftHandRotationOffset, leftTurn_);
    if (rightHandTarget.exists())
        PullHand(AvatarIKGoal::RightHand, *rightHandTarget, rightHandWeight, rightHandRotationOffset, rightTurn_);
}

void HandsIKSteering::PullHand(AvatarIKGoal goal, const Transform& target, float weight, const Vector3& rotationOffset,
                               Turn& turn) {
    animator->SetIKPositionWeight(goal, weight);
    animator->SetIKRotationWeight(goal, weight);
    animator->SetIKPosition(goal, target.position());
    // By the bits: -0 and 0 may turn out apart.
    if (!turn.known || std::memcmp(&rotationOffset, &turn.offset, sizeof turn.offset) != 0)
        turn = {true, rotationOffset, Quat::Euler(rotationOffset)};
    // On the right, so the offset turns the hand about the target's own axes.
    animator->SetIKRotation(goal, target.rotation() * turn.rotation);
}
