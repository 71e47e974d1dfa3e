#include "platform/physics/Bounds.h"

#include <cmath>

namespace engine {

bool Bounds::Contains(const Vector3& point) const {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(point[i] - center[i]) > extents[i]) return false;
    return true;
}

bool Bounds::Intersects(const Bounds& other) const {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(center[i] - other.center[i]) > extents[i] + other.extents[i]) return false;
    return true;
}

}  // namespace engine
