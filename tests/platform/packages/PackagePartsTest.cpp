/*
 * Checks the smaller package components one at a time: tween progress, the object pool, positional
 * sound, and the parts that arrows and impact marks set up for themselves. Results are read from
 * the components or from the logs that the sound and warning calls write. A table-driven test then
 * covers use after destruction: a row adds a component, its object is destroyed, and a call
 * through the kept reference must change nothing and log one warning.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/audio/AudioLog.h"
#include "platform/core/Log.h"
#include "platform/packages/Arrow.h"
#include "platform/packages/FadingImpactMark.h"
#include "platform/packages/FirstPersonController.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/PositionalSound.h"
#include "platform/packages/TweenAnimation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class PackagePartsTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no test sees objects left in the
    // world by another.
    TestWorld w;
};

TEST_F(PackagePartsTest, TweenRestartPlaysAgainFromTheBeginning) {
    auto* tween = w.Add<TweenAnimation>(w.Make("Popup"));
    tween->duration = 1;
    EXPECT_FALSE(tween->isPlaying());
    tween->Restart();
    // Twice the duration, so the tween has run out; its progress must rest at exactly 1 and not go
    // past it.
    w.StepSeconds(2);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(tween->progress(), 1.0f);
    tween->Restart();
    // Read before any step: Restart itself puts the progress back, not the next update.
    EXPECT_EQ(tween->progress(), 0.0f);
    w.StepSeconds(0.5);
    EXPECT_TRUE(tween->isPlaying());
    EXPECT_NEAR(tween->progress(), 0.5f, 0.02f);
}

TEST_F(PackagePartsTest, OnlyATweenThatIgnoresTheTimeScalePlaysWhileTheGameStands) {
    auto* scaled = w.Add<TweenAnimation>(w.Make("Scaled"));
    auto* free = w.Add<TweenAnimation>(w.Make("Free"));
    free->ignoreTimeScale = true;
    // Scaled time stands still from here, while StepSeconds still moves the unscaled time that the
    // second tween follows.
    w.engine.SetTimeScale(0);
    scaled->Restart();
    free->Restart();
    w.StepSeconds(0.25);
    EXPECT_EQ(scaled->progress(), 0.0f);
    // Neither tween sets a duration, so half way after 0.25 s rests on a default of 0.5 s.
    // Changing that default breaks this number.
    EXPECT_NEAR(free->progress(), 0.5f, 0.04f);
}

TEST_F(PackagePartsTest, PoolTakesObjectsUnderItselfKeepingTheirPoseAndSwitchesThemOff) {
    GameObject* poolObject = w.Make("Pool");
    // Away from the origin on purpose: if the can kept its local position on being parented, it
    // would jump from x 1 to x 101 and fail the distance check.
    poolObject->transform()->SetPosition({100, 0, 0});
    w.Add<ObjectPool>(poolObject);
    ASSERT_EQ(ObjectPool::Current(), poolObject->GetComponent<ObjectPool>());
    GameObject* can = w.Make("Can");
    can->transform()->SetPosition({1, 2, 3});
    ObjectPool::Current()->Return(can, 3);
    EXPECT_EQ(can->transform()->parent(), poolObject->transform());
    EXPECT_FALSE(can->activeSelf());
    EXPECT_NEAR(Vec3::Distance(can->transform()->position(), {1, 2, 3}), 0, 1e-5);
    EXPECT_EQ(ObjectPool::Current()->AvailableCount(3), 1);
    // The number passed to Return is a key, so a can stored under 3 is not handed out for 2. The
    // miss also leaves the stored can in place for the next line.
    EXPECT_EQ(ObjectPool::Current()->Take(2), nullptr);
    EXPECT_EQ(ObjectPool::Current()->Take(3), can);
    EXPECT_TRUE(can->activeSelf());
    EXPECT_EQ(ObjectPool::Current()->AvailableCount(3), 0);
}

TEST_F(PackagePartsTest, PositionalSoundKeepsItsSettingsAndPlaysThroughTheAudio) {
    auto clip = AudioClip::Create("pickup", 0.5f);
    PositionalSound::PlayAt(clip, {1, 2, 3}, 0.75f, 1, 1, 1, 500);
    ASSERT_EQ(PositionalSound::Log().size(), 1u);
    const auto& p = PositionalSound::Log()[0];
    EXPECT_EQ(p.clip, "pickup");
    EXPECT_EQ(p.volume, 0.75f);
    EXPECT_EQ(p.spatialBlend, 1.0f);
    EXPECT_EQ(p.pitch, 1.0f);
    EXPECT_EQ(p.minDistance, 1.0f);
    EXPECT_EQ(p.maxDistance, 500.0f);
    // One PlayAt call writes two records: the positional log keeps the spatial settings, and the
    // audio log shows that the sound was really played.
    ASSERT_EQ(AudioLog::Entries().size(), 1u);
    EXPECT_EQ(AudioLog::Entries()[0].clip, "pickup");
    EXPECT_EQ(AudioLog::Entries()[0].volume, 0.75f);

    // The reference is kept and passed again after the clip is destroyed. Both logs must then stay
    // at one entry, with a warning as the sole trace of the call.
    w.engine.Destroy(clip.get());
    w.Step();
    PositionalSound::PlayAt(clip, {1, 2, 3}, 0.75f, 1, 1, 1, 500);
    EXPECT_EQ(PositionalSound::Log().size(), 1u) << "a destroyed clip is not heard";
    EXPECT_EQ(AudioLog::Entries().size(), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "PlayAt of a destroyed clip ignored"), 1);
}

TEST_F(PackagePartsTest, ArrowBringsItsBodyAndBoxAndMarksHoldThemselves) {
    GameObject* arrowObject = w.Make("Arrow");
    auto* arrow = w.Add<Arrow>(arrowObject);
    ASSERT_NE(arrow->body(), nullptr);
    ASSERT_NE(arrow->box(), nullptr);
    EXPECT_TRUE(arrow->body()->isKinematic);
    EXPECT_TRUE(arrow->box()->isTrigger);
    EXPECT_FALSE(arrow->falling);

    GameObject* markObject = w.Make("Mark");
    auto* mark = w.Add<FadingImpactMark>(markObject);
    EXPECT_EQ(mark->holder.get(), markObject);
    // Made inactive, so the mark added next does not wake. That is why the check asks Holder() and
    // not the holder field read above.
    GameObject* asleep = w.Make("Asleep", nullptr, false);
    auto* unwoken = w.Add<FadingImpactMark>(asleep);
    EXPECT_EQ(unwoken->Holder(), asleep) << "a mark that never woke still answers with its own object";
}

// Each case puts its component on an object, and after the object has been destroyed and let
// go, uses the component through a reference held across the destruction.
struct DestroyedCase {
    const char* name;
    // Returns the base type so that one test can hold any of the components. The use function
    // casts back without a check, so a row must pair it with the adder for the same type.
    std::function<Component*(TestWorld&, GameObject*)> add;
    std::function<bool(TestWorld&, Component*)> useIsQuiet;  // the use left everything as it was
    const char* warning;
};

class DestroyedPart : public PackagePartsTest, public ::testing::WithParamInterface<DestroyedCase> {};

TEST_P(DestroyedPart, UseIsALoggedNoOp) {
    const DestroyedCase& c = GetParam();
    GameObject* go = w.Make("Part");
    Ref<Component> part(c.add(w, go));
    w.engine.Destroy(go);
    w.Step();
    // Drops whatever the setup and the destruction logged, so the count below covers the use
    // alone.
    Log::Clear();
    EXPECT_TRUE(c.useIsQuiet(w, part.get()));
    EXPECT_EQ(Log::Count(LogLevel::Warning, c.warning), 1);
}

// Named functions rather than lambdas, as several rows share an adder: both arrow rows use this
// one.
Component* AddArrow(TestWorld& w, GameObject* go) { return w.Add<Arrow>(go); }
Component* AddPool(TestWorld& w, GameObject* go) { return w.Add<ObjectPool>(go); }
Component* AddRig(TestWorld& w, GameObject* go) { return w.Add<FirstPersonController>(go); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyedPart,
    ::testing::Values(
        DestroyedCase{"ArrowBody", AddArrow, [](TestWorld&, Component* c) { return static_cast<Arrow*>(c)->body() == nullptr; },
                      "body on a destroyed Arrow ignored"},
        DestroyedCase{"ArrowBox", AddArrow, [](TestWorld&, Component* c) { return static_cast<Arrow*>(c)->box() == nullptr; },
                      "box on a destroyed Arrow ignored"},
        DestroyedCase{"PoolReturn", AddPool,
                      [](TestWorld& w, Component* c) {
                          GameObject* can = w.Make("Can");
                          static_cast<ObjectPool*>(c)->Return(can, 1);
                          // Return gives no result, so the can tells: still active and without a
                          // parent means the pool neither switched it off nor took it in.
                          return can->activeSelf() && !can->transform()->parent();
                      },
                      "Return on a destroyed ObjectPool ignored"},
        DestroyedCase{"PoolTake", AddPool, [](TestWorld&, Component* c) { return static_cast<ObjectPool*>(c)->Take(1) == nullptr; },
                      "Take on a destroyed ObjectPool ignored"},
        DestroyedCase{"RigLookAt", AddRig,
                      [](TestWorld&, Component* c) {
                          auto* rig = static_cast<FirstPersonController*>(c);
                          rig->LookAt({5, 0, 5});
                          // LookAt gives no result to check, so the row reads the aim afterwards,
                          // which must be empty on a destroyed rig.
                          return rig->AimedCollider() == nullptr;
                      },
                      "LookAt on a destroyed FirstPersonController ignored"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
