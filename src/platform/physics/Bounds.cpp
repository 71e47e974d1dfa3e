#include "platform/physics/Bounds.h"

#include <cmath>

namespace engine {

bool Bounds::Intersects(const Bounds& other) const {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(center[i] - other.center[i]) > extents[i] + other.extents[i]) return false;
    return true;
}

}  // namespace engine
