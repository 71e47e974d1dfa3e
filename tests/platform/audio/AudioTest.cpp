/*
 * Plays clips through audio sources in a TestWorld whose time moves only when a test steps it,
 * then checks two things: what a source says of itself and what the static AudioLog recorded. A
 * sound is logged when it starts, so refused plays leave no entry and stopping removes none. The
 * listener's pause flag and the log are static and shared by all sources; each new engine resets
 * them, which keeps the tests apart. Objects that need settings at activation are built first and
 * handed to the scene afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class AudioTest : public ::testing::Test {
protected:
    // Returns a raw pointer into the world's object; a test that destroys the object must hold a
    // Ref instead, as DestroyedSourceIsSilent does.
    AudioSource* MakeSource(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = w.Make(name, parent);
        return w.Add<AudioSource>(go);
    }
    // Declared before the clips, so the world is built before them and destroyed after them.
    TestWorld w;
    Ref<AudioClip> voice = AudioClip::Create("voice_1", 1.0f);
    Ref<AudioClip> thud = AudioClip::Create("thud", 0.5f);
};

TEST_F(AudioTest, ClipPlaysForItsLengthOfRealTimeEvenWithGameTimeStopped) {
    AudioSource* src = MakeSource("Speaker");
    src->clip = voice;
    // Scale 0 holds engine.time() at 0 while StepSeconds still moves real time on: 0.9 + 0.1
    // reaches the clip's 1.0 seconds.
    w.engine.SetTimeScale(0);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    w.StepSeconds(0.9);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(w.engine.time(), 0.0);
    w.StepSeconds(0.1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, GlobalPauseHoldsEverySoundWhereItIs) {
    AudioSource* src = MakeSource("Speaker");
    src->clip = voice;
    src->Play();
    w.StepSeconds(0.5);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    // Ten times the clip's length, so the sound would have ended if its position moved during the
    // pause.
    w.StepSeconds(10);
    EXPECT_TRUE(src->isPlaying()) << "a paused sound still counts as playing";
    EXPECT_NEAR(src->time(), 0.5f, 1e-4);
    AudioListener::SetPause(false);
    // The position goes on from 0.5 to 0.95, short of 1.0; the next 0.1 takes it past the end.
    w.StepSeconds(0.45);
    EXPECT_TRUE(src->isPlaying());
    w.StepSeconds(0.1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, PlayRestartsFromTheStartAndStopEndsEverything) {
    AudioSource* src = MakeSource("Speaker");
    src->clip = voice;
    src->Play();
    w.StepSeconds(0.8);
    // Without a restart the two stretches of 0.8 would add up to 1.6, past the clip's end;
    // restarted, the position is 0.8.
    src->Play();
    w.StepSeconds(0.8);
    EXPECT_TRUE(src->isPlaying());
    // Started just before Stop, so that Stop has both the clip and a one-shot to end.
    src->PlayOneShot(thud);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(AudioLog::Clips(), (std::vector<std::string>{"voice_1", "voice_1", "thud"}));
}

TEST_F(AudioTest, OneShotsOverlapAndScaleTheSourceVolume) {
    AudioSource* src = MakeSource("Door", w.Make("Hotel"));
    src->transform()->SetPosition({1, 2, 3});
    src->volume = 0.5f;
    // The logged volume is the source's 0.5 times this scale of 0.5, which gives 0.25. The thud
    // below passes no scale and is logged at the source's own 0.5.
    src->PlayOneShot(voice, 0.5f);
    w.StepSeconds(0.75);
    // Starts at 0.75 seconds, while voice runs until 1.0, so the two overlap and isPlaying has to
    // cover both.
    src->PlayOneShot(thud);
    w.StepSeconds(0.5);
    EXPECT_TRUE(src->isPlaying()) << "the second one-shot still plays after the first ended";
    w.StepSeconds(0.1);
    EXPECT_FALSE(src->isPlaying());

    const auto& log = AudioLog::Entries();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].source, "Hotel/Door");
    EXPECT_EQ(log[0].volume, 0.25f);
    EXPECT_EQ(log[0].position, Vector3(1, 2, 3));
    EXPECT_TRUE(log[0].oneShot);
    EXPECT_EQ(log[1].volume, 0.5f);
    EXPECT_GT(log[1].frame, log[0].frame);
    EXPECT_EQ(Trace::Texts("sound"), (std::vector<std::string>{"voice_1 from Hotel/Door", "thud from Hotel/Door"}));
}

TEST_F(AudioTest, LoopPlaysUntilStopped) {
    AudioSource* src = MakeSource("Radio");
    src->clip = thud;
    src->loop = true;
    src->Play();
    // Ten full rounds of the 0.5 second clip make 5.0, which leaves the position 0.2 into the next
    // round.
    w.StepSeconds(5.2);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.2f, 1e-3);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, OnlyAnActiveEnabledSourcePlaysAndSwitchingItOffStopsIt) {
    AudioSource* off = MakeSource("Off");
    off->clip = voice;
    // Play and PlayOneShot are both refused here, one on an inactive object and the other on a
    // disabled component; neither reaches the log.
    off->gameObject()->SetActive(false);
    off->Play();
    AudioSource* disabled = MakeSource("Disabled");
    disabled->clip = voice;
    disabled->SetEnabled(false);
    disabled->PlayOneShot(thud);
    EXPECT_FALSE(off->isPlaying());
    EXPECT_FALSE(disabled->isPlaying());
    EXPECT_TRUE(AudioLog::Entries().empty());
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Play on an audio source that is not active and enabled ('Off') ignored"), 1);

    AudioSource* src = MakeSource("On");
    src->clip = voice;
    src->Play();
    // Disabling ends the running sound at once, with no step in between.
    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, SourceWithAClipIsSilentUntilPlayed) {
    // Built outside the scene so the clip is already set when AddToScene activates the object;
    // playOnAwake keeps its default, and a clip alone starts nothing.
    auto go = GameObject::Create("Voice");
    go->AddComponent<AudioSource>()->clip = voice;
    w.engine.AddToScene(go);
    EXPECT_FALSE(go->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(AudioLog::Entries().empty());
}

TEST_F(AudioTest, DestroyedSourceIsSilent) {
    // The Ref keeps the component readable after Step has carried out the destruction; a raw
    // pointer could not be used past that point.
    Ref<AudioSource> src(MakeSource("Gone"));
    src->clip = voice;
    src->Play();
    w.engine.Destroy(src->gameObject());
    w.Step();
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    src->PlayOneShot(thud);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(AudioLog::Clips(), std::vector<std::string>{"voice_1"});
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Play on a destroyed audio source ignored"), 1);
}

TEST_F(AudioTest, PlayOnAwakePlaysTheClipAtEachActivation) {
    auto go = GameObject::Create("Music");
    auto src = go->AddComponent<AudioSource>();
    src->clip = voice;
    // Has to be set before AddToScene, because the activation there is what starts the clip.
    src->playOnAwake = true;
    w.engine.AddToScene(go);
    EXPECT_TRUE(src->isPlaying());
    // Switching off and on is a second activation, hence a second log entry.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(AudioLog::Clips().size(), 2u);
}

TEST_F(AudioTest, PlayClipAtPointIsRecordedWithItsPosition) {
    AudioSource::PlayClipAtPoint(thud, {1.5f, 0, -2}, 0.75f);
    ASSERT_EQ(AudioLog::Entries().size(), 1u);
    // No source is involved, so the name is empty and the trace gives the position in place of a
    // path.
    EXPECT_EQ(AudioLog::Entries()[0].source, "");
    EXPECT_EQ(AudioLog::Entries()[0].volume, 0.75f);
    EXPECT_EQ(Trace::Texts("sound"), (std::vector<std::string>{"thud at (1.5, 0, -2)"}));
}

TEST(AudioWorld, EachEngineStartsUnpausedWithAnEmptyLog) {
    {
        TestWorld first;
        AudioListener::SetPause(true);
        AudioSource::PlayClipAtPoint(AudioClip::Create("thud", 0.5f), {0, 0, 0});
    }
    // The first world is gone by now, so its pause and its logged thud would show here if they
    // outlived their engine.
    TestWorld second;
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(AudioLog::Entries().empty());
}

}  // namespace
