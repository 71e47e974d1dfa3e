#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "InputWorld.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/input/WalkthroughRunner.h"
#include "support/TempPath.h"

using namespace engine;
using input_test::InputWorld;
using input_test::notes;
using Notes = std::vector<std::string>;

namespace {

// Stops game time when something enters its volume, as a level's completion does.
class TimeStopper : public Behaviour {
    ENGINE_OBJECT(TimeStopper, Behaviour)
public:
    void OnTriggerEnter(Collider&) override { Engine::Current().SetTimeScale(0); }
};

ENGINE_REGISTER(TimeStopper) {}

class WalkthroughTest : public ::testing::Test, public InputWorld {
protected:
    WalkthroughRunner runner;
};

TEST_F(WalkthroughTest, PlaysEveryLineInOrderSkippingCommentsAndBlanks) {
    const char* script =
        "# to the shelf and back\n"
        "\n"
        "tap Play\n"
        "  slide Canvas/Volume 0.5  \n"
        "use Shelf\n"
        "walk Goal\n"
        "look Shelf\n"
        "wait 1.5\n"
        "network none\n";
    std::vector<int> echoed;
    runner.SetEcho([&](const std::string&, int line, const std::string&) { echoed.push_back(line); });
    const double before = w.engine.realtimeSinceStartup();
    ASSERT_TRUE(runner.RunText(script, "demo.txt")) << runner.stop()->Message();
    EXPECT_EQ(echoed, (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(notes, (Notes{"Play clicked", "Shelf used", "Zone entered by Player"}));
    EXPECT_EQ(volume->value(), 0.5f);
    EXPECT_NEAR(rig->transform()->position().z, 30, 1e-3) << "walk waited for arrival";
    // Two frames for tap and use, 7.5 s of walking, then the wait.
    EXPECT_NEAR(w.engine.realtimeSinceStartup() - before, 2.0 / 60 + 7.5 + 1.5, 0.05);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(WalkthroughTest, ActionThatCannotHappenStopsTheRunWithFileLineAndReason) {
    const char* script =
        "tap Play\n"
        "# the car is not running\n"
        "drive Goal\n"
        "tap Play\n";
    car->engineRunning = false;
    EXPECT_FALSE(runner.RunText(script, "content/walkthrough/broken.txt"));
    ASSERT_TRUE(runner.stop().has_value());
    EXPECT_EQ(runner.stop()->Message(), "content/walkthrough/broken.txt:3: drive Goal: the car's engine is not running");
    EXPECT_EQ(notes, (Notes{"Play clicked"})) << "nothing after the stop runs";
    EXPECT_EQ(Log::Count(LogLevel::Error, runner.stop()->Message()), 1);
}

TEST_F(WalkthroughTest, TravelThatNeverArrivesGivesUp) {
    WalkthroughRunner impatient(WalkthroughRunner::Options{2});
    EXPECT_FALSE(impatient.RunText("walk Goal\n", "slow.txt"));
    EXPECT_EQ(impatient.stop()->Message(), "slow.txt:1: not there after 2 s of real time");
    EXPECT_TRUE(input().Idle());
}

TEST_F(WalkthroughTest, TravelStalledByStoppedGameTimeSaysSo) {
    w.Add<TimeStopper>(zone);
    WalkthroughRunner impatient(WalkthroughRunner::Options{10});
    EXPECT_FALSE(impatient.RunText("walk Goal\n", "stalled.txt"));
    EXPECT_EQ(impatient.stop()->Message(), "stalled.txt:1: not there after 10 s of real time (game time is stopped)");
}

TEST_F(WalkthroughTest, QuitEndsTheRun) {
    EXPECT_TRUE(runner.RunText("quit\ntap Play\n", "q.txt"));
    EXPECT_TRUE(runner.quit());
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_TRUE(notes.empty());
}

TEST_F(WalkthroughTest, OtherLayersAddTheirOwnCommands) {
    std::vector<std::string> got;
    runner.SetCommand("shake", [&](std::string_view args) {
        got.emplace_back(args);
        return args == "hard" ? ActionResult::Refused("shake hard: the phone is on the table") : ActionResult::Done();
    });
    EXPECT_FALSE(runner.RunText("shake gently\nshake hard\n", "shakes.txt"));
    EXPECT_EQ(got, (Notes{"gently", "hard"}));
    EXPECT_EQ(runner.stop()->Message(), "shakes.txt:2: shake hard: the phone is on the table");
}

TEST_F(WalkthroughTest, NoActionTakesMoreFramesThanTheBound) {
    WalkthroughRunner bounded(WalkthroughRunner::Options{600, 60});
    const int64_t before = w.engine.frameCount();
    EXPECT_TRUE(bounded.RunLine("wait 1"));
    EXPECT_EQ(w.engine.frameCount() - before, 60) << "a wait of exactly the bound runs";
    const ActionResult r = bounded.RunLine("wait 1.1");
    EXPECT_EQ(r.reason, "wait 1.1: longer than the 60 frames an action may take (1 s at this frame time)");
    EXPECT_EQ(w.engine.frameCount() - before, 60) << "a refused wait runs no frame";
    // Goal is 7.5 s of walking away.
    EXPECT_EQ(bounded.RunLine("walk Goal").reason, "not there after 60 frames");
    EXPECT_TRUE(input().Idle());
}

TEST_F(WalkthroughTest, ACancelStopsTheActionUnderWayBetweenFrames) {
    int64_t cancelAt = 0;
    runner.SetCancel([&] { return w.engine.frameCount() >= cancelAt; });
    std::vector<int> echoed;
    runner.SetEcho([&](const std::string&, int line, const std::string&) { echoed.push_back(line); });
    struct Case {
        const char* script;
        const char* stop;
    };
    for (const Case& c : {Case{"tap Play\nwait 3600\ntap Play\n", "c.txt:2: interrupted"},
                          Case{"tap Play\nwalk Goal\ntap Play\n", "c.txt:2: interrupted"}}) {
        SCOPED_TRACE(c.script);
        notes.clear();
        echoed.clear();
        cancelAt = w.engine.frameCount() + 10;
        EXPECT_FALSE(runner.RunText(c.script, "c.txt"));
        EXPECT_EQ(runner.stop()->Message(), c.stop);
        EXPECT_EQ(w.engine.frameCount(), cancelAt);
        EXPECT_EQ(echoed, (std::vector<int>{1, 2}));
        EXPECT_EQ(notes, (Notes{"Play clicked"}));
        EXPECT_TRUE(input().Idle()) << "the walk ends where it stands";
    }
    // Cancelled before a run, none of its lines runs.
    EXPECT_FALSE(runner.RunText("# first\ntap Play\n", "c.txt"));
    EXPECT_EQ(runner.stop()->Message(), "c.txt:2: interrupted");
}

TEST_F(WalkthroughTest, AByteOrderMarkIsSkippedAndLongWordsAreCutInMessages) {
    std::vector<std::string> echoed;
    runner.SetEcho([&](const std::string&, int, const std::string& text) { echoed.push_back(text); });
    EXPECT_TRUE(runner.RunText("\xEF\xBB\xBFtap Play\n", "bom.txt")) << runner.stop()->Message();
    EXPECT_EQ(notes, (Notes{"Play clicked"}));

    // "a" and 200 two-byte characters: both cuts fall inside a character and move back before it.
    std::string name = "a";
    for (int i = 0; i < 200; ++i) name += "\xC3\xA9";
    EXPECT_FALSE(runner.RunText("tap " + name + "\n", "long.txt"));
    EXPECT_EQ(echoed.back(), "tap " + name.substr(0, 115) + "...");
    EXPECT_EQ(runner.stop()->Message(), "long.txt:1: tap " + name.substr(0, 119) + "...: no button has that path or label");
}

TEST_F(WalkthroughTest, EveryLongStretchOfThePlayersWordsIsCutInARefusal) {
    // A refusal may quote the words as given, as the action reads them back, or only the
    // path before the value; each quote of them is cut.
    const std::string path = "Canvas/" + std::string(300, 'x');
    const std::string cut = path.substr(0, 120) + "...";
    struct Case {
        std::string line;
        std::string reason;
    };
    const Case cases[] = {
        {"slide " + path + " 0.5", "slide " + cut + ": there is no object '" + cut + "'"},
        {"slide " + path + " 0.50", "slide " + cut + ": there is no object '" + cut + "'"},
        {"walk " + path, "walk " + cut + ": there is no object '" + cut + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 8));
        EXPECT_EQ(runner.RunLine(c.line).reason, c.reason);
    }
}

TEST_F(WalkthroughTest, ReadsFilesAndSaysWhenOneIsMissing) {
    const std::string path = testing_support::TempPath("walkthrough_test.txt").string();
    {
        std::ofstream out(path);
        out << "tap Play\r\nuse Shelf\r\n";
    }
    ASSERT_TRUE(runner.RunFile(path)) << runner.stop()->Message();
    EXPECT_EQ(notes, (Notes{"Play clicked", "Shelf used"}));
    EXPECT_FALSE(runner.RunFile(path + ".missing"));
    EXPECT_EQ(runner.stop()->Message(), path + ".missing:0: cannot read the walkthrough: there is no such file");
}

}  // namespace
