/*
 * Tests world-space boxes and spheres for overlap, containment and ray entry. A box facing a
 * sphere, point or ray is handled by bringing the other into the box's own frame; two boxes are
 * compared by their shadows on candidate axes. The tests rely on unit rotations and non-negative
 * sizes, which Box() and Sphere() establish.
 */
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

std::array<Vector3, 3> Axes(const Quaternion& q) { return {Quat::Right(q), Quat::Up(q), Quat::Forward(q)}; }

// Half length of the box's shadow on `axis`.
float Projection(const ColliderShape& box, const std::array<Vector3, 3>& axes, const Vector3& axis) {
    float r = 0;
    // Each box axis adds its half extent times its share along the unit `axis`: halves of 0.5
    // turned 45 degrees give 0.354 + 0.354 = 0.707.
    for (int k = 0; k < 3; ++k) r += box.halfExtents[k] * std::fabs(Vec3::Dot(axes[k], axis));
    return r;
}

// Two boxes are apart exactly when their shadows are disjoint on a face normal of either or on a
// cross product of their edges, 15 axes at most. One such axis settles it; the strict comparison
// lets touching boxes overlap.
bool BoxesOverlap(const ColliderShape& a, const ColliderShape& b) {
    const auto aa = Axes(a.rotation), ba = Axes(b.rotation);
    const Vector3 d = b.center - a.center;
    auto separated = [&](const Vector3& axis) {
        return std::fabs(Vec3::Dot(d, axis)) > Projection(a, aa, axis) + Projection(b, ba, axis);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(aa[i]) || separated(ba[i])) return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const Vector3 axis = Vec3::Cross(aa[i], ba[j]);
            // Parallel edges give no new axis; the face axes above already decide.
            if (Vec3::SqrMagnitude(axis) < 1e-10f) continue;
            if (separated(Vec3::Normalized(axis))) return false;
        }
    }
    return true;
}

Vector3 ToBoxSpace(const ColliderShape& box, const Vector3& world) {
    return Quat::Rotate(Quat::Inverse(box.rotation), world - box.center);
}

bool SphereBoxOverlap(const ColliderShape& sphere, const ColliderShape& box) {
    const Vector3 local = ToBoxSpace(box, sphere.center);
    // The box point nearest the sphere's centre; a centre inside the box is its own nearest point,
    // giving distance 0.
    const Vector3 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    return Vec3::SqrMagnitude(local - nearest) <= sphere.radius * sphere.radius;
}

}  // namespace

ColliderShape ColliderShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.rotation = Quat::Normalized(rotation);
    // A negative half extent would reverse the clamp range and fail every containment test, so
    // only its size counts.
    s.halfExtents = glm::abs(halfExtents);
    return s;
}

ColliderShape ColliderShape::Sphere(const Vector3& center, float radius) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

Bounds ColliderShape::WorldBounds() const {
    if (kind == Kind::Sphere) return {center, Vector3(radius)};
    const auto axes = Axes(rotation);
    Vector3 e(0);
    for (int i = 0; i < 3; ++i) e[i] = Projection(*this, axes, Vector3(i == 0, i == 1, i == 2));
    return {center, e};
}

bool ColliderShape::Overlaps(const ColliderShape& other) const {
    if (kind == Kind::Sphere && other.kind == Kind::Sphere) {
        const float r = radius + other.radius;
        return Vec3::SqrMagnitude(center - other.center) <= r * r;
    }
    if (kind == Kind::Sphere) return SphereBoxOverlap(*this, other);
    if (other.kind == Kind::Sphere) return SphereBoxOverlap(other, *this);
    return BoxesOverlap(*this, other);
}

bool ColliderShape::Contains(const Vector3& point) const {
    if (kind == Kind::Sphere) return Vec3::SqrMagnitude(point - center) <= radius * radius;
    const Vector3 local = ToBoxSpace(*this, point);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(local[i]) > halfExtents[i]) return false;
    return true;
}

std::optional<float> ColliderShape::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) const {
    if (Contains(origin)) return std::nullopt;
    float enter = 0;
    if (kind == Kind::Sphere) {
        // Solves t² + 2bt + c = 0 for a unit direction. The origin is outside, so b > 0 means
        // heading away, and the smaller root is the entry. From 5 away with radius 1: b = -5, c =
        // 24, disc = 1, enter = 4.
        const Vector3 m = origin - center;
        const float b = Vec3::Dot(m, direction);
        const float c = Vec3::Dot(m, m) - radius * radius;
        const float disc = b * b - c;
        if (b > 0 || disc < 0) return std::nullopt;
        enter = -b - std::sqrt(disc);
    } else {
        // Slabs in the box's own frame.
        const Vector3 o = ToBoxSpace(*this, origin);
        const Vector3 d = Quat::Rotate(Quat::Inverse(rotation), direction);
        float lo = 0, hi = maxDistance;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to these faces never crosses them: it misses unless it starts between
            // them, and the division below must be skipped.
            if (std::fabs(d[i]) < 1e-12f) {
                if (std::fabs(o[i]) > halfExtents[i]) return std::nullopt;
                continue;
            }
            float t1 = (-halfExtents[i] - o[i]) / d[i];
            float t2 = (halfExtents[i] - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            // lo is the latest entry and hi the earliest exit so far; once they cross, the ray has
            // left one slab before entering another.
            lo = std::max(lo, t1);
            hi = std::min(hi, t2);
            if (lo > hi) return std::nullopt;
        }
        enter = lo;
    }
    if (enter < 0 || enter > maxDistance) return std::nullopt;
    return enter;
}

}  // namespace engine
