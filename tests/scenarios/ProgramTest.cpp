// The duskroad program, run as a user runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code = -1;
    std::string out;
};

// Runs the program with `args` (and `input` on its standard input); output and error together.
// `env` goes before the command ("TMPDIR=/x").
RunResult Duskroad(const std::string& args, const std::string& input = "", const std::string& env = "") {
    fs::path in = fs::temp_directory_path() / ("duskroad-test-in-" + std::to_string(::getpid()));
    {
        std::ofstream f(in);
        f << input;
    }
    std::string command = env + " " + std::string(DUSKROAD_BINARY) + " " + args + " < " + in.string() + " 2>&1";
    RunResult run;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return run;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) run.out.append(buf.data(), n);
    int status = ::pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove(in);
    return run;
}

std::string Write(const std::string& name, const std::string& text) {
    fs::path p = fs::temp_directory_path() / name;
    std::ofstream(p) << text;
    return p.string();
}

TEST(Program, PlayReachesTheEndOfTheStory) {
    RunResult run = Duskroad("play");
    EXPECT_EQ(run.code, 0) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
    EXPECT_NE(run.out.find("scene     Consent"), std::string::npos);
    EXPECT_NE(run.out.find("scene     MainMenu"), std::string::npos);
    EXPECT_NE(run.out.find("scene     GameplayScene"), std::string::npos);
    EXPECT_NE(run.out.find("log       Game Finished"), std::string::npos);
}

TEST(Program, SameOptionsGiveTheSameTraceByteForByte) {
    RunResult a = Duskroad("play --seed 7");
    RunResult b = Duskroad("play --seed 7");
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
}

TEST(Program, AnImpossibleActionStopsTheRunWithItsLine) {
    std::string script = Write("duskroad-bad.txt", "# first line\ntap Canvas/ConsentPanel/OkButton\ntap Nowhere/Button\n");
    RunResult run = Duskroad("play --script " + script);
    EXPECT_EQ(run.code, 4);
    EXPECT_NE(run.out.find(script + ":3: "), std::string::npos) << run.out;
    fs::remove(script);
}

TEST(Program, BadOptionsAndBrokenContentHaveTheirOwnCodes) {
    EXPECT_EQ(Duskroad("play --network moon").code, 2);
    EXPECT_EQ(Duskroad("play --step 0").code, 2);
    EXPECT_EQ(Duskroad("play --script /no/such/file").code, 2);
    EXPECT_EQ(Duskroad("play --script " + fs::temp_directory_path().string()).code, 2) << "a directory";
    EXPECT_EQ(Duskroad("play --content /no/such/dir").code, 2);
    EXPECT_EQ(Duskroad("play --services /no/such/file.yaml").code, 2);
    EXPECT_EQ(Duskroad("check --content /no/such/dir").code, 2);
    fs::path broken = fs::temp_directory_path() / "duskroad-broken-content";
    fs::create_directories(broken / "scenes");
    std::ofstream(broken / "build.yaml") << "scenes: [Only]\n";
    std::ofstream(broken / "scenes" / "Only.yaml") << "objects:\n  - name: A\n    components: [{type: NoSuchThing}]\n";
    RunResult run = Duskroad("play --content " + broken.string());
    EXPECT_EQ(run.code, 3);
    EXPECT_NE(run.out.find("Only.yaml:3:"), std::string::npos) << run.out;
    EXPECT_EQ(Duskroad("check --content " + broken.string()).code, 3);
    EXPECT_EQ(Duskroad("check").code, 0);
    fs::remove_all(broken);
}

TEST(Program, PipedCommandsDriveThePrompt) {
    RunResult run = Duskroad("", "screen\ntap Canvas/ConsentPanel/OkButton\ntap Nowhere\nwait 1\nscreen\nquit\n");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("button  Canvas/ConsentPanel/OkButton [OK]"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("refused: tap Nowhere"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Canvas/SplashPanel/ProgressText: 00%"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("quit      Application quit"), std::string::npos) << run.out;
}

TEST(Program, APromptLineIsOneActionHoweverLong) {
    const std::string line = "wait 1" + std::string(5000, ' ') + "quit\n";
    RunResult run = Duskroad("", line + "screen\n");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("refused: wait"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Application quit"), std::string::npos) << "the line's tail ran as an action";
    EXPECT_NE(run.out.find("  scene Consent"), std::string::npos);
}

// A temporary directory of the test's own, as the program's TMPDIR.
struct OwnTemp {
    fs::path dir = fs::temp_directory_path() / ("duskroad-test-tmp-" + std::to_string(::getpid()));
    OwnTemp() { fs::create_directories(dir); }
    ~OwnTemp() { fs::remove_all(dir); }
};

TEST(Program, AFreshDataDirectoryIsRemovedAfterARun) {
    OwnTemp temp;
    EXPECT_EQ(Duskroad("play", "", "TMPDIR=" + temp.dir.string()).code, 0);
    EXPECT_TRUE(fs::is_empty(temp.dir));
    EXPECT_EQ(Duskroad("", "quit\n", "TMPDIR=" + temp.dir.string()).code, 0);
    EXPECT_TRUE(fs::is_empty(temp.dir));
    EXPECT_EQ(Duskroad("play", "", "TMPDIR=/no/such/dir").code, 1) << "no temporary directory: said, not a crash";

    // A reader that stops early.
    const std::string command = "TMPDIR=" + temp.dir.string() + " " + DUSKROAD_BINARY + " play | head -c 10 >/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    ::pclose(p);
    EXPECT_TRUE(fs::is_empty(temp.dir));
}

TEST(Program, AnInterruptedPromptEndsInOrderAndRemovesItsDataDirectory) {
    OwnTemp temp;
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        ::setenv("TMPDIR", temp.dir.c_str(), 1);
        ::execl(DUSKROAD_BINARY, DUSKROAD_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // Reads the program's output until `until` shows or it ends; a program that says nothing
    // for a minute has hung, and the test is not to hang with it.
    std::string seen;
    auto readUntil = [&](const std::string& until) {
        char buffer[4096];
        pollfd p{out[0], POLLIN, 0};
        while (until.empty() || seen.find(until) == std::string::npos) {
            if (::poll(&p, 1, 60000) != 1) return false;
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) return until.empty();
            seen.append(buffer, static_cast<size_t>(n));
        }
        return true;
    };
    // The screen's first line shows that the prompt is reading its input.
    ASSERT_EQ(::write(in[1], "screen\n", 7), 7);
    const bool prompting = readUntil("  scene ");
    ::kill(pid, prompting ? SIGINT : SIGKILL);
    EXPECT_TRUE(readUntil("")) << seen;
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(in[1]);
    ::close(out[0]);
    ASSERT_TRUE(prompting) << seen;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << seen;
    EXPECT_TRUE(fs::is_empty(temp.dir));
}

// ---- what a run off the main path shows ---------------------------------------------------

// The trace's error lines.
std::vector<std::string> ErrorLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("  error     ") != std::string::npos) lines.push_back(line);
    return lines;
}

// A data directory whose preference file holds `savedLevel`, as an earlier run left it.
struct StoredProgress {
    fs::path dir = fs::temp_directory_path() / ("duskroad-test-progress-" + std::to_string(::getpid()));
    explicit StoredProgress(int savedLevel) {
        fs::remove_all(dir);
        engine::PreferenceStore::Open(dir.string());
        engine::PreferenceStore::SetInt("SavedLevel", savedLevel);
        engine::PreferenceStore::Close();
    }
    ~StoredProgress() { fs::remove_all(dir); }
};

// A copy of the game's content with one file edited.
struct EditedContent {
    fs::path dir = fs::temp_directory_path() / ("duskroad-test-content-" + std::to_string(::getpid()));
    EditedContent(const std::string& file, const std::string& from, const std::string& to) {
        fs::remove_all(dir);
        fs::copy(std::string(DUSKROAD_SOURCE_DIR) + "/content", dir, fs::copy_options::recursive);
        std::ifstream in(dir / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        std::ofstream(dir / file) << text;
    }
    ~EditedContent() { fs::remove_all(dir); }
};

std::string StartupLines() {
    std::ifstream in(std::string(DUSKROAD_SOURCE_DIR) + "/content/walkthrough/startup.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ProgramOffThePath, DamagedStoredProgressPlaysFromTheFirstLevelWithOneErrorLine) {
    for (int saved : {-1, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(saved);
        StoredProgress progress(saved);
        const std::string script = Write("duskroad-progress.txt", StartupLines() + "wait 1\n");
        RunResult run = Duskroad("play --data-dir " + progress.dir.string() + " --script " + script);
        EXPECT_EQ(run.code, 0) << run.out;
        const auto errors = ErrorLines(run.out);
        ASSERT_EQ(errors.size(), 1u) << run.out;
        EXPECT_NE(errors[0].find("Stored \"SavedLevel\" is " + std::to_string(saved) +
                                 ", which is no level; starting the first level"),
                  std::string::npos);
        EXPECT_NE(run.out.find("log       Starting Level: 0"), std::string::npos);
        fs::remove(script);
    }
}

// The level 1 pop-up that a later start carries, tapped and closed as the player might: it is
// not on the screen, so neither happens, the game goes on and nothing faults.
TEST(ProgramOffThePath, ALaterStartRefusesLevelOnesPopupAndItsCloseButton) {
    for (int saved : {1, 2, 5}) {
        SCOPED_TRACE(saved);
        StoredProgress progress(saved);
        RunResult run = Duskroad("--data-dir " + progress.dir.string(),
                                 StartupLines() +
                                     "wait 1\ntap DrivingCanvas/NotificationPopup\n"
                                     "tap DrivingCanvas/MessagePanel/MessagePopup/CloseButton\nscreen\nquit\n");
        EXPECT_EQ(run.code, 0) << run.out;
        EXPECT_NE(run.out.find("refused: tap DrivingCanvas/NotificationPopup: the button is not"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("refused: tap DrivingCanvas/MessagePanel/MessagePopup/CloseButton: the button is not shown"),
                  std::string::npos);
        EXPECT_NE(run.out.find("  scene GameplayScene, game time "), std::string::npos);
        EXPECT_EQ(run.out.find("(stopped)"), std::string::npos) << "game time runs";
        EXPECT_EQ(ErrorLines(run.out), std::vector<std::string>{});
    }
}

TEST(ProgramOffThePath, APoolIndexWithoutAPoolIsOneErrorLineAndTheStoryGoesOn) {
    EditedContent content("scenes/GameplayScene.yaml",
                          "                removeOnUse: false\n                pickupSound: {asset: sfx_pick_up_snack}",
                          "                removeOnUse: true\n                objectPoolIndex: 2\n"
                          "                pickupSound: {asset: sfx_pick_up_snack}");
    RunResult run = Duskroad("play --content " + content.dir.string());
    EXPECT_EQ(run.code, 0) << run.out;
    const auto errors = ErrorLines(run.out);
    ASSERT_EQ(errors.size(), 1u) << run.out;
    EXPECT_NE(errors[0].find("Error in message PickUpItem of UniversalInteraction 'Level2/Supermarket/Shelf': "
                             "NullReferenceError: no ObjectPool was found"),
              std::string::npos);
    EXPECT_NE(run.out.find("log       Game Finished"), std::string::npos);
}

TEST(ProgramOffThePath, AConsentSceneWithoutItsSplashIsBrokenContentForCheckAndPlay) {
    EditedContent content("scenes/Consent.yaml", "        userSplash: {ref: Canvas/SplashPanel}\n", "");
    const std::string problem = content.dir.string() +
                                "/scenes/Consent.yaml:7:9: field 'userSplash' of AdsConsentFirstController is required and not set\n";
    RunResult check = Duskroad("check --content " + content.dir.string());
    EXPECT_EQ(check.code, 3);
    EXPECT_EQ(check.out, problem);
    RunResult play = Duskroad("play --content " + content.dir.string());
    EXPECT_EQ(play.code, 3);
    EXPECT_NE(play.out.find(problem), std::string::npos) << play.out;
}

// The connectivity watcher's copy of its panel is a canvas of its own, cloned over the screen:
// its showing, its closing, its coming back and its removal are traced like any panel's.
TEST(ProgramOffThePath, TheWatchersTopLevelPanelIsShownAndHiddenInTheTrace) {
    // The connectivity manager checks so seldom that the watcher is the one to see the loss.
    EditedContent content("scenes/Consent.yaml", "        checkInterval: 2\n", "        checkInterval: 600\n");
    RunResult run = Duskroad("--content " + content.dir.string(),
                             "tap Canvas/ConsentPanel/OkButton\nwait 11\nnetwork none\nwait 5\n"
                             "tap NoInternetPanel/CloseButton\nwait 5\nnetwork wifi\nwait 5\nquit\n");
    EXPECT_EQ(run.code, 0) << run.out;
    std::vector<std::string> panel;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        if (line.find(" NoInternetPanel") != std::string::npos) panel.push_back(line.substr(26));
    EXPECT_EQ(panel, (std::vector<std::string>{"shown     NoInternetPanel", "hidden    NoInternetPanel",
                                               "shown     NoInternetPanel", "hidden    NoInternetPanel"}))
        << run.out;
}

TEST(ProgramOffThePath, TheGamesOwnContentPassesItsCheck) {
    RunResult run = Duskroad("check");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find(": no problems in 5 scene files, "), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one line";
}

}  // namespace
