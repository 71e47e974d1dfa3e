/*
 * Plays the story of all five levels from the walkthrough's lines and checks it against kStory,
 * the ordered list of objectives. One test watches the state at turning points while the lines
 * run; another runs them all first and then reads the order of objectives and voices out of the
 * trace. The last two look at single points: how the usable objects stand before any step, and a
 * pop-up that plays while game time is stopped. Each test has a world of its own, so none depends
 * on another's progress.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/DoorController.h"
#include "Scripts/UniversalInteraction.h"
#include "Scripts/WaypointEvent.h"
#include "platform/packages/AICarController.h"
#include "platform/packages/OffScreenMarker.h"
#include "platform/packages/TweenAnimation.h"
#include "platform/ui/Text.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenarios/GameplayWorld.h"

using namespace engine;
using scenarios::GameplayWorld;

namespace {

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is never scanned.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The whole walkthrough, line by line, with what the story must show at its turning points.
TEST(GameplayStory, TheWalkthroughPlaysAllFiveLevels) {
    GameplayWorld g;
    ASSERT_TRUE(g.loaded) << scenarios::Joined(g.content.Errors()) << scenarios::Joined(Trace::Texts("log"));

    // Level 3's stranger car and level 4's door, watched from the outside.
    int strangerStops = 0;
    // The listeners are attached once, before the first line, and must still be heard levels
    // later. That works only while the five levels advance inside the same loaded scene. They
    // capture locals by reference, so those have to outlive the playing of the lines.
    g.Find("Level3/LiftScenario/StrangerCar").GetComponent<WaypointEvent>()->OnLastWaypointReached.AddListener([&] { ++strangerStops; });
    std::vector<std::string> doorEvents;
    auto door = g.Find("Level4/RoomDoor").GetComponent<DoorController>();
    // Each entry records the objective shown at the moment of the event, which pins the order of
    // the two. The door's opening is asked for by objective 18, yet the entry expected below
    // carries 19: the story has already moved on when the event arrives. Closing likewise goes
    // with 20 and is recorded with 21.
    door->onDoorOpen.AddListener([&] { doorEvents.push_back("open: " + g.Find("FootCanvas/Objective").GetComponent<Text>()->text()); });
    door->onDoorClose.AddListener([&] { doorEvents.push_back("close: " + g.Find("FootCanvas/Objective").GetComponent<Text>()->text()); });
    Vector3 strangerParkedAt{};

    // Counts the levels finished so far, so during play it is also the zero-based index of the
    // current one.
    int level = 0;
    for (const std::string& line : GameplayWorld::WalkthroughLines("gameplay.txt")) {
        // The end of a level is checked before its line is run, because the tap on the next button
        // leaves the completed state behind.
        if (StartsWith(line, "tap ") && line.find("/CompletePanel/NextButton") != std::string::npos) {
            SCOPED_TRACE("level " + std::to_string(level + 1));
            EXPECT_TRUE(g.Completed()) << "both panels up and game time stopped";
            // Still the index before the increment, so 2 means level 3 is ending.
            if (level == 2) {
                auto& stranger = g.Find("Level3/LiftScenario/StrangerCar");
                EXPECT_EQ(stranger.transform()->position(), strangerParkedAt) << "parked where it stopped";
                EXPECT_EQ(stranger.GetComponent<AICarController>()->lapsCompleted(), 1);
            }
            ASSERT_TRUE(g.Run(line));
            ++level;
            // The saved level is the index of the level to play next: 1 after the first tap, 5
            // after the last. The default of -1 makes a missing key fail.
            EXPECT_EQ(PreferenceStore::GetInt("SavedLevel", -1), level);
            continue;
        }
        // Taken before the line runs, so that the message check below can tell whether the line
        // let any game time pass.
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
            // The car's place is noted once the player has walked up to it and compared at the
            // level's end; a car that drove on in between would show there.
            strangerParkedAt = g.Find("Level3/LiftScenario/StrangerCar").transform()->position();
        }
    }

    EXPECT_EQ(level, 5);
    EXPECT_EQ(GameplayWorld::Objectives(), scenarios::kStory);
    EXPECT_EQ(GameplayWorld::Objectives("FootCanvas/Objective"), scenarios::kStory);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Game Finished"), 1);
    EXPECT_EQ(strangerStops, 1);
    EXPECT_EQ(doorEvents, (std::vector<std::string>{"open: " + scenarios::kStory[19], "close: " + scenarios::kStory[21]}));
    // The one warning is the ad break's call by a name that nothing answers to.
    for (const LogEntry& e : Log::Entries()) {
        // Matched by its full text, so a warning that differs in a single word fails the test, as
        // does an error.
        if (e.text != "Invoke: AdBreakLoop has no method 'timestop' to call") {
            EXPECT_EQ(e.level, LogLevel::Info) << LogLevelName(e.level) << ": " << e.text;
        }
    }
}

// Each step of each level plays its own clip: the voice that goes with its objective, by name,
// so that two clips swapped in the scene show here. Objectives are numbered as in kStory.
TEST(GameplayStory, EachStepPlaysTheClipThatGoesWithIt) {
    // The lines are played to the end first and the journal is built afterwards, from trace events
    // in the order they happened. Objectives and sounds land in one list, so a voice that comes
    // before its objective, or twice, fails as surely as a wrong one.
    GameplayWorld g;
    ASSERT_TRUE(g.loaded) << scenarios::Joined(g.content.Errors());
    for (const std::string& line : GameplayWorld::WalkthroughLines("gameplay.txt")) ASSERT_TRUE(g.Run(line));
    std::vector<std::string> journal;
    const std::string objective = "DrivingCanvas/Objective: ";
    for (const TraceEvent& e : Trace::Events()) {
        if (e.channel == "text" && StartsWith(e.text, objective)) {
            // A text that is not in the list gives the list's size as its number, which the
            // expected journal does not contain. A text that stood in the list twice would take
            // the first number, so the objectives have to differ from one another.
            const auto at = std::find(scenarios::kStory.begin(), scenarios::kStory.end(), e.text.substr(objective.size()));
            journal.push_back("objective " + std::to_string(at - scenarios::kStory.begin()));
        } else if (e.channel == "sound" && e.text.find(" from Level") != std::string::npos) {
            journal.push_back(e.text);
        }
    }
    // The voice mostly follows its objective, but not everywhere: the message ping comes before
    // objective 2 and the reply before objective 3, while objective 22 has no sound of its own.
    EXPECT_EQ(journal, (std::vector<std::string>{
        "objective 0",  "vo_start_driving_home from Level1",
        "objective 1",  "vo_got_the_car from Level1",
        "sfx_message_ping from Level1", "objective 2", "vo_text_from_my_brother from Level1",
        "vo_reply_later from Level1", "objective 3",
        "objective 4",  "vo_low_fuel_find_a_station from Level1",
        "sfx_fuel_warning_chime from Level1",
        "vo_there_is_a_petrol_station from Level1", "objective 5",
        "objective 6",  "vo_step_out_of_the_car from Level2",
        "objective 7",  "vo_go_inside_the_supermarket from Level2",
        "objective 8",  "vo_grab_something_to_eat from Level2",
        "objective 9",  "vo_talk_to_the_shopkeeper from Level2",
        "vo_shopkeeper_evening from Level2/ShopDialogue", "vo_shopkeeper_pump_is_yours from Level2/ShopDialogue",
        "objective 10", "vo_fill_the_tank from Level2",
        "objective 11", "vo_back_in_the_car from Level2",
        "objective 12", "vo_too_quiet_tonight from Level3",
        "objective 13", "vo_the_car_just_stopped from Level3",
        "objective 14", "vo_exit_the_vehicle from Level3",
        "objective 15", "vo_wait_for_someone from Level3",
        "vo_stranger_hop_in from Level3/LiftCutscene", "vo_stranger_nobody_does from Level3/LiftCutscene",
        "objective 16", "vo_finally_the_hotel from Level4",
        "objective 17",
        "vo_manager_welcome from Level4/ReceptionDialogue", "vo_manager_room_twelve from Level4/ReceptionDialogue",
        "objective 18", "vo_open_the_room from Level4",
        "objective 19", "vo_check_the_room from Level4",
        "objective 20", "vo_close_the_door from Level4",
        "objective 21", "vo_rest_now from Level4",
        "objective 22",
        "objective 23", "vo_something_not_right from Level5",
        "objective 24", "vo_make_some_coffee from Level5",
        "objective 25", "vo_whats_happening from Level5",
    }));
}

// The use action reaches only objects tagged "Usable". Each object a level script switches on for
// use is ready the moment it shows; the parked car and the room door wait disarmed (the door
// frozen too) until the step that arms them. None goes away on use: the scripts still switch them.
TEST(GameplayStory, EachUsableObjectWaitsForItsStep) {
    GameplayWorld g;
    ASSERT_TRUE(g.loaded) << scenarios::Joined(g.content.Errors());
    // The two flags are independent. An object with shown false and ready true is held back only
    // by being switched off, while the room door is in sight but cannot be used yet.
    struct Case { const char* path; bool shown; bool ready; };
    const Case cases[] = {
        {"Level2/Supermarket/Shelf", false, true},
        {"Level2/KeeperInteract", false, true},
        {"Level2/Pump", false, true},
        {"Level2/DemiCar", false, false},
        {"Level3/LiftScenario/InteractPoint", false, true},
        {"Level4/Reception/ManCollider", true, true},
        {"Level4/RoomDoor", true, false},
        {"Level4/Bed", false, true},
        {"Level5/VendingMachine", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject& go = g.Find(c.path);
        EXPECT_EQ(go.activeSelf(), c.shown);
        // Tag and component have to agree: an enabled component without the tag would be out of
        // the use action's reach.
        EXPECT_EQ(go.tag(), c.ready ? "Usable" : "Untagged");
        auto use = go.GetComponent<UniversalInteraction>();
        ASSERT_NE(use, nullptr);
        EXPECT_EQ(use->enabled(), c.ready);
        EXPECT_FALSE(use->removeOnUse);
        // Marker and door are optional here, so an object without them passes; where they exist,
        // they must be armed or disarmed together with the interaction.
        if (auto marker = go.GetComponent<OffScreenMarker>()) {
            EXPECT_EQ(marker->enabled(), c.ready);
        }
        if (auto door = go.GetComponent<DoorController>()) {
            EXPECT_EQ(door->enabled(), c.ready);
        }
    }
    // The two that a step arms carry the marker the arming enables.
    EXPECT_NE(g.Find("Level2/DemiCar").GetComponent<OffScreenMarker>(), nullptr);
    EXPECT_NE(g.Find("Level4/RoomDoor").GetComponent<OffScreenMarker>(), nullptr);
}

// Level 1's message is read with game time stopped; its pop-up still plays, on real time.
TEST(GameplayStory, TheMessagePopupPlaysWhileTheWorldStandsStill) {
    GameplayWorld g;
    ASSERT_TRUE(g.loaded) << scenarios::Joined(g.content.Errors());
    EXPECT_TRUE(g.Find("DrivingCanvas/NotificationPopup").activeSelf()) << "up before the text arrives";
    ASSERT_TRUE(g.RunAll("wait 0.5\ndrive Level1/Road/NotificationTrigger\nwait 0.5\ntap DrivingCanvas/NotificationPopup\n"));
    ASSERT_EQ(g.engine.timeScale(), 0.0f);
    auto tween = g.Find("DrivingCanvas/MessagePanel/MessagePopup").GetComponent<TweenAnimation>();
    ASSERT_NE(tween, nullptr);
    ASSERT_TRUE(g.Run("wait 2"));
    EXPECT_EQ(g.engine.timeScale(), 0.0f);
    // A tween driven by game time could not have moved at time scale 0. Full progress after two
    // seconds of waiting therefore shows that it runs on real time and has finished.
    EXPECT_EQ(tween->progress(), 1.0f);
}

}  // namespace
