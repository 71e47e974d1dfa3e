/*
 * Casts rays into a world of boxes and spheres and checks which collider is returned and at what
 * distance. The cases cover the nearest hit, the reach, colliders that are switched off, a start
 * inside a shape, triggers, turned boxes and a caller's filter. Boxes are left at their default
 * size of 1 m, so a ray along an axis meets a face half a metre before the centre.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class RaycastTest : public ::testing::Test {
protected:
    GameObject* Box(const std::string& name, Vector3 at, bool trigger = false) {
        GameObject* go = w.Make(name);
        go->transform()->SetPosition(at);
        w.Add<BoxCollider>(go)->isTrigger = trigger;
        return go;
    }
    // Folds a miss and a hit into one string, so a check can name the expected object or "none".
    std::string Hit(Vector3 origin, Vector3 dir, float reach) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, dir, reach, hit)) return "none";
        return hit.collider->gameObject()->GetName();
    }
    TestWorld w;
};

TEST_F(RaycastTest, HitsTheNearestColliderAlongTheRay) {
    Box("Far", {0, 0, 9});
    Box("Near", {0, 0, 4});
    Box("Aside", {3, 0, 2});
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 3.5, so it is measured in
    // metres and not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject()->GetName(), "Near");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5);
    EXPECT_NEAR(hit.point.z, 3.5f, 1e-5);
}

TEST_F(RaycastTest, ReachInactiveAndInsideRules) {
    GameObject* near = Box("Near", {0, 0, 4});
    Box("Far", {0, 0, 9});
    Box("Around", {0, 0, 0});  // the ray starts inside it
    EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 1}, 3.4f), "none") << "out of reach";
    // Exactly the distance to the near face, 4 - 0.5, so a surface right at the limit of the reach
    // still counts as hit.
    EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 1}, 3.5f), "Near");
    near->SetActive(false);
    EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 1}, 100), "Far");
    // Switched on again so that the disabled collider alone accounts for the next miss.
    near->SetActive(true);
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 1}, 100), "Far");
    EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 0}, 100), "none") << "a zero direction hits nothing";
}

TEST_F(RaycastTest, TriggersSpheresAndTurnedBoxesAreHit) {
    Box("Volume", {0, 0, 5}, true);
    EXPECT_EQ(Hit({0, 0, 0}, {0, 0, 1}, 10), "Volume");

    GameObject* ball = w.Make("Ball");
    ball->transform()->SetPosition({0, 5, 0});
    w.Add<SphereCollider>(ball)->radius = 1;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 10, hit));
    // The centre is 5 m up and the radius 1, so the ray meets the surface at 4.
    EXPECT_NEAR(hit.distance, 4, 1e-5);
    EXPECT_EQ(Hit({1.1f, 0, 0}, {0, 1, 0}, 10), "none");

    // A 1 m box turned 45 degrees about y reaches 0.707 m along x.
    GameObject* turned = Box("Turned", {0, 0, -5});
    turned->transform()->SetRotation(Quat::Euler(0, 45, 0));
    // Without the turn the box would end at x 0.5 and this ray would miss, so the hit shows that
    // the rotation is taken into account.
    EXPECT_EQ(Hit({0.65f, 0, 0}, {0, 0, -1}, 10), "Turned");
    EXPECT_EQ(Hit({0.75f, 0, 0}, {0, 0, -1}, 10), "none");
}

TEST_F(RaycastTest, FilterSkipsRejectedColliders) {
    Box("Near", {0, 0, 4});
    Box("Far", {0, 0, 9});
    RaycastHit hit;
    // The filter returns true for colliders to keep. A rejected one must not stop the ray either,
    // so the search goes on to the box behind it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit,
                                 [](const Collider& c) { return c.gameObject()->GetName() != "Near"; }));
    EXPECT_EQ(hit.collider->gameObject()->GetName(), "Far");
}

}  // namespace
