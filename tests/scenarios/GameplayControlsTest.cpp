/*
 * Plays the pause panel's resume, restart and home buttons in the gameplay scene and checks what
 * they do to game time, to the panels and to scene loads. Each test builds its own GameplayWorld,
 * feeds it walkthrough lines and then reads the engine and the scene's objects. Two tests repeat
 * their steps at the places in kPlaces, at the wheel and on foot. The timing checks rest on one
 * rule: a pause stops game time, while the waiting in the lines goes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "scenarios/GameplayWorld.h"

using namespace engine;
using scenarios::GameplayWorld;
using scenarios::kLevelStart;
using scenarios::kStory;

namespace {

// A point inside a level, and the canvas whose buttons the player has there.
struct InLevel {
    const char* what;
    // Counted from zero, so 2 is level 3.
    int savedLevel;
    const char* lines;
    // The canvas in use once the lines have run, not at the level's start. Level 3 begins in the
    // car and ends up on FootCanvas after the exit button, which is why its mover is still
    // PlayerCar.
    const char* canvas;
    const char* mover;      // what the level places at its start
    const char* startPose;
};

const InLevel kPlaces[] = {
    {"level 1 at the wheel", 0, "wait 0.5\ndrive Level1/Road/StartDriveTrigger\n", "DrivingCanvas", "PlayerCar", "StartPoints/Car1"},
    {"level 3 on foot by the road", 2,
     "wait 0.5\ndrive Level3/Stopper\nwait 5.5\ntap DrivingCanvas/ExitVehicleButton\n", "FootCanvas", "PlayerCar",
     "StartPoints/Car3"},
    {"level 4 in the hotel", 3, "wait 0.5\nwalk Level4/Reception/ManCollider\n", "FootCanvas", "Player", "StartPoints/Player4"},
};

TEST(GameplayControls, PauseStopsTheLevelAndResumeCarriesOn) {
    for (const InLevel& at : kPlaces) {
        SCOPED_TRACE(at.what);
        GameplayWorld g(at.savedLevel);
        ASSERT_TRUE(g.loaded) << scenarios::Joined(g.content.Errors());
        ASSERT_TRUE(g.RunAll(at.lines));
        const std::string canvas = at.canvas;
        const std::string objective = g.Find("FootCanvas/Objective").GetComponent<Text>()->text();

        ASSERT_TRUE(g.Run("tap " + canvas + "/PauseButton"));
        EXPECT_EQ(g.engine.timeScale(), 0.0f);
        // One tap opens the panel on both canvases. activeSelf reads a panel's own switch, so it
        // holds for the panel whose canvas is not in use too.
        EXPECT_TRUE(g.Find("FootCanvas/PausePanel").activeSelf());
        EXPECT_TRUE(g.Find("DrivingCanvas/PausePanel").activeSelf());
        const double pausedAt = g.engine.time();
        // This wait ends even at time scale 0, so it does not count game time. The clock must not
        // move at all in those 20 seconds, hence the exact comparison.
        ASSERT_TRUE(g.Run("wait 20"));
        EXPECT_EQ(g.engine.time(), pausedAt);
        EXPECT_EQ(g.Find("FootCanvas/Objective").GetComponent<Text>()->text(), objective) << "the story waits";

        ASSERT_TRUE(g.Run("tap " + canvas + "/PausePanel/ResumeButton"));
        EXPECT_EQ(g.engine.timeScale(), 1.0f);
        EXPECT_FALSE(g.Find("FootCanvas/PausePanel").activeSelf());
        EXPECT_FALSE(g.Find("DrivingCanvas/PausePanel").activeSelf());
        ASSERT_TRUE(g.Run("wait 1"));
        EXPECT_GT(g.engine.time(), pausedAt + 0.9);
    }
}

// The story goes on after a resume: the drive continues to the next trigger.
TEST(GameplayControls, AResumedDriveReachesTheNextStep) {
    GameplayWorld g;
    ASSERT_TRUE(g.loaded);
    ASSERT_TRUE(g.RunAll("wait 0.5\ntap DrivingCanvas/PauseButton\nwait 3\ntap DrivingCanvas/PausePanel/ResumeButton\n"
                         "drive Level1/Road/NotificationTrigger\n"));
    // The last objective set must be the third, as kStory counts from zero: the pause came before
    // the first trigger and the drive still went through to the message.
    EXPECT_EQ(GameplayWorld::Objectives().back(), kStory[2]);
}

TEST(GameplayControls, RestartReloadsAfterSixSecondsOfGameTimeAndTheLevelBeginsAgain) {
    for (const InLevel& at : kPlaces) {
        SCOPED_TRACE(at.what);
        GameplayWorld g(at.savedLevel);
        ASSERT_TRUE(g.loaded);
        ASSERT_TRUE(g.RunAll(at.lines));
        const std::string canvas = at.canvas;
        // Loads are compared with this count, since building the world has loaded the scene
        // already.
        const int loads = g.engine.sceneLoadCount();

        ASSERT_TRUE(g.RunAll("tap " + canvas + "/PauseButton\ntap " + canvas + "/PausePanel/RestartButton\n"));
        EXPECT_EQ(g.engine.timeScale(), 1.0f) << "time runs for the loading wait";
        EXPECT_TRUE(g.Find("FootCanvas/LoadingPanel").activeSelf());
        EXPECT_TRUE(g.Find("DrivingCanvas/LoadingPanel").activeSelf());
        // The two waits bracket the six seconds: at 5.8 nothing has loaded, at 6.2 exactly one
        // load has happened.
        ASSERT_TRUE(g.Run("wait 5.8"));
        EXPECT_EQ(g.engine.sceneLoadCount(), loads);
        ASSERT_TRUE(g.Run("wait 0.4"));
        ASSERT_EQ(g.engine.sceneLoadCount(), loads + 1);
        EXPECT_EQ(g.engine.ActiveScene().name(), "GameplayScene");

        // The new scene's level starts from its first step, at its start pose.
        EXPECT_EQ(g.Find("FootCanvas/Objective").GetComponent<Text>()->text(), kStory[kLevelStart[at.savedLevel]]);
        EXPECT_EQ(PreferenceStore::GetInt("SavedLevel", 0), at.savedLevel);
        EXPECT_FALSE(g.Find("FootCanvas/LoadingPanel").activeSelf());
        // Both objects are looked up again here, because the reload replaced the ones that were
        // there before.
        EXPECT_EQ(g.Find(at.mover).transform()->position(), g.Find(at.startPose).transform()->position());
    }
}

// The restart's six seconds are game time, so they can be split by a pause: 3 s run, 10 s pass
// paused and count for nothing, then 3.2 s more make 6.2. Were the wait on real time, the load
// would come during the pause, at 3 + 10 = 13 s.
TEST(GameplayControls, APauseDuringTheLoadingWaitHoldsTheRestart) {
    GameplayWorld g;
    ASSERT_TRUE(g.loaded);
    ASSERT_TRUE(g.RunAll("wait 0.5\ntap DrivingCanvas/PauseButton\ntap DrivingCanvas/PausePanel/RestartButton\nwait 3\n"));
    const int loads = g.engine.sceneLoadCount();
    // The pause button is still there on the driving canvas behind the loading panel.
    ASSERT_TRUE(g.RunAll("tap DrivingCanvas/PauseButton\nwait 10\n"));
    EXPECT_EQ(g.engine.sceneLoadCount(), loads);
    ASSERT_TRUE(g.RunAll("tap DrivingCanvas/PausePanel/ResumeButton\nwait 3.2\n"));
    EXPECT_EQ(g.engine.sceneLoadCount(), loads + 1);
}

TEST(GameplayControls, HomeLoadsTheMainMenuAfterSixSeconds) {
    GameplayWorld g;
    ASSERT_TRUE(g.loaded);
    ASSERT_TRUE(g.RunAll("wait 0.5\ntap DrivingCanvas/PauseButton\ntap DrivingCanvas/PausePanel/HomeButton\nwait 5.8\n"));
    EXPECT_EQ(g.engine.ActiveScene().name(), "GameplayScene");
    ASSERT_TRUE(g.Run("wait 0.4"));
    EXPECT_EQ(g.engine.ActiveScene().name(), "MainMenu");
}

}  // namespace
