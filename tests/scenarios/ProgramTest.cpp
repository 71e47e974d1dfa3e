// The duskroad program, run as a user runs it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code = -1;
    std::string out;
};

// Runs the program with `args` (and `input` on its standard input); output and error together.
RunResult Duskroad(const std::string& args, const std::string& input = "") {
    fs::path in = fs::temp_directory_path() / ("duskroad-test-in-" + std::to_string(::getpid()));
    {
        std::ofstream f(in);
        f << input;
    }
    std::string command = std::string(DUSKROAD_BINARY) + " " + args + " < " + in.string() + " 2>&1";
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

}  // namespace
