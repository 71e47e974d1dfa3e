/*
 * Covers the fifth level's script, which holds two sequences. The first runs from the opening
 * cut-scene through the check outside and the coffee to the dizzy spell, partly on timers and
 * partly on named steps. The second is a separate chain guarded by a step counter: its handlers do
 * nothing until the counter is set, which a test does through the type's field table. Timing
 * matters throughout, because the 14-second opening runs from Begin and adds its own lines when it
 * ends.
 */
#include <gtest/gtest.h>

#include "Scripts/Level5Manager.h"
#include "game/levels/LevelWorld.h"
#include "platform/core/Log.h"

using namespace engine;
using levels_test::Expect;
using levels_test::LevelWorld;

namespace {

const char* const kNight = "Objective: 4AM Night Time";
const char* const kDoor = "Objective: Something’s not right… I closed the door before going to bed, didn’t I?";
const char* const kCoffee = "Objective: Nobody’s here… but… how did my door open? Maybe I should make myself some coffee.";
const char* const kDizzy = "Objective: Oh no whats happening with me.";

class Level5Test : public ::testing::Test {
protected:
    void Build(bool withManager) {
        if (withManager) l.Manager(4, false);
        script = l.w.Add<Level5Manager>(l.root);
        script->objectiveText = l.objective;
        script->footObjectiveText = l.footObjective;
        script->cutSceneStartLevel = l.Obj("OpeningCs");
        script->outsideCheckTrigger = l.Obj("CheckTrigger");
        // Ready for use the moment it is shown.
        script->vendingMachine = machine = l.Usable("Vending", false);
        // Undoes what Usable switched off, so that all the script has to do is show the machine.
        machine->GetComponent<OffScreenMarker>()->SetEnabled(true);
        machine->GetComponent<UniversalInteraction>()->SetEnabled(true);
        machine->SetTag("Usable");
        script->dizzyCutscene = l.Obj("DizzyCs");
        script->footCanvas = l.footCanvas;
        script->cameraQuadPixelated = l.Obj("Quad", true);
        script->audioClips = LevelWorld::Clips(3);
        script->watcherSilhouette = l.Obj("Watcher");
        script->blackoutPanel = l.Obj("Blackout");
    }
    // Writes the script's step counter by its field name, which must belong to an int because the
    // address is cast to one. A failed ASSERT leaves just this helper; the calling test carries
    // on, already marked as failed.
    void SetStep(int step) {
        const FieldInfo* f = script->GetType().FindField("currentStep");
        ASSERT_NE(f, nullptr);
        *static_cast<int*>(f->address(script->GetType().Self(script))) = step;
    }

    LevelWorld l;
    Level5Manager* script = nullptr;
    GameObject* machine = nullptr;
};

TEST_F(Level5Test, StartUpPlaysNoClip) {
    Build(false);
    l.Mark();
    l.Begin();
    EXPECT_EQ(l.Journal(), Expect().On("Level").Objective(kNight).Off("FootCanvas").On("OpeningCs").Off("Quad").Lines());
}

TEST_F(Level5Test, StepsInStoryOrder) {
    Build(true);
    l.Begin();
    // The opening needs no raised step, so the first two rows merely wait: nothing may change up
    // to 13.9 s, and the 14 s mark falls in the next 0.2 s. The coffee step is bracketed around 6
    // s in the same way.
    l.Play({
        {nullptr, 13.9f, Expect()},
        {nullptr, 0.2f, Expect().On("FootCanvas").Off("OpeningCs").On("Quad").Objective(kDoor).Clip(0).On("CheckTrigger")},
        {"onCheckTrigger", 0, Expect().Off("CheckTrigger").Objective(kCoffee).Clip(1).On("Vending")},
        {"OnVendingMachineInteract", 5.9f, Expect().Objective(kDizzy).Clip(2).On("DizzyCs").Off("Quad").Off("FootCanvas")},
        {nullptr, 0.2f, Expect().Off("DizzyCs").On("Quad").On("FootCanvas").On("FootCanvas/CompleteFoot").On("Canvas/CompleteCar")},
    });
    EXPECT_TRUE(LevelWorld::Disarmed(*machine)) << "one coffee only";
    EXPECT_TRUE(l.Completed());
}

TEST_F(Level5Test, PausesLengthenBothCutScenes) {
    Build(false);
    l.Begin();
    struct Case { const char* step; float delay; GameObject* cutScene; };
    // The opening case has no step, as its wait began with Begin, and so it has to come first.
    for (const Case& c : {Case{nullptr, 14, script->cutSceneStartLevel.get()}, Case{"OnVendingMachineInteract", 6, script->dizzyCutscene.get()}}) {
        SCOPED_TRACE(c.step ? c.step : "start-up");
        if (c.step) l.Raise(c.step);
        EXPECT_TRUE(l.WaitsThroughAPause(c.delay, [&] { return !c.cutScene->activeSelf(); }));
    }
}

TEST_F(Level5Test, TheEndWithoutAManagerRestoresTheView) {
    Build(false);
    l.Begin();
    l.Raise("OnVendingMachineInteract");
    l.Mark();
    // The dizzy scene ends at 6 s, well before the opening does at 14 s, so no opening lines mix
    // into this journal.
    l.w.StepSeconds(6.1);
    EXPECT_EQ(l.Journal(), Expect().Off("DizzyCs").On("Quad").On("FootCanvas").Lines());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Level5Test, ASecondCallRepeatsTheStep) {
    Build(false);
    l.Begin();
    l.Raise("onCheckTrigger");
    l.Mark();
    l.Raise("onCheckTrigger");
    // The trigger, objective and machine are unchanged by the repeat, which leaves the clip as the
    // one visible effect.
    EXPECT_EQ(l.Journal(), Expect().Clip(1).Lines()) << "the rest already stands as it sets it";
}

TEST_F(Level5Test, TheSecondSequenceNeverStartsOnItsOwn) {
    Build(false);
    l.Begin();
    l.Mark();
    for (const char* step : {"WatcherSeen", "CheckedOutside", "CoffeeDrunk"}) l.Raise(step);
    // Long enough for the whole chain, which takes about 6 s from the coffee, yet short of the
    // opening's end at 14 s, whose lines would spoil the empty journal.
    l.w.StepSeconds(7.0);
    EXPECT_TRUE(l.Journal().empty());
    EXPECT_FALSE(Log::Contains("Cliffhanger End"));
}

TEST_F(Level5Test, TheSecondSequenceRunsItsChainOnceStarted) {
    Build(false);
    l.Begin();
    SetStep(1);
    l.w.StepSeconds(14.1);  // past the opening cut-scene
    // The counter enforces the order: checking outside before the watcher is seen does nothing,
    // and neither does seeing the watcher twice. After the coffee, the blackout comes between 1.9
    // s and 2.1 s, and the dark objective by 4.1 s.
    l.Play({
        {"CheckedOutside", 0, Expect()},
        {"WatcherSeen", 0, Expect().On("Watcher").Objective("Objective: Was someone watching?")},
        {"WatcherSeen", 0, Expect()},
        {"CheckedOutside", 0, Expect().Off("Watcher").Objective("Objective: No one is here...")},
        {"CoffeeDrunk", 1.9f, Expect().Objective("Objective: You suddenly feel dizzy...")},
        {nullptr, 0.2f, Expect().On("Blackout")},
        {nullptr, 2.0f, Expect().Objective("Objective: Everything goes dark...")},
    });
    EXPECT_FALSE(Log::Contains("Cliffhanger End"));
    // Brings the time since the coffee to 6.1 s, which takes in the last stage and its single log
    // entry.
    l.w.StepSeconds(2.0);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Cliffhanger End"), 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
