#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

constexpr float kTol = 1e-5f;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = kTol) {
    if (Vec3::Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// Same rotation, either sign.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tol = kTol) {
    const float d = std::fabs(Quat::Dot(a, b));
    if (1.0f - d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "|dot| = " << d << " for (" << a.w << ", " << a.x << ", "
                                         << a.y << ", " << a.z << ") and (" << b.w << ", " << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Angles compared on the circle, so 359.99999 and 0 agree.
::testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected, float tol = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        const float diff = std::fabs(std::remainder(actual[i] - expected[i], 360.0f));
        if (diff > tol) {
            return ::testing::AssertionFailure() << "angle " << i << ": " << actual[i] << " is not "
                                                 << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------- vectors

struct VectorAngleCase {
    std::string name;
    Vector3 from, to;
    float degrees;
};

class VectorAngleTest : public ::testing::TestWithParam<VectorAngleCase> {};

TEST_P(VectorAngleTest, MatchesHandValue) {
    const VectorAngleCase& c = GetParam();
    EXPECT_NEAR(Vec3::Angle(c.from, c.to), c.degrees, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(c.to, c.from), c.degrees, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Vec3, VectorAngleTest,
    ::testing::Values(VectorAngleCase{"Zero", {0, 0, 0}, {0, 0, 1}, 0.0f},
                      VectorAngleCase{"BothZero", {0, 0, 0}, {0, 0, 0}, 0.0f},
                      // √(|f|²|d|²) = 1e-16: under the threshold although the vectors are at 90.
                      VectorAngleCase{"BelowThreshold", {1e-8f, 0, 0}, {0, 1e-8f, 0}, 0.0f},
                      // √ = 1e-14: over it, so the true angle even though |f|²|d|² is 1e-28.
                      VectorAngleCase{"AboveThreshold", {1e-7f, 0, 0}, {0, 1e-7f, 0}, 90.0f},
                      VectorAngleCase{"Parallel", {0, 0, 2}, {0, 0, 5}, 0.0f},
                      VectorAngleCase{"Opposite", {1, 2, 3}, {-2, -4, -6}, 180.0f},
                      VectorAngleCase{"Perpendicular", {3, 0, 0}, {0, 0, 0.5f}, 90.0f},
                      VectorAngleCase{"FortyFive", {1, 0, 0}, {1, 1, 0}, 45.0f},
                      VectorAngleCase{"Sixty", {1, 0, 0}, {1, std::sqrt(3.0f), 0}, 60.0f},
                      // Squares beyond float range must not turn every angle into 90.
                      VectorAngleCase{"Long", {3e19f, 0, 0}, {3e19f, 3e19f, 0}, 45.0f}),
    [](const auto& info) { return info.param.name; });

TEST(Vec3Test, NormalizedKeepsZeroAndScalesTheRest) {
    EXPECT_EQ(Vec3::Normalized(Vec3::Zero()), Vec3::Zero());
    EXPECT_TRUE(Near(Vec3::Normalized({3, 0, 4}), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(Near(Vec3::Normalized({1e-30f, 0, 0}), {1, 0, 0}));
    EXPECT_FLOAT_EQ(Vec3::Magnitude({2, 3, 6}), 7.0f);
    EXPECT_FLOAT_EQ(Vec3::Distance({1, 1, 1}, {3, 4, 7}), 7.0f);
}

TEST(Vec3Test, CrossFollowsLeftHandedAxes) {
    // Up × forward is right: with the same formula this is what makes z forward and x right.
    EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
    EXPECT_EQ(Vec3::Cross(Vec3::Forward(), Vec3::Right()), Vec3::Up());
    EXPECT_FLOAT_EQ(Vec3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

struct MoveTowardsCase {
    std::string name;
    Vector3 current, target;
    float maxDelta;
    Vector3 expected;
};

class MoveTowardsTest : public ::testing::TestWithParam<MoveTowardsCase> {};

TEST_P(MoveTowardsTest, StepsWithoutOvershoot) {
    const MoveTowardsCase& c = GetParam();
    EXPECT_TRUE(Near(Vec3::MoveTowards(c.current, c.target, c.maxDelta), c.expected));
}

INSTANTIATE_TEST_SUITE_P(Vec3, MoveTowardsTest,
                         ::testing::Values(MoveTowardsCase{"PartWay", {0, 0, 0}, {0, 0, 10}, 3, {0, 0, 3}},
                                           MoveTowardsCase{"Reaches", {0, 0, 0}, {0, 0, 10}, 10, {0, 0, 10}},
                                           MoveTowardsCase{"NoOvershoot", {1, 1, 0}, {1, 2, 0}, 5, {1, 2, 0}},
                                           MoveTowardsCase{"Diagonal", {0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
                                           MoveTowardsCase{"Away", {0, 0, 0}, {0, 0, 10}, -2, {0, 0, -2}},
                                           MoveTowardsCase{"AlreadyThere", {5, 5, 5}, {5, 5, 5}, -1, {5, 5, 5}}),
                         [](const auto& info) { return info.param.name; });

TEST(Vec3Test, LerpClampsAndHitsTheEnds) {
    const Vector3 a{1, -2, 3.3f}, b{-0.7f, 8, 0.1f};
    EXPECT_EQ(Vec3::Lerp(a, b, 0.0f), a);
    EXPECT_EQ(Vec3::Lerp(a, b, 1.0f), b);
    EXPECT_EQ(Vec3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vec3::Lerp(a, b, 2.0f), b);
    EXPECT_TRUE(Near(Vec3::Lerp({0, 0, 0}, {2, 4, -6}, 0.25f), {0.5f, 1, -1.5f}));
}

// ---------------------------------------------------------------------------- Euler angles

struct EulerRotateCase {
    std::string name;
    Vector3 euler, input, expected;
};

class EulerRotateTest : public ::testing::TestWithParam<EulerRotateCase> {};

TEST_P(EulerRotateTest, TurnsVectorAsByHand) {
    const EulerRotateCase& c = GetParam();
    EXPECT_TRUE(Near(Quat::Rotate(Quat::Euler(c.euler), c.input), c.expected));
}

// Every pair with two angles set tells the order apart: the other order gives another vector.
INSTANTIATE_TEST_SUITE_P(
    Quat, EulerRotateTest,
    ::testing::Values(EulerRotateCase{"YawTakesForwardToRight", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                      EulerRotateCase{"PitchTakesForwardDown", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                      EulerRotateCase{"PitchTakesUpForward", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                      EulerRotateCase{"RollTakesRightUp", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                      // X before Y: X sends forward down, Y leaves down alone.
                      EulerRotateCase{"XThenYForward", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
                      EulerRotateCase{"XThenYRight", {90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                      // Z before X: Z sends right up, X sends up forward.
                      EulerRotateCase{"ZThenXRight", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
                      // Z before Y: Z sends right up, Y leaves up alone.
                      EulerRotateCase{"ZThenYRight", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
                      EulerRotateCase{"AllThree", {90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
                      EulerRotateCase{"NegativeYaw", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(QuatTest, EulerComposesWorldTurnsZThenXThenY) {
    const Vector3 angles[] = {{10, 20, 30}, {-45, 170, 5}, {300, 12.5f, 250}, {89, 359, 181}};
    for (const Vector3& e : angles) {
        const Quaternion composed = Quat::AngleAxis(e.y, Vec3::Up()) * Quat::AngleAxis(e.x, Vec3::Right()) *
                                    Quat::AngleAxis(e.z, Vec3::Forward());
        EXPECT_TRUE(SameRotation(Quat::Euler(e), composed)) << e.x << ", " << e.y << ", " << e.z;
        EXPECT_TRUE(SameRotation(Quat::Euler(e.x, e.y, e.z), composed));
    }
}

TEST(QuatTest, EulerAnglesReadBackTheAnglesPut) {
    const Vector3 angles[] = {{0, 0, 0},      {10, 20, 30},      {0, 359.5f, 0},   {45, 180, 270},
                              {89, 1, 359},   {271, 90, 45},     {300, 200, 100},  {359, 359, 359},
                              {0, 0, 180},    {30, 0, 0},        {0.25f, 0.5f, 0.75f}};
    for (const Vector3& e : angles) {
        EXPECT_TRUE(SameAngles(Quat::EulerAngles(Quat::Euler(e)), e)) << e.x << ", " << e.y << ", " << e.z;
    }
}

TEST(QuatTest, EulerAnglesAreInRangeAndRebuildTheRotation) {
    // Includes x beyond ±90, read back as another triple, and the two gimbal poses.
    const Vector3 angles[] = {{120, 30, 40}, {-100, 10, 10}, {180, 0, 0},   {90, 30, 10}, {90, 0, 0},
                              {-90, 30, 10}, {270, 200, 300}, {90, 350, 20}, {-45, -45, -45}, {720, -360, 1e-4f}};
    for (const Vector3& e : angles) {
        const Quaternion q = Quat::Euler(e);
        const Vector3 back = Quat::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(SameRotation(Quat::Euler(back), q)) << e.x << ", " << e.y << ", " << e.z;
        // The negated quaternion is the same rotation and reads the same.
        EXPECT_TRUE(SameAngles(Quat::EulerAngles(-q), back));
    }
}

TEST(QuatTest, GimbalPosesPutTheFreeTurnIntoY) {
    // Looking straight down, only y - z is fixed; straight up, only y + z.
    EXPECT_TRUE(SameAngles(Quat::EulerAngles(Quat::Euler(90, 30, 10)), {90, 20, 0}));
    EXPECT_TRUE(SameAngles(Quat::EulerAngles(Quat::Euler(-90, 30, 10)), {270, 40, 0}));
    EXPECT_TRUE(SameAngles(Quat::EulerAngles(Quat::Euler(90, 0, 0)), {90, 0, 0}));
}

TEST(QuatTest, AddingToEulerYIsAWorldYTurnAfter) {
    const Vector3 poses[] = {{0, 0, 0}, {15, 30, 45}, {80, 200, 10}, {90, 40, 0}, {300, 10, 170}, {270, 5, 0}};
    const float turns[] = {90, -90, 37.5f, 180, 400};
    for (const Vector3& pose : poses) {
        const Quaternion q = Quat::Euler(pose);
        const Vector3 e = Quat::EulerAngles(q);
        for (float a : turns) {
            EXPECT_TRUE(SameRotation(Quat::Euler(e.x, e.y + a, e.z), Quat::AngleAxis(a, Vec3::Up()) * q))
                << pose.x << ", " << pose.y << ", " << pose.z << " + " << a;
        }
    }
}

// --------------------------------------------------------------------------- rotation angle

struct RotationAngleCase {
    std::string name;
    float degreesApart;
    float expected;
};

class RotationAngleTest : public ::testing::TestWithParam<RotationAngleCase> {};

TEST_P(RotationAngleTest, MeasuresTheTurnBetween) {
    const RotationAngleCase& c = GetParam();
    const Quaternion a = Quat::Euler(20, 30, 40);
    const Quaternion b = Quat::AngleAxis(c.degreesApart, {1, 2, -1}) * a;
    EXPECT_NEAR(Quat::Angle(a, b), c.expected, 0.01f);
    EXPECT_NEAR(Quat::Angle(b, a), c.expected, 0.01f);
    EXPECT_NEAR(Quat::Angle(a, -b), c.expected, 0.01f);
}

// |dot| = cos(half the angle); past 0.999999 (about 0.162 degrees) the angle reads as 0.
INSTANTIATE_TEST_SUITE_P(Quat, RotationAngleTest,
                         ::testing::Values(RotationAngleCase{"Same", 0.0f, 0.0f},
                                           RotationAngleCase{"Tiny", 0.001f, 0.0f},
                                           RotationAngleCase{"TenthOfADegree", 0.1f, 0.0f},
                                           RotationAngleCase{"JustInsideThreshold", 0.15f, 0.0f},
                                           RotationAngleCase{"JustOutsideThreshold", 0.175f, 0.175f},
                                           RotationAngleCase{"FifthOfADegree", 0.2f, 0.2f},
                                           RotationAngleCase{"One", 1.0f, 1.0f},
                                           RotationAngleCase{"Ninety", 90.0f, 90.0f},
                                           RotationAngleCase{"Half", 180.0f, 180.0f},
                                           RotationAngleCase{"PastHalfIsTheShortWay", 270.0f, 90.0f}),
                         [](const auto& info) { return info.param.name; });

TEST(QuatTest, AngleIsExactlyZeroInsideTheThreshold) {
    const Quaternion q = Quat::Euler(10, 250, 5);
    EXPECT_EQ(Quat::Angle(q, q), 0.0f);
    EXPECT_EQ(Quat::Angle(q, -q), 0.0f);
    EXPECT_EQ(Quat::Angle(q, Quat::AngleAxis(0.1f, Vec3::Up()) * q), 0.0f);
    // A slightly long quaternion must not push acos past 1.
    EXPECT_EQ(Quat::Angle(Quat::Identity(), Quaternion(1.0001f, 0, 0, 0)), 0.0f);
}

// ---------------------------------------------------------------------------------- slerp

TEST(QuatTest, SlerpClampsTheFraction) {
    const Quaternion a = Quat::Euler(0, 10, 0);
    const Quaternion b = Quat::Euler(0, 70, 0);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1.0f), a, 1e-7f));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.0f), a, 1e-7f));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 1.0f), b, 1e-7f));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2.0f), b, 1e-7f));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 40, 0)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.25f), Quat::Euler(0, 25, 0)));
}

TEST(QuatTest, SlerpTakesTheShorterArc) {
    // 350 degrees one way is 10 the other: the middle is 5 degrees back, not 175 forward.
    const Quaternion a = Quat::Identity();
    const Quaternion b = Quat::AngleAxis(350, Vec3::Up());
    ASSERT_LT(Quat::Dot(a, b), 0.0f);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::AngleAxis(-5, Vec3::Up())));
    // Toward the negation of a neighbour: the same short way as toward the neighbour itself.
    const Quaternion c = Quat::Euler(20, 30, 40);
    const Quaternion d = Quat::AngleAxis(30, Vec3::Right()) * c;
    EXPECT_TRUE(SameRotation(Quat::Slerp(c, -d, 0.5f), Quat::AngleAxis(15, Vec3::Right()) * c));
    EXPECT_NEAR(Quat::Angle(c, Quat::Slerp(c, -d, 0.1f)), 3.0f, 0.01f);
}

TEST(QuatTest, SlerpResultIsUnitAndCoversTheFractionOfWhatIsLeft) {
    const Quaternion a = Quat::Euler(5, 0, 0);
    const Quaternion b = Quat::Euler(5, 90, 0);
    Quaternion q = a;
    for (int frame = 0; frame < 20; ++frame) {
        const float before = Quat::Angle(q, b);
        q = Quat::Slerp(q, b, 0.2f);
        EXPECT_NEAR(std::sqrt(Quat::Dot(q, q)), 1.0f, 1e-6f);
        EXPECT_NEAR(Quat::Angle(q, b), before * 0.8f, 0.01f);
    }
    // Nearly equal rotations still blend without dividing by a vanishing sine.
    const Quaternion near = Quat::AngleAxis(1e-4f, Vec3::Up()) * a;
    const Quaternion mid = Quat::Slerp(a, near, 0.5f);
    EXPECT_FALSE(std::isnan(mid.w));
    EXPECT_TRUE(SameRotation(mid, a, 1e-6f));
}

// ---------------------------------------------------------------------------- look rotation

struct LookCase {
    std::string name;
    Vector3 forward, up;
    Vector3 expectedForward, expectedUp;
};

class LookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTest, AlignsZWithForwardAndYWithUp) {
    const LookCase& c = GetParam();
    const Quaternion q = Quat::LookRotation(c.forward, c.up);
    EXPECT_TRUE(Near(Quat::Forward(q), c.expectedForward));
    EXPECT_TRUE(Near(Quat::Up(q), c.expectedUp));
    EXPECT_TRUE(Near(Quat::Right(q), Vec3::Cross(c.expectedUp, c.expectedForward)));
    EXPECT_NEAR(std::sqrt(Quat::Dot(q, q)), 1.0f, 1e-6f);
}

const float kHalf = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Quat, LookRotationTest,
    ::testing::Values(LookCase{"Forward", {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
                      LookCase{"Right", {5, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
                      LookCase{"Back", {0, 0, -2}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
                      // Up is made perpendicular to forward, leaning back from it.
                      LookCase{"UpAndAhead", {0, 1, 1}, {0, 1, 0}, {0, kHalf, kHalf}, {0, kHalf, -kHalf}},
                      LookCase{"TiltedHint", {0, 0, 1}, {1, 1, 0}, {0, 0, 1}, {kHalf, kHalf, 0}},
                      // Along the up hint: the shortest turn of z onto forward decides.
                      LookCase{"StraightUp", {0, 3, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1}},
                      LookCase{"StraightDown", {0, -1, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
                      LookCase{"BackWithHintAlongIt", {0, 0, -1}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}},
                      LookCase{"ZeroUp", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(QuatTest, LookRotationEdgeCases) {
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    EXPECT_TRUE(SameRotation(Quat::LookRotation({1, 0, 0}), Quat::Euler(0, 90, 0)));
    // Looking at a point below and to the right reads back as pitch down, then yaw.
    EXPECT_TRUE(SameAngles(Quat::EulerAngles(Quat::LookRotation({1, -1, 0})), {45, 90, 0}));
}

// ------------------------------------------------------------------------------ the rest

TEST(QuatTest, AngleAxisInverseAndAxes) {
    EXPECT_EQ(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity());
    // The axis need not be unit length.
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(90, {0, 7, 0}), Quat::Euler(0, 90, 0)));
    const Quaternion q = Quat::Euler(33, 66, 99);
    EXPECT_TRUE(SameRotation(q * Quat::Inverse(q), Quat::Identity()));
    const Vector3 v{1, -2, 0.5f};
    EXPECT_TRUE(Near(Quat::Rotate(Quat::Inverse(q), Quat::Rotate(q, v)), v));
    EXPECT_TRUE(Near(Quat::Forward(q), Quat::Rotate(q, {0, 0, 1})));
    EXPECT_TRUE(Near(Quat::Up(q), Quat::Rotate(q, {0, 1, 0})));
    EXPECT_TRUE(Near(Quat::Right(q), Quat::Rotate(q, {1, 0, 0})));
    EXPECT_FLOAT_EQ(Quat::Dot(Quaternion(1, 2, 3, 4), Quaternion(5, 6, 7, 8)), 70.0f);
}

TEST(QuatTest, RotationOnTheRightTurnsAboutTheObjectsOwnAxes) {
    // A hand yawed 90 and then given a local pitch of 90 points its forward down; the same
    // pitch on the left turns about world X and leaves that forward (now x) where it is.
    const Quaternion target = Quat::Euler(0, 90, 0);
    EXPECT_TRUE(Near(Quat::Forward(target * Quat::Euler(90, 0, 0)), {0, -1, 0}));
    EXPECT_TRUE(Near(Quat::Forward(Quat::Euler(90, 0, 0) * target), {1, 0, 0}));
}

}  // namespace
}  // namespace engine
