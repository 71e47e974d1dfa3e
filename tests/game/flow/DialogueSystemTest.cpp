/*
 * Plays conversations through DialogueSystem and checks what each line does to the texts, the OK
 * button, the voice and the camera. The fixture builds the interface, a camera at the origin, two
 * speakers and an inactive object holding the component. Begin starts the first conversation by
 * activating that object and running a frame; StartConversation restarts one, and NextDialogue or
 * a press of OK moves on. Waiting for a voice and turning the camera go on over several frames, so
 * the tests step the world to see them finish.
 */
#include <gtest/gtest.h>

#include <string>

#include "Scripts/DialogueSystem.h"
#include "game/flow/SceneFields.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class DialogueSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* canvas = w.Make("Canvas");
        name = w.Add<Text>(w.Make("Name", canvas));
        line = w.Add<Text>(w.Make("Line", canvas));
        // Known texts make it possible to tell a label that was never written from one that was.
        name->SetText("scene name");
        line->SetText("scene line");
        ok = w.Add<Button>(w.Make("OK", canvas));
        camera = w.Make("Camera")->transform();
        speakerA = w.Make("Shopkeeper")->transform();
        // The camera starts facing along z, so this speaker is 45 degrees to one side and the
        // other speaker 45 degrees to the opposite side.
        speakerA->SetPosition({10, 0, 10});
        speakerB = w.Make("Stranger")->transform();
        speakerB->SetPosition({-10, 0, 10});

        // Kept inactive until the references below are set, because the first run starts the
        // conversation and needs them.
        holder = w.Make("Dialogue", nullptr, false);
        source = w.Add<AudioSource>(holder);
        source->playOnAwake = false;
        dialogue = w.Add<DialogueSystem>(holder);
        dialogue->nameText = Ref<Text>(name);
        dialogue->dialogueText = Ref<Text>(line);
        dialogue->okButton = Ref<Button>(ok);
        dialogue->cameraTransform = Ref<Transform>(camera);
        dialogue->OnConversationEnd.AddListener([this] { ++ended; });
    }

    // The defaults give the plainest line: no target, so the camera stays where it is, and no
    // voice, so OK shows at once.
    DialogueLine Line(std::string who, std::string text, Transform* target = nullptr, Ref<AudioClip> voice = {}) {
        DialogueLine l;
        l.characterName = std::move(who);
        l.dialogue = std::move(text);
        l.speakerTarget = Ref<Transform>(target);
        l.voiceOver = std::move(voice);
        return l;
    }
    // The first activation; the conversation starts at the next frame's start point.
    void Begin() {
        holder->SetActive(true);
        w.Step();
    }
    bool OkShown() const { return ok->gameObject()->activeSelf(); }
    // The angle in degrees between the camera's view and the direction to the target, taken from
    // their positions at the time of the call.
    float AngleTo(const Transform* target) const {
        return Vec3::Angle(camera->forward(), target->position() - camera->position());
    }

    TestWorld w;
    Text* name = nullptr;
    Text* line = nullptr;
    Button* ok = nullptr;
    Transform* camera = nullptr;
    Transform* speakerA = nullptr;
    Transform* speakerB = nullptr;
    GameObject* holder = nullptr;
    AudioSource* source = nullptr;
    DialogueSystem* dialogue = nullptr;
    int ended = 0;
};

// With no lines the end event still comes, once, and the labels keep the scene's text. A level
// that waits for the event is therefore not held up by an empty conversation.
TEST_F(DialogueSystemTest, EmptyConversationEndsAtFirstActivation) {
    Begin();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(OkShown());
    EXPECT_EQ(name->text(), "scene name");
    EXPECT_EQ(line->text(), "scene line");
}

TEST_F(DialogueSystemTest, OkStepsThroughTheLinesAndEndsOnce) {
    dialogue->conversation = {Line("Shopkeeper", "Evening."), Line("Player", "Fuel, please.")};
    holder->SetActive(true);
    EXPECT_EQ(name->text(), "scene name") << "nothing shows before the first run";
    w.Step();
    EXPECT_EQ(name->text(), "Shopkeeper");
    EXPECT_EQ(line->text(), "Evening.");
    EXPECT_TRUE(OkShown()) << "a line without a voice shows OK at once";

    // The press shows the next line within the call, so no frame is run before the checks.
    ASSERT_TRUE(ok->Press());
    EXPECT_EQ(name->text(), "Player");
    EXPECT_EQ(line->text(), "Fuel, please.");
    EXPECT_TRUE(OkShown());
    EXPECT_EQ(ended, 0);

    ASSERT_TRUE(ok->Press());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(OkShown());
    EXPECT_EQ(line->text(), "Fuel, please.") << "the last line stays until the level script hides it";
    // The button is hidden by now and refuses the press, which keeps the end event from being
    // raised twice.
    EXPECT_FALSE(ok->Press());
    EXPECT_EQ(ended, 1);
}

// The second pass stops game time and expects the same number of frames, so the wait has to follow
// the voice itself and not game time.
TEST_F(DialogueSystemTest, VoicedLineHoldsOkBackUntilTheClipEndsWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        dialogue->conversation = {Line("Receptionist", "Room four.", nullptr, AudioClip::Create("reception_1", 0.5f)),
                                  Line("Player", "Thanks.")};
        Time::SetTimeScale(scale);
        // The first run comes once in the life of the component, so the second pass must ask for a
        // restart.
        if (!holder->activeSelf()) {
            Begin();
        } else {
            dialogue->StartConversation();
        }
        ASSERT_TRUE(source->isPlaying());
        EXPECT_FALSE(OkShown());
        EXPECT_FALSE(ok->Press());
        int frames = 0;
        // The limit of 200 frames keeps a voice that never ends from hanging the test. A clip of
        // 0.5 s should take about 30.
        while (source->isPlaying() && frames < 200) {
            EXPECT_FALSE(OkShown());
            w.Step();
            ++frames;
        }
        EXPECT_TRUE(OkShown()) << "OK follows in the first frame without the voice";
        EXPECT_NEAR(frames, 30, 2);
        ASSERT_TRUE(ok->Press());
        EXPECT_EQ(name->text(), "Player");
    }
}

TEST_F(DialogueSystemTest, WaitAndTurnTakeTheirFirstStepInTheCallThatShowsTheLine) {
    // The clip has no length, so it is over by the time the wait first looks at it.
    dialogue->conversation = {Line("A", "one"), Line("B", "two", speakerA, AudioClip::Create("silence", 0.0f))};
    Begin();
    w.Step();
    // No frame is run between this reading and the checks, so any change of rotation was made
    // inside NextDialogue.
    const Quaternion before = camera->rotation();
    dialogue->NextDialogue();
    EXPECT_TRUE(OkShown()) << "a voice that has already ended holds nothing back";
    EXPECT_NE(camera->rotation(), before) << "the turn's first pass runs at once";
}

TEST_F(DialogueSystemTest, NewVoiceReplacesThePreviousOne) {
    auto first = AudioClip::Create("a", 2.0f);
    auto second = AudioClip::Create("b", 0.25f);
    dialogue->conversation = {Line("A", "one", nullptr, first), Line("B", "two", nullptr, second)};
    Begin();
    w.Step(5);
    dialogue->NextDialogue();
    EXPECT_EQ(source->clip, second);
    // The second clip lasts 0.25 s, about 15 frames. The first still has well over a hundred
    // frames to go after the five already run, so a limit of 20 tells the two apart.
    EXPECT_TRUE(w.StepUntil([&] { return OkShown(); }, 20)) << "the first clip no longer holds OK";
}

// The turn ends as soon as the remaining angle is within a degree, and the camera keeps that last
// bit of error. The angle must therefore stay above zero, and the rotation must be exactly the
// same 30 frames later.
TEST_F(DialogueSystemTest, CameraTurnsToTheSpeakerAndStopsWithinOneDegree) {
    dialogue->conversation = {Line("Shopkeeper", "Evening.", speakerA)};
    Begin();
    ASSERT_GT(AngleTo(speakerA), 1.0f);
    ASSERT_TRUE(w.StepUntil([&] { return AngleTo(speakerA) <= 1.0f; }, 600));
    const Quaternion stopped = camera->rotation();
    w.Step(30);
    EXPECT_EQ(camera->rotation(), stopped) << "no final snap, no further turning";
    EXPECT_GT(AngleTo(speakerA), 0.0f);
}

TEST_F(DialogueSystemTest, CameraAlreadyAlignedOrAtTheSpeakerDoesNotMove) {
    struct Case { const char* what; Vector3 speaker; };
    // The first position is about 0.57 degrees off the view, already inside the limit. The second
    // is the camera's own position, which gives no direction to turn to.
    for (const Case& c : {Case{"within a degree", {0.1f, 0, 10}}, Case{"at the speaker", {0, 0, 0}}}) {
        speakerA->SetPosition(c.speaker);
        camera->SetRotation(Quat::Identity());
        dialogue->conversation = {Line("A", "hi", speakerA)};
        if (!holder->activeSelf()) Begin(); else dialogue->StartConversation();
        w.Step(10);
        EXPECT_EQ(camera->rotation(), Quat::Identity()) << c.what;
    }
}

// Moving on ends the turn of the line before, even if the new line has no speaker. The third line
// then starts a turn of its own from wherever the camera was left.
TEST_F(DialogueSystemTest, NextLineStopsTheRunningTurnWhereItIs) {
    dialogue->conversation = {Line("A", "one", speakerA), Line("Narrator", "two"), Line("B", "three", speakerB)};
    Begin();
    w.Step(3);
    // Without this the camera might have arrived already, and the check for a stopped turn would
    // prove nothing.
    ASSERT_GT(AngleTo(speakerA), 5.0f) << "still turning";
    dialogue->NextDialogue();
    const Quaternion stopped = camera->rotation();
    w.Step(30);
    EXPECT_EQ(camera->rotation(), stopped) << "a line without a speaker leaves the camera where it stopped";

    dialogue->NextDialogue();
    EXPECT_TRUE(w.StepUntil([&] { return AngleTo(speakerB) <= 1.0f; }, 600));
}

TEST_F(DialogueSystemTest, TurnFollowsASpeakerThatMovesWhileItTurns) {
    dialogue->conversation = {Line("A", "one", speakerA)};
    Begin();
    w.Step(3);
    ASSERT_GT(AngleTo(speakerA), 5.0f) << "still turning";
    // The speaker walks round to the other side of the camera, a little at a time.
    for (int i = 1; i <= 20; ++i) {
        // The x position goes from 9 down to -10 in twenty frames, so the speaker ends 90 degrees
        // round from where the turn began.
        speakerA->SetPosition({10.0f - float(i), 0, 10});
        w.Step();
    }
    ASSERT_TRUE(w.StepUntil([&] { return AngleTo(speakerA) <= 1.0f; }, 600)) << "it ends facing where the speaker is now";
    // The old direction is about 90 degrees from the new one, so 40 leaves a wide margin and still
    // rules out a turn towards the old place.
    EXPECT_GT(Vec3::Angle(camera->forward(), Vector3(10, 0, 10)), 40.0f) << "not where the speaker was";
}

// Following lasts just as long as the turn does. Once the camera has come within a degree, a
// speaker who walks away is not followed.
TEST_F(DialogueSystemTest, AFinishedTurnStaysPutWhenTheSpeakerMovesLater) {
    dialogue->conversation = {Line("A", "one", speakerA)};
    Begin();
    ASSERT_TRUE(w.StepUntil([&] { return AngleTo(speakerA) <= 1.0f; }, 600));
    speakerA->SetPosition({-10, 0, 10});
    w.Step();
    EXPECT_GT(AngleTo(speakerA), 1.0f) << "the turn ended once the camera faced the speaker";
}

// A rotate speed of zero or less holds the camera still and does not turn it away from the
// speaker.
TEST_F(DialogueSystemTest, TurnHoldsWithoutGameTimeOrSpeed) {
    struct Case { const char* what; float scale; float speed; };
    for (const Case& c : {Case{"time stopped", 0.0f, 3.0f}, Case{"no speed", 1.0f, 0.0f}, Case{"negative speed", 1.0f, -2.0f}}) {
        SCOPED_TRACE(c.what);
        camera->SetRotation(Quat::Identity());
        Time::SetTimeScale(c.scale);
        dialogue->rotateSpeed = c.speed;
        dialogue->conversation = {Line("A", "one", speakerA)};
        if (!holder->activeSelf()) Begin(); else dialogue->StartConversation();
        w.Step(60);
        EXPECT_EQ(camera->rotation(), Quat::Identity());
        // Time and speed are put back without restarting the line. The camera can then reach the
        // speaker only if the routine survived the 60 idle frames.
        Time::SetTimeScale(1);
        dialogue->rotateSpeed = 3;
        EXPECT_TRUE(w.StepUntil([&] { return AngleTo(speakerA) <= 1.0f; }, 600)) << "the routine kept testing";
    }
}

TEST_F(DialogueSystemTest, DeactivatingTheObjectEndsTheTurn) {
    dialogue->conversation = {Line("A", "one", speakerA)};
    Begin();
    w.Step(2);
    // Two frames are too few to finish a turn of 45 degrees, so the turn is still under way when
    // the object goes inactive.
    holder->SetActive(false);
    const Quaternion stopped = camera->rotation();
    w.Step(30);
    EXPECT_EQ(camera->rotation(), stopped);
}

TEST_F(DialogueSystemTest, OnlyStartConversationRestartsIt) {
    dialogue->conversation = {Line("A", "one"), Line("B", "two")};
    Begin();
    ok->Press();
    ASSERT_EQ(name->text(), "B");
    holder->SetActive(false);
    // Hiding and showing the object keeps the place in the conversation. The two frames after it
    // give a second first run the chance to show itself.
    holder->SetActive(true);
    w.Step(2);
    EXPECT_EQ(name->text(), "B") << "the first run comes once";
    ok->Press();
    EXPECT_EQ(ended, 1);

    // A restart also works after the conversation has ended: it goes back to the first line and
    // shows OK again.
    dialogue->StartConversation();
    EXPECT_EQ(name->text(), "A");
    EXPECT_TRUE(OkShown());
}

// Besides the fields, the two methods that drive a conversation must be found by name in the type
// information. DialogueLine is registered as a record of its own, without headings.
TEST_F(DialogueSystemTest, RegisteredForSceneFiles) {
    const TypeInfo& type = DialogueSystem::StaticType();
    const FieldLayout expected{{"nameText", "UI"},          {"dialogueText", "UI"},         {"okButton", "UI"},
                               {"cameraTransform", "Camera"}, {"rotateSpeed", "Camera"},     {"conversation", "Dialogue Data"},
                               {"OnConversationEnd", "Events"}};
    EXPECT_EQ(SceneFields(type), expected);
    EXPECT_EQ(DialogueSystem().rotateSpeed, 3.0f);
    EXPECT_NE(type.FindMethod("StartConversation"), nullptr);
    EXPECT_NE(type.FindMethod("NextDialogue"), nullptr);
    const RecordInfo& record = DialogueLine::RecordType();
    EXPECT_EQ(SceneFields(record),
              (FieldLayout{{"characterName", ""}, {"dialogue", ""}, {"speakerTarget", ""}, {"voiceOver", ""}}));
    EXPECT_EQ(record.FindField("dialogue")->multilineMax, 5);
}

}  // namespace
