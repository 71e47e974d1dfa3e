#include <gtest/gtest.h>

#include "platform/audio/AudioLog.h"
#include "platform/packages/Arrow.h"
#include "platform/packages/FadingImpactMark.h"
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
    TestWorld w;
};

TEST_F(PackagePartsTest, TweenRestartPlaysAgainFromTheBeginning) {
    auto* tween = w.Add<TweenAnimation>(w.Make("Popup"));
    tween->duration = 1;
    EXPECT_FALSE(tween->isPlaying());
    tween->Restart();
    w.StepSeconds(2);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(tween->progress(), 1.0f);
    tween->Restart();
    EXPECT_EQ(tween->progress(), 0.0f);
    w.StepSeconds(0.5);
    EXPECT_TRUE(tween->isPlaying());
    EXPECT_NEAR(tween->progress(), 0.5f, 0.02f);
}

TEST_F(PackagePartsTest, OnlyATweenThatIgnoresTheTimeScalePlaysWhileTheGameStands) {
    auto* scaled = w.Add<TweenAnimation>(w.Make("Scaled"));
    auto* free = w.Add<TweenAnimation>(w.Make("Free"));
    free->ignoreTimeScale = true;
    w.engine.SetTimeScale(0);
    scaled->Restart();
    free->Restart();
    w.StepSeconds(0.25);
    EXPECT_EQ(scaled->progress(), 0.0f);
    EXPECT_NEAR(free->progress(), 0.5f, 0.04f);
}

TEST_F(PackagePartsTest, PoolTakesObjectsUnderItselfKeepingTheirPoseAndSwitchesThemOff) {
    GameObject* poolObject = w.Make("Pool");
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
    ASSERT_EQ(AudioLog::Entries().size(), 1u);
    EXPECT_EQ(AudioLog::Entries()[0].clip, "pickup");
    EXPECT_EQ(AudioLog::Entries()[0].volume, 0.75f);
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
    GameObject* asleep = w.Make("Asleep", nullptr, false);
    auto* unwoken = w.Add<FadingImpactMark>(asleep);
    EXPECT_EQ(unwoken->Holder(), asleep) << "a mark that never woke still answers with its own object";
}

}  // namespace
