#pragma once

#include <glm/vec2.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Left-handed, y up, z forward, lengths in metres.
using Vector3 = glm::vec3;
using Vector2 = glm::vec2;

struct Vec3 {
    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }

    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    static float Distance(const Vector3& a, const Vector3& b);
    static float Magnitude(const Vector3& v);
    static float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
    // Unit vector along v; the zero vector stays zero.
    static Vector3 Normalized(const Vector3& v);
    static float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
    static Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
    // Steps from current toward target by at most maxDelta without overshooting; a negative
    // maxDelta moves away.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
    // t is clamped to 0..1.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
};

}  // namespace engine
