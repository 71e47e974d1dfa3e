#include "platform/math/Vector3.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr double kDegreesPerRadian = 57.295779513082320876798;

double DotD(const Vector3& a, const Vector3& b) {
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

}  // namespace

float Vec3::Angle(const Vector3& from, const Vector3& to) {
    // Products in double: in float, |f|²·|d|² underflows long before its root reaches 1e-15
    // (and overflows for long vectors), so the threshold would never be what it says.
    const double denominator = std::sqrt(DotD(from, from) * DotD(to, to));
    if (denominator < 1e-15) return 0.0f;
    const double cosine = std::clamp(DotD(from, to) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * kDegreesPerRadian);
}

float Vec3::Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }

float Vec3::Magnitude(const Vector3& v) { return static_cast<float>(std::sqrt(DotD(v, v))); }

Vector3 Vec3::Normalized(const Vector3& v) {
    const double length = std::sqrt(DotD(v, v));
    if (length == 0.0) return Zero();
    return {static_cast<float>(v.x / length), static_cast<float>(v.y / length),
            static_cast<float>(v.z / length)};
}

Vector3 Vec3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 delta = target - current;
    const float distance = Magnitude(delta);
    if (distance == 0.0f || (maxDelta >= 0.0f && distance <= maxDelta)) return target;
    return current + delta * (maxDelta / distance);
}

Vector3 Vec3::Lerp(const Vector3& a, const Vector3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Two-term form so that t = 0 and t = 1 land exactly on a and b.
    return a * (1.0f - t) + b * t;
}

}  // namespace engine
