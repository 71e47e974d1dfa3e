// The box rejects in front of the exact overlap and ray tests must never turn a hit into a miss,
// or an arrival or an aimed item would move by a frame: shapes are swept across the moment of
// touching, at the origin and far from it, upright and turned.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

using namespace engine;

namespace {

struct Place {
    const char* name;
    Vector3 at;
    Quaternion turn;
};

const Place kPlaces[] = {
    {"upright at the origin", {0, 0, 0}, {1, 0, 0, 0}},
    {"turned at the origin", {0, 0, 0}, Quat::Normalized(Quaternion(0.9f, 0.1f, 0.4f, 0.2f))},
    {"upright far out", {1500.25f, -3.5f, -2200.75f}, {1, 0, 0, 0}},
    {"turned far out", {1500.25f, -3.5f, -2200.75f}, Quat::Normalized(Quaternion(0.7f, 0.0f, 0.7f, 0.1f))},
};

class BoundsRejectTest : public ::testing::TestWithParam<Place> {};

TEST_P(BoundsRejectTest, ShapesThatOverlapAreNeverFarApart) {
    const Place& p = GetParam();
    const ColliderShape box = ColliderShape::Box(p.at, p.turn, {1.5f, 0.5f, 2.0f});
    int overlaps = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int k = -200; k <= 200; ++k) {
            Vector3 offset(0);
            offset[axis] = 2.5f + static_cast<float>(k) * 1e-5f;
            const ColliderShape others[] = {ColliderShape::Box(p.at + offset, p.turn, {1, 1, 1}),
                                            ColliderShape::Box(p.at + offset, {1, 0, 0, 0}, {0.5f, 0.5f, 0.5f}),
                                            ColliderShape::Sphere(p.at + offset, 1.0f)};
            for (const ColliderShape& other : others) {
                if (!box.Overlaps(other)) continue;
                ++overlaps;
                EXPECT_FALSE(Bounds::FarApart(box.WorldBounds(), other.WorldBounds())) << "axis " << axis << " step " << k;
            }
        }
    }
    EXPECT_GT(overlaps, 0);  // the sweep crossed the moment of touching
}

TEST_P(BoundsRejectTest, ARayThatHitsIsNeverRejected) {
    const Place& p = GetParam();
    const ColliderShape shapes[] = {ColliderShape::Box(p.at, p.turn, {1.5f, 0.5f, 2.0f}), ColliderShape::Sphere(p.at, 1.25f)};
    int hits = 0;
    for (const ColliderShape& shape : shapes) {
        const Bounds bounds = shape.WorldBounds();
        for (int k = -300; k <= 300; ++k) {
            // Across the whole side, the box's true edge somewhere in it, and near its
            // outer box's edge; reaching just as far as the surface.
            const float across = static_cast<float>(k + 300) / 600.0f * (2 * bounds.extents.y + 0.2f) - bounds.extents.y - 0.1f;
            const float side = k % 2 ? across : bounds.extents.y + static_cast<float>(k) * 1e-5f;
            const Vector3 origin = p.at + Vector3(-10, side, 0.25f);
            const Vector3 direction = Vec3::Normalized(Vector3(1, 0, 0.001f));
            for (float reach : {10.0f - bounds.extents.x + static_cast<float>(k) * 1e-5f, 50.0f}) {
                if (!shape.Raycast(origin, direction, reach)) continue;
                ++hits;
                EXPECT_TRUE(bounds.RayMayHit(origin, direction, reach)) << "step " << k << " reach " << reach;
            }
        }
    }
    EXPECT_GT(hits, 0);
}

TEST(BoundsReject, ClearlySeparatedShapesAndMissedRaysAreRejected) {
    const Bounds a{{0, 0, 0}, {1, 1, 1}}, b{{3, 0, 0}, {1, 1, 1}};
    EXPECT_TRUE(Bounds::FarApart(a, b));
    EXPECT_FALSE(Bounds::FarApart(a, Bounds{{2, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(a.RayMayHit({-5, 3, 0}, {1, 0, 0}, 100));
    EXPECT_FALSE(a.RayMayHit({-5, 0, 0}, {1, 0, 0}, 3));
    EXPECT_TRUE(a.RayMayHit({-5, 0, 0}, {1, 0, 0}, 4));
}

INSTANTIATE_TEST_SUITE_P(Places, BoundsRejectTest, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
