/*
 * Checks two presentation components in a small simulated world: a camera post effect and a
 * component that steers an animator's hands by IK. A test builds objects in a TestWorld, sets
 * public fields, then steps the world or calls a callback directly, and reads the outcome from an
 * image or from the animator's IK state. The IK tests share a fixture whose driver starts
 * inactive, so targets and weights can be set before Wake turns it on. The last test pins the
 * field names, headings, ranges and defaults registered for scene files.
 */
#include <gtest/gtest.h>

#include "Scripts/CameraNoiseEffect.h"
#include "Scripts/HandsIKSteering.h"
#include "game/flow/SceneFields.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(CameraNoiseEffectTest, WithoutMaterialThePictureIsUnchanged) {
    TestWorld w;
    GameObject* go = w.Make("FpsCamera");
    auto* camera = w.Add<Camera>(go);
    camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
    auto* effect = w.Add<CameraNoiseEffect>(go);
    w.Step();
    EXPECT_EQ(camera->lastImage(), RenderTexture(camera->imageWidth, camera->imageHeight, camera->backgroundColor));

    // The material arrives after a frame has already been shown, so the effect has to pick up its
    // field while running. Inverting the background gives 1 - 0.2 = 0.8 for red and 1 - 0.6 = 0.4
    // for blue.
    effect->noiseMaterial = Material::Create("Noise", {"invert"});
    w.Step();
    const Color inverted = camera->lastImage().GetPixel(0, 0);
    EXPECT_NEAR(inverted.r, 0.8f, 1e-6f);
    EXPECT_NEAR(inverted.b, 0.4f, 1e-6f);
}

TEST(CameraNoiseEffectTest, MaterialRunsEveryPassOnTheSource) {
    TestWorld w;
    auto noise = Material::Create("Noise", {"noise", "invert"});
    RenderTexture source(4, 4, Color(0.5f, 0.5f, 0.5f, 1));
    RenderTexture expected;
    // The expected picture is made with the same material, so the equality below needs the noise
    // to give the same pixels for the same source on both runs.
    Graphics::Blit(source, expected, *noise);
    RenderTexture destination;
    GameObject* go = w.Make("Effect");
    auto* effect = w.Add<CameraNoiseEffect>(go);
    effect->noiseMaterial = noise;
    effect->OnRenderImage(source, destination);
    EXPECT_EQ(destination, expected);
    // Inverting 0.5 grey gives 0.5 again, so a change of colour has to come from the noise pass;
    // running the last pass alone would not show one.
    EXPECT_NE(destination, source);
}

class HandsIKSteeringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Made inactive, so a test can fill in the targets before the component first runs.
        driver = w.Make("Driver", nullptr, false);
        hands = w.Add<HandsIKSteering>(driver);
        left = w.Make("WheelLeft")->transform();
        left->SetPosition({-0.2f, 1.0f, 0.5f});
        left->SetRotation(Quat::Euler(0, 0, 30));
        right = w.Make("WheelRight")->transform();
        right->SetPosition({0.2f, 1.0f, 0.5f});
        right->SetRotation(Quat::Euler(0, 0, -30));
        // Kept away from both wheel targets, so a hand left at the driver's position cannot be
        // mistaken for one that reached its target.
        driver->transform()->SetPosition({0, 0.5f, 0});
    }
    // Wakes the driver (its animator comes along) with the IK pass on.
    Animator* Wake() {
        driver->SetActive(true);
        Animator* animator = driver->GetComponent<Animator>();
        animator->SetIKPass(0, true);
        return animator;
    }

    TestWorld w;
    GameObject* driver = nullptr;
    HandsIKSteering* hands = nullptr;
    Transform* left = nullptr;
    Transform* right = nullptr;
};

// SetUp adds no Animator to the driver, so the one counted here came with the steering component.
// The second object has its own before the component is added and must not end up with two.
TEST_F(HandsIKSteeringTest, BringsItsAnimatorAlongOnlyWhenThereIsNone) {
    Wake();
    EXPECT_EQ(driver->GetComponents<Animator>().size(), 1u);

    GameObject* other = w.Make("Other");
    w.Add<Animator>(other);
    w.Add<HandsIKSteering>(other);
    EXPECT_EQ(other->GetComponents<Animator>().size(), 1u);
}

TEST_F(HandsIKSteeringTest, HandsGoOntoTheirTargetsByWeight) {
    struct Case { const char* what; bool leftSet; bool rightSet; float leftWeight; float rightWeight; };
    // The weights in the last case lie outside the registered 0 to 1 range and are expected on the
    // animator unchanged.
    for (const Case& c : {Case{"both full", true, true, 1, 1}, Case{"left off by weight", true, true, 0, 1},
                          Case{"only right target", false, true, 1, 1}, Case{"unclamped", true, true, 1.5f, -0.5f}}) {
        SCOPED_TRACE(c.what);
        hands->leftHandTarget = c.leftSet ? Ref<Transform>(left) : Ref<Transform>();
        hands->rightHandTarget = c.rightSet ? Ref<Transform>(right) : Ref<Transform>();
        hands->leftHandWeight = c.leftWeight;
        hands->rightHandWeight = c.rightWeight;
        // The first case wakes the driver and the later ones reuse it awake, so changed targets
        // and weights must take effect on a running component.
        Animator* animator = driver->activeSelf() ? driver->GetComponent<Animator>().get() : Wake();
        w.Step();

        const AvatarIKGoal L = AvatarIKGoal::LeftHand, R = AvatarIKGoal::RightHand;
        // A missing target counts as weight 0 whatever the field says: the third case sets the
        // left weight to 1 and still expects 0. The right target is set in all four cases, so its
        // checks need no such condition.
        EXPECT_EQ(animator->GetIKPositionWeight(L), c.leftSet ? c.leftWeight : 0.0f);
        EXPECT_EQ(animator->GetIKRotationWeight(L), c.leftSet ? c.leftWeight : 0.0f);
        EXPECT_EQ(animator->GetIKPositionWeight(R), c.rightWeight);
        EXPECT_EQ(animator->GetIKRotationWeight(R), c.rightWeight);
        EXPECT_EQ(animator->GetIKPosition(R), right->position());
        EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.0f);
        // The solved position is compared only where the answer is plain: on the target at full
        // weight, at the driver's own position at none. The 1.5 case matches neither branch.
        if (c.leftSet && c.leftWeight == 1) {
            EXPECT_LT(Vec3::Distance(animator->SolvedPosition(L), left->position()), 1e-5f);
        } else if (c.leftWeight == 0 || !c.leftSet) {
            EXPECT_EQ(animator->SolvedPosition(L), driver->transform()->position()) << "left to the animation";
        }
    }
}

TEST_F(HandsIKSteeringTest, OffsetTurnsTheHandAboutTheTargetsOwnAxes) {
    hands->rightHandTarget = Ref<Transform>(right);
    hands->rightHandRotationOffset = {0, 90, 0};
    Animator* animator = Wake();
    w.Step();
    const Quaternion hand = animator->GetIKRotation(AvatarIKGoal::RightHand);
    // A quarter turn about the target's own up axis takes its forward onto its right.
    EXPECT_LT(Vec3::Distance(Quat::Forward(hand), right->right()), 1e-5f);
    // The target leans 30 degrees, which tells the two orders of rotation apart. Turning about its
    // own up axis leaves that axis at about (0.5, 0.87, 0); turning about the world's up axis
    // would swing it to about (0, 0.87, -0.5).
    EXPECT_LT(Vec3::Distance(Quat::Up(hand), right->up()), 1e-5f);
}

TEST_F(HandsIKSteeringTest, DestroyedTargetOrAnimatorCountsAsMissing) {
    hands->leftHandTarget = Ref<Transform>(left);
    hands->rightHandTarget = Ref<Transform>(right);
    Animator* animator = Wake();
    w.engine.Destroy(left->gameObject());
    // The first step ends with the target gone, and the second runs the IK without it.
    w.Step(2);  // destruction comes at the end of the frame
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);

    w.engine.Destroy(animator);
    w.Step(2);
    hands->OnAnimatorIK(0);  // nothing to drive: no effect, no fault
}

TEST_F(HandsIKSteeringTest, RegisteredForSceneFiles) {
    const TypeInfo& type = HandsIKSteering::StaticType();
    const FieldLayout expected{{"leftHandTarget", "IK Targets"},
                               {"rightHandTarget", "IK Targets"},
                               {"leftHandWeight", "IK Settings"},
                               {"rightHandWeight", "IK Settings"},
                               {"leftHandRotationOffset", "Optional Rotation Offset"},
                               {"rightHandRotationOffset", "Optional Rotation Offset"}};
    // The comparison covers order as well as names and headings, so moving a field in the
    // registration fails here.
    EXPECT_EQ(SceneFields(type), expected);
    for (const char* weight : {"leftHandWeight", "rightHandWeight"}) {
        const FieldInfo* info = type.FindField(weight);
        EXPECT_TRUE(info->hasRange) << weight;
        EXPECT_EQ(info->rangeMin, 0.0f) << weight;
        EXPECT_EQ(info->rangeMax, 1.0f) << weight;
    }
    HandsIKSteering fresh;
    EXPECT_EQ(fresh.leftHandWeight, 1.0f);
    EXPECT_EQ(fresh.rightHandWeight, 1.0f);
    EXPECT_EQ(fresh.leftHandRotationOffset, Vec3::Zero());
    EXPECT_EQ(fresh.rightHandRotationOffset, Vec3::Zero());
    EXPECT_NE(CameraNoiseEffect::StaticType().FindField("noiseMaterial"), nullptr);
}

}  // namespace
