#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/math/Vector3.h"

namespace engine {

// Unit quaternion; note glm's constructor order is (w, x, y, z).
using Quaternion = glm::quat;

// Rotations follow the game data's convention: Euler angles in degrees, applied Z first, then X,
// then Y, all about world axes (q = Ry * Rx * Rz). Positive angles turn clockwise seen from the
// positive end of the axis, so a 90 degree Y turn takes forward (z) to right (x).
struct Quat {
    static Quaternion Identity();
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees);
    // Angles that Euler turns back into q, each in [0, 360). x is read in -90..90 (so as
    // 0..90 or 270..360); at x = ±90, where only y and z together are fixed, z is 0.
    static Vector3 EulerAngles(const Quaternion& q);
    // A zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // t is clamped to 0..1; takes the shorter arc; the result is normalized.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Rotation whose z axis is forward and whose y axis is up made perpendicular to it. A zero
    // forward gives the identity; a forward along up gives the shortest turn of z onto forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up());
    // Angle in degrees between two rotations; either sign of a quaternion is the same rotation,
    // and anything closer than about 0.16 degree reads as 0.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
    static Quaternion Normalized(const Quaternion& q);
    static Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }
    static Vector3 Forward(const Quaternion& q) { return q * Vec3::Forward(); }
    static Vector3 Up(const Quaternion& q) { return q * Vec3::Up(); }
    static Vector3 Right(const Quaternion& q) { return q * Vec3::Right(); }
};

}  // namespace engine
