#pragma once

namespace engine {

// The animator's IK goals, numbered as the game's data number them.
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

}  // namespace engine
