// The gameplay scene tried off the main path, as a new player would: buttons tapped where the
// story does not expect them, actions on what is not on the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/PlayerInput.h"
#include "platform/ui/Button.h"
#include "scenarios/GameplayWorld.h"

using namespace engine;
using scenarios::GameplayWorld;

namespace {

std::vector<std::string> ErrorLines() {
    std::vector<std::string> out;
    for (const LogEntry& e : Log::Entries())
        if (e.level == LogLevel::Error) out.push_back(e.text);
    return out;
}

// Paths of the buttons that a tap reaches now.
std::vector<std::string> ButtonsOnScreen(Engine& engine) {
    std::vector<std::string> out;
    engine.ForEachObject(
        [&](GameObject& go) {
            if (auto button = go.GetComponent<Button>(); button && PlayerInput::WhyNotPressable(*button).empty())
                out.push_back(go.Path());
        },
        false);
    return out;
}

std::string Joined(const std::vector<std::string>& taps) {
    std::string s;
    for (const auto& t : taps) s += (s.empty() ? "" : ", ") + t;
    return s;
}

bool AnyShown(GameplayWorld& g, std::initializer_list<const char*> paths) {
    for (const char* p : paths)
        if (g.Find(p).activeInHierarchy()) return true;
    return false;
}

struct LaterStart {
    const char* name;
    int savedLevel;
};

void PrintTo(const LaterStart& c, std::ostream* os) { *os << c.name; }

class FreshLaterStart : public ::testing::TestWithParam<LaterStart> {};

// A scene that starts past level 1 carries level 1's pop-up, never brought into view: it cannot
// be tapped, and nothing else on the screen faults or stops game time behind a panel of no use.
TEST_P(FreshLaterStart, EveryButtonOnTheScreenCanBeTappedWithoutAFault) {
    std::vector<std::string> buttons;
    {
        GameplayWorld g(GetParam().savedLevel);
        ASSERT_TRUE(g.loaded) << scenarios::Joined(g.content.Errors());
        ASSERT_TRUE(g.Run("wait 1"));
        buttons = ButtonsOnScreen(g.engine);
        const ActionResult tap = g.runner.RunLine("tap DrivingCanvas/NotificationPopup");
        EXPECT_FALSE(tap.ok);
        EXPECT_EQ(tap.reason, "tap DrivingCanvas/NotificationPopup: " +
                                  (g.Find("DrivingCanvas").activeInHierarchy()
                                       ? std::string("the button is not in view yet: the tween of "
                                                     "'DrivingCanvas/NotificationPopup' has not brought it in")
                                       : std::string("the button is not shown")));
        EXPECT_EQ(g.engine.timeScale(), 1.0f);
    }
    ASSERT_FALSE(buttons.empty());
    // Each button, then each button that the first brings onto the screen (the pause panel's).
    std::vector<std::vector<std::string>> taps;
    for (const std::string& path : buttons) taps.push_back({path});
    for (size_t i = 0; i < taps.size(); ++i) {
        const std::vector<std::string> sequence = taps[i];
        SCOPED_TRACE("tap " + Joined(sequence));
        GameplayWorld g(GetParam().savedLevel);
        ASSERT_TRUE(g.Run("wait 1"));
        for (const std::string& path : sequence) ASSERT_TRUE(g.Run("tap " + path));
        if (sequence.size() == 1)
            for (const std::string& next : ButtonsOnScreen(g.engine)) taps.push_back({sequence[0], next});
        ASSERT_TRUE(g.Run("wait 1"));
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
        const bool explained = AnyShown(g, {"FootCanvas/PausePanel", "DrivingCanvas/PausePanel", "FootCanvas/CompletePanel",
                                            "DrivingCanvas/CompletePanel"});
        EXPECT_TRUE(g.engine.timeScale() == 1.0f || explained) << "game time stopped behind no panel of its own";
    }
    EXPECT_GT(taps.size(), buttons.size()) << "the pause panel's buttons were tried too";
}

const LaterStart kLaterStarts[] = {{"AtLevelTwo", 1}, {"AtLevelThree", 2}, {"AfterTheStory", 5}};

INSTANTIATE_TEST_SUITE_P(GameplayOffThePath, FreshLaterStart, ::testing::ValuesIn(kLaterStarts),
                         [](const ::testing::TestParamInfo<LaterStart>& info) { return std::string(info.param.name); });

// In level 1 the pop-up is there from the first second, off the screen until the text arrives.
TEST(GameplayOffThePath, TheTextMessageCanBeOpenedOnlyOnceItsPopupHasArrived) {
    GameplayWorld g;
    ASSERT_TRUE(g.loaded) << scenarios::Joined(g.content.Errors());
    ASSERT_TRUE(g.Run("wait 1"));
    ActionResult early = g.runner.RunLine("tap DrivingCanvas/NotificationPopup");
    EXPECT_EQ(early.reason, "tap DrivingCanvas/NotificationPopup: the button is not in view yet: the tween of "
                            "'DrivingCanvas/NotificationPopup' has not brought it in");
    ASSERT_TRUE(g.Run("drive Level1/Road/NotificationTrigger"));
    ActionResult sliding = g.runner.RunLine("tap Message");
    EXPECT_EQ(sliding.reason, "tap Message: the button is not in view yet: the tween of "
                              "'DrivingCanvas/NotificationPopup' is still bringing it in");
    EXPECT_EQ(g.engine.timeScale(), 1.0f);
    ASSERT_TRUE(g.Run("wait 0.5"));
    ASSERT_TRUE(g.Run("tap DrivingCanvas/NotificationPopup"));
    EXPECT_TRUE(g.Find("DrivingCanvas/MessagePanel").activeSelf());
    // The message's own pop-up slides in on real time; its close button waits for it.
    ActionResult closeAtOnce = g.runner.RunLine("tap Close");
    EXPECT_FALSE(closeAtOnce.ok);
    ASSERT_TRUE(g.RunAll("wait 0.5\ntap Close\n"));
    const auto objectives = GameplayWorld::Objectives();
    ASSERT_GE(objectives.size(), 2u);
    EXPECT_EQ(objectives[objectives.size() - 2], scenarios::kStory[2]) << "the message comes before the reply";
    EXPECT_EQ(objectives.back(), scenarios::kStory[3]);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// While a conversation hides the on-foot canvas, its Use button is gone and so is the use action.
TEST(GameplayOffThePath, NothingCanBeUsedWhileTheOnFootControlsAreHidden) {
    GameplayWorld g(1);
    ASSERT_TRUE(g.loaded) << scenarios::Joined(g.content.Errors());
    ASSERT_TRUE(g.RunAll("wait 0.5\ntap DrivingCanvas/ExitCarButton\nwalk Level2/EnterTrigger\nwalk Level2/Supermarket/Shelf\n"
                         "use Level2/Supermarket/Shelf\nwalk Level2/KeeperInteract\nuse Level2/KeeperInteract\n"));
    ASSERT_FALSE(g.Find("FootCanvas").activeSelf()) << "the shopkeeper's conversation is on";
    ASSERT_TRUE(g.Find("Player").activeInHierarchy()) << "still on foot";
    const ActionResult use = g.runner.RunLine("use");
    EXPECT_EQ(use.reason, "use: the Use button 'FootCanvas/UseButton' is not on the screen: the button is not shown");

}

}  // namespace
