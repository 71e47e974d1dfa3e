/*
 * Carries a raycast's result, which Physics::Raycast fills only on a hit.
 */
#pragma once

#include "platform/math/Vector3.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    float distance = 0;
};

}  // namespace engine
