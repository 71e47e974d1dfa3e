#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/DoorController.h"
#include "Scripts/WaypointEvent.h"
#include "platform/packages/AICarController.h"
#include "platform/ui/Text.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenarios/GameplayWorld.h"

using namespace engine;
using scenarios::GameplayWorld;

namespace {


bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The whole walkthrough, line by line, with what the story must show at its turning points.
TEST(GameplayStory, TheWalkthroughPlaysAllFiveLevels) {
    GameplayWorld g;
    ASSERT_TRUE(g.loaded) << scenarios::Joined(g.content.Errors()) << scenarios::Joined(Trace::Texts("log"));

    // Level 3's stranger car and level 4's door, watched from the outside.
    int strangerStops = 0;
    g.Find("Level3/LiftScenario/StrangerCar").GetComponent<WaypointEvent>()->OnLastWaypointReached.AddListener([&] { ++strangerStops; });
    std::vector<std::string> doorEvents;
    auto* door = g.Find("Level4/RoomDoor").GetComponent<DoorController>();
    door->onDoorOpen.AddListener([&] { doorEvents.push_back("open: " + g.Find("FootCanvas/Objective").GetComponent<Text>()->text()); });
    door->onDoorClose.AddListener([&] { doorEvents.push_back("close: " + g.Find("FootCanvas/Objective").GetComponent<Text>()->text()); });
    Vector3 strangerParkedAt{};

    int level = 0;
    for (const std::string& line : GameplayWorld::WalkthroughLines("gameplay.txt")) {
        if (StartsWith(line, "tap ") && line.find("/CompletePanel/NextButton") != std::string::npos) {
            SCOPED_TRACE("level " + std::to_string(level + 1));
            EXPECT_TRUE(g.Completed()) << "both panels up and game time stopped";
            if (level == 2) {
                auto& stranger = g.Find("Level3/LiftScenario/StrangerCar");
                EXPECT_EQ(stranger.transform()->position(), strangerParkedAt) << "parked where it stopped";
                EXPECT_EQ(stranger.GetComponent<AICarController>()->lapsCompleted(), 1);
            }
            ASSERT_TRUE(g.Run(line));
            ++level;
            EXPECT_EQ(PlayerPrefs::GetInt("SavedLevel", -1), level);
            continue;
        }
        const double gameTime = g.engine.time();
        ASSERT_TRUE(g.Run(line));
        if (line == "tap DrivingCanvas/NotificationPopup") {
            EXPECT_EQ(g.engine.timeScale(), 0.0f);
            EXPECT_TRUE(g.Find("DrivingCanvas/MessagePanel").activeSelf());
        } else if (StartsWith(line, "wait") && g.Find("DrivingCanvas/MessagePanel").activeSelf()) {
            EXPECT_EQ(g.engine.time(), gameTime) << "no game time passes while the message is read";
        } else if (line == "tap DrivingCanvas/MessagePanel/MessagePopup/CloseButton") {
            EXPECT_EQ(g.engine.timeScale(), 1.0f);
        } else if (line == "walk Level3/LiftScenario/InteractPoint") {
            strangerParkedAt = g.Find("Level3/LiftScenario/StrangerCar").transform()->position();
        }
    }

    EXPECT_EQ(level, 5);
    EXPECT_EQ(GameplayWorld::Objectives(), scenarios::kStory);
    EXPECT_EQ(GameplayWorld::Objectives("FootCanvas/Objective"), scenarios::kStory);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Game Finished"), 1);
    EXPECT_EQ(strangerStops, 1);
    EXPECT_EQ(doorEvents, (std::vector<std::string>{"open: " + scenarios::kStory[19], "close: " + scenarios::kStory[21]}));
    for (const LogEntry& e : Log::Entries())
        EXPECT_EQ(e.level, LogLevel::Info) << LogLevelName(e.level) << ": " << e.text;
}

}  // namespace
