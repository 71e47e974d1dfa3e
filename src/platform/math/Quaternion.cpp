/*
 * Builds, blends and reads rotations, mostly in double precision. Inputs are widened to glm's
 * double types, and results leave through ToFloat, which scales them to unit length and turns a
 * zero quaternion into the identity. AxisTurn and TurnFromForward supply the basic turns, and
 * Wrap360 brings the angles of EulerAngles into range. No state is kept between calls.
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

constexpr double kPi = 3.141592653589793238462643;

double Radians(double degrees) { return degrees * (kPi / 180.0); }
double Degrees(double radians) { return radians * (180.0 / kPi); }

// A quaternion holds half the angle: 90 degrees about y gives w = y = 0.707. The axis must have
// length 1, or the angle comes out wrong.
glm::dquat AxisTurn(double degrees, const glm::dvec3& unitAxis) {
    const double half = Radians(degrees) * 0.5;
    const double s = std::sin(half);
    return {std::cos(half), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s};
}

// Into [0, 360) as a float: a value just under 360 in double may round up to 360 in float.
float Wrap360(double degrees) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

Quaternion ToFloat(const glm::dquat& q) {
    const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (length == 0.0) return Quat::Identity();
    return {static_cast<float>(q.w / length), static_cast<float>(q.x / length),
            static_cast<float>(q.y / length), static_cast<float>(q.z / length)};
}

// Shortest turn of +z onto the unit vector `to`; half-way round it turns about y.
glm::dquat TurnFromForward(const glm::dvec3& to) {
    const double cosine = to.z;
    // For opposite vectors both 1 + cosine and the cross product vanish, leaving nothing to
    // normalize.
    if (cosine < -1.0 + 1e-12) return {0.0, 0.0, 1.0, 0.0};
    const glm::dvec3 axis = glm::cross(glm::dvec3(0.0, 0.0, 1.0), to);
    // (1 + cos a, axis * sin a) points the same way as (cos a/2, axis * sin a/2), so normalizing
    // halves the angle without trigonometry. For `to` = +x this is (1, 0, 1, 0), a 90 degree turn
    // about y.
    return glm::normalize(glm::dquat(1.0 + cosine, axis.x, axis.y, axis.z));
}

}  // namespace

Quaternion Quat::Identity() { return {1.0f, 0.0f, 0.0f, 0.0f}; }

Quaternion Quat::Euler(float x, float y, float z) {
    const glm::dquat qy = AxisTurn(y, {0.0, 1.0, 0.0});
    const glm::dquat qx = AxisTurn(x, {1.0, 0.0, 0.0});
    const glm::dquat qz = AxisTurn(z, {0.0, 0.0, 1.0});
    return ToFloat(qy * qx * qz);
}

Quaternion Quat::Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 Quat::EulerAngles(const Quaternion& q) {
    glm::dquat d(q.w, q.x, q.y, q.z);
    const double length = std::sqrt(d.w * d.w + d.x * d.x + d.y * d.y + d.z * d.z);
    if (length == 0.0) return Vec3::Zero();
    // The matrix entries below hold only for a unit quaternion.
    d /= length;
    // Entries of the rotation matrix Ry*Rx*Rz: m12 = -sin x, m02/m22 = cos x (sin y, cos y),
    // m10/m11 = cos x (sin z, cos z).
    const double m00 = 1.0 - 2.0 * (d.y * d.y + d.z * d.z);
    const double m01 = 2.0 * (d.x * d.y - d.w * d.z);
    const double m02 = 2.0 * (d.x * d.z + d.w * d.y);
    const double m10 = 2.0 * (d.x * d.y + d.w * d.z);
    const double m11 = 1.0 - 2.0 * (d.x * d.x + d.z * d.z);
    const double m12 = 2.0 * (d.y * d.z - d.w * d.x);
    const double m22 = 1.0 - 2.0 * (d.x * d.x + d.y * d.y);

    // Never negative, which is what keeps x within -90..90.
    const double cosX = std::hypot(m10, m11);
    if (cosX < 1e-6) {
        // x = ±90: the first row holds (cos, ±sin) of y ∓ z; put it all into y.
        const double sinX = -m12;
        // Euler(90, 50, 20) reads back as (90, 30, 0), and Euler(-90, 50, 20) as (270, 70, 0): the
        // same rotations with z folded into y.
        const double y = sinX > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        return {Wrap360(sinX > 0.0 ? 90.0 : -90.0), Wrap360(Degrees(y)), 0.0f};
    }
    // atan2 stays accurate near ±90 and, unlike asin, accepts a sine that rounding has pushed past
    // 1.
    const double x = std::atan2(-m12, cosX);
    const double y = std::atan2(m02, m22);
    const double z = std::atan2(m10, m11);
    return {Wrap360(Degrees(x)), Wrap360(Degrees(y)), Wrap360(Degrees(z))};
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    const glm::dvec3 a(axis);
    const double length = glm::length(a);
    if (length == 0.0) return Identity();
    return ToFloat(AxisTurn(degrees, a / length));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    const double s = std::clamp(double(t), 0.0, 1.0);
    const glm::dquat from(a.w, a.x, a.y, a.z);
    glm::dquat to(b.w, b.x, b.y, b.z);
    double cosine = glm::dot(from, to);
    // q and -q are the same rotation; flipping one end makes the blend take the shorter way round.
    if (cosine < 0.0) {
        to = -to;
        cosine = -cosine;
    }
    // Nearly the same rotation: the sine below vanishes, and a straight blend is as good.
    if (cosine > 1.0 - 1e-9) return ToFloat(from * (1.0 - s) + to * s);
    const double angle = std::acos(std::min(cosine, 1.0));
    const double sine = std::sin(angle);
    return ToFloat(from * (std::sin((1.0 - s) * angle) / sine) + to * (std::sin(s * angle) / sine));
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    const glm::dvec3 f(forward);
    const double forwardLength = glm::length(f);
    if (forwardLength == 0.0) return Identity();
    const glm::dvec3 z = f / forwardLength;
    const glm::dvec3 u(up);
    const double upLength = glm::length(u);
    // A zero up leaves `side` zero, so it takes the same way out as an up parallel to forward.
    const glm::dvec3 side = upLength == 0.0 ? glm::dvec3(0.0) : glm::cross(u / upLength, z);
    const double sideLength = glm::length(side);
    if (sideLength < 1e-6) return ToFloat(TurnFromForward(z));
    const glm::dvec3 x = side / sideLength;
    // Unit length already, as z and x are perpendicular unit vectors.
    const glm::dvec3 y = glm::cross(z, x);
    return ToFloat(glm::quat_cast(glm::dmat3(x, y, z)));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    // The dot product is the cosine of half the angle between the rotations, hence the doubling
    // below: 90 degrees apart gives 0.707, and acos gives 45. The cap keeps rounding from taking
    // acos out of its domain.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    if (d > 0.999999f) return 0.0f;
    return 2.0f * std::acos(d) * 57.29578f;
}

Quaternion Quat::Normalized(const Quaternion& q) { return ToFloat(glm::dquat(q.w, q.x, q.y, q.z)); }

}  // namespace engine
