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

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenarios/GameplayWorld.h"
#include "scenarios/Launch.h"

namespace fs = std::filesystem;
using scenarios::EditedContent;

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

// A file of this test run's own (two runs on one machine do not share it): `name` with the
// process id before its extension.
std::string Write(const std::string& name, const std::string& text) {
    const fs::path named(name);
    fs::path p = fs::temp_directory_path() / (named.stem().string() + "-" + std::to_string(::getpid()) + named.extension().string());
    std::ofstream(p) << text;
    return p.string();
}

// A trace line: "%9.2f  %-14s %-11s %s", game time, scene, kind and text.
struct TraceLine {
    double time;
    std::string scene, kind, text;
};

std::vector<TraceLine> TraceLines(const std::string& out) {
    std::vector<TraceLine> lines;
    std::istringstream in(out);
    auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 38 || line[9] != ' ' || line[37] != ' ') continue;
        lines.push_back({std::stod(line.substr(0, 9)), trimmed(line.substr(11, 14)), trimmed(line.substr(26, 11)), line.substr(38)});
    }
    return lines;
}

// The texts of the trace's lines of `kind` ("ad", "log"), in order.
std::vector<std::string> TraceTexts(const std::string& out, const std::string& kind) {
    std::vector<std::string> texts;
    for (const TraceLine& line : TraceLines(out))
        if (line.kind == kind) texts.push_back(line.text);
    return texts;
}

bool Logged(const std::string& out, const std::string& text) {
    const auto logs = TraceTexts(out, "log");
    return std::find(logs.begin(), logs.end(), text) != logs.end();
}

std::vector<std::string> Objectives(const std::string& out) {
    std::vector<std::string> objectives;
    for (const std::string& text : TraceTexts(out, "text"))
        if (text.starts_with("DrivingCanvas/Objective: ")) objectives.push_back(text.substr(25));
    return objectives;
}

// A temporary directory of the test's own, as the program's TMPDIR.
struct OwnTemp {
    fs::path dir = fs::temp_directory_path() / ("duskroad-test-tmp-" + std::to_string(::getpid()));
    OwnTemp() { fs::create_directories(dir); }
    ~OwnTemp() { fs::remove_all(dir); }
};

std::vector<nlohmann::json> JsonLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// "<scene>: <ad text>" of the trace's ad lines and of the player's ad actions and break taps, in
// order.
std::vector<std::string> AdMoments(const std::string& out) {
    std::vector<std::string> moments;
    for (const TraceLine& line : TraceLines(out)) {
        const bool mine = line.kind == "player" && (line.text.starts_with("ad ") || line.text == "tap Continue" || line.text == "tap X");
        if (line.kind == "ad" || mine) moments.push_back(line.scene + ": " + (mine ? "player " : "") + line.text);
    }
    return moments;
}

TEST(Program, PlayReachesTheEndOfTheStoryWithItsAds) {
    OwnTemp temp;
    const fs::path data = temp.dir / "data";
    RunResult run = Duskroad("play --data-dir " + data.string());
    EXPECT_EQ(run.code, 0) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
    EXPECT_EQ(TraceTexts(run.out, "scene"), (std::vector<std::string>{"Consent", "Startup", "MainMenu", "GameplayScene"}));
    EXPECT_TRUE(Logged(run.out, "Game Finished"));
    EXPECT_EQ(Objectives(run.out), scenarios::kStory) << "every objective of the five levels, in the story's order";

    // The ads as they come, and what the player does about them: the app-open ad over the splash,
    // the rectangle while the settings panel is open, a rewarded video watched to its reward with an
    // app-open ad after it, the mode selection's interstitial from the second network, an
    // interstitial at each level's end (the first one clicked), and the ad timer's between them.
    const std::string interstitial = "GameplayScene: first network interstitial ";
    const std::vector<std::string> completion{interstitial + "shown", "GameplayScene: player ad close", interstitial + "closed"};
    std::vector<std::string> expected{
        "Consent: first network app-open ad shown", "Consent: player ad close", "Consent: first network app-open ad closed",
        "Consent: first network banner shown at top centre",
        "MainMenu: first network medium rectangle shown at bottom left", "MainMenu: first network medium rectangle hidden",
        "MainMenu: first network rewarded video shown", "MainMenu: first network rewarded video reward earned",
        "MainMenu: player ad close", "MainMenu: first network rewarded video closed",
        "MainMenu: first network banner hidden", "MainMenu: first network app-open ad shown", "MainMenu: player ad close",
        "MainMenu: first network app-open ad closed", "MainMenu: first network banner shown at top centre",
        "MainMenu: second network interstitial shown", "MainMenu: player ad close", "MainMenu: second network interstitial closed",
        interstitial + "shown", "GameplayScene: player ad click", interstitial + "clicked", "GameplayScene: player ad close",
        interstitial + "closed"};
    expected.insert(expected.end(), completion.begin(), completion.end());
    // Level 3: the ad timer's interstitial while the ad break is open; then the break is closed.
    expected.insert(expected.end(), completion.begin(), completion.end());
    expected.push_back("GameplayScene: player tap Continue");
    for (int level = 3; level <= 5; ++level) expected.insert(expected.end(), completion.begin(), completion.end());
    EXPECT_EQ(AdMoments(run.out), expected) << run.out;

    const auto texts = TraceTexts(run.out, "text");
    for (const char* countdown : {"AdCanvas/AdIn: Ad in: 89", "AdCanvas/AdIn: Ad in: 0", "AdCanvas/BreakCountdown/Seconds: 4"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), countdown), texts.end()) << countdown;
    const auto shown = TraceTexts(run.out, "shown");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "AdCanvas/AdNotice"), shown.end()) << "the ad timer's notice";

    // The break's count and its close in analytics; every first-network impression once in
    // analytics and once in attribution, in the same frame, for the same format and revenue.
    std::vector<std::string> events;
    std::vector<nlohmann::json> impressions;
    for (const nlohmann::json& line : JsonLines(data / "analytics.jsonl")) {
        events.push_back(line["event"]);
        if (line["event"] == "ad_impression") impressions.push_back(line);
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "GamePlay_AD1"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "GamePlay InApp Cross"), 1);
    const std::vector<nlohmann::json> records = JsonLines(data / "attribution.jsonl");
    ASSERT_EQ(records.size(), impressions.size());
    EXPECT_EQ(impressions.size(), 12u) << "two app-open ads, two banners, the rectangle, the video and six interstitials";
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i]["frame"], impressions[i]["frame"]);
        EXPECT_EQ(records[i]["params"]["ad_type"], impressions[i]["params"]["ad_format"]);
        EXPECT_EQ(records[i]["revenue"], impressions[i]["params"]["value"]);
    }
}

// The full-screen formats, none of which fills on either network.
const std::string kNoFullScreenAds =
    " --set firstNetwork.interstitial.fill=nofill --set firstNetwork.rewarded.fill=nofill --set firstNetwork.appOpen.fill=nofill"
    " --set secondNetwork.interstitial.fill=nofill --set secondNetwork.appOpen.fill=nofill";

// The default walkthrough without its ad actions (closing or clicking an ad).
std::string PlayWithoutAdActions() {
    std::ifstream in(DUSKROAD_SOURCE_DIR "/content/walkthrough/play.txt");
    std::string kept;
    int dropped = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("ad ")) ++dropped;
        else kept += line + "\n";
    }
    EXPECT_GE(dropped, 10) << "the walkthrough closes each ad";
    return kept;
}

TEST(Program, WithoutFullScreenAdsTheWalkthroughLessItsAdActionsPlaysTheStory) {
    const std::string script = Write("duskroad-no-ads.txt", PlayWithoutAdActions());
    const RunResult run = Duskroad("play" + kNoFullScreenAds + " --script " + script);
    EXPECT_EQ(run.code, 0) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
    EXPECT_TRUE(Logged(run.out, "Game Finished"));
    EXPECT_EQ(Objectives(run.out), scenarios::kStory);
    // Only the banner and the rectangle come; the video button gets the no-ad notice, and the ad
    // break opens and closes as before.
    EXPECT_EQ(AdMoments(run.out), (std::vector<std::string>{"MainMenu: first network banner shown at top centre",
                                                            "MainMenu: first network medium rectangle shown at bottom left",
                                                            "MainMenu: first network medium rectangle hidden",
                                                            "GameplayScene: player tap Continue"}))
        << run.out;
    const auto shown = TraceTexts(run.out, "shown");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "AdsManager/NoAdCanvas/NoAdLoaded"), shown.end());
    const auto analytics = TraceTexts(run.out, "analytics");
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "GamePlay_AD1"), analytics.end());
    fs::remove(script);
}

TEST(Program, SameOptionsGiveTheSameTraceByteForByte) {
    RunResult a = Duskroad("play --seed 7");
    RunResult b = Duskroad("play --seed 7");
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
}

// ---- the ad networks at launch and as the game goes on ---------------------------------------

// Which of `lines` the run logged, each where it was first logged (those never logged are left
// out): equal to `lines` when all came in that order.
std::vector<std::string> InOrder(const std::string& out, const std::vector<std::string>& lines) {
    std::vector<std::string> seen;
    for (const std::string& text : TraceTexts(out, "log"))
        if (std::find(lines.begin(), lines.end(), text) != lines.end() && std::find(seen.begin(), seen.end(), text) == seen.end())
            seen.push_back(text);
    return seen;
}

const std::string kCoreAdapterLine = "QZ >> Adapter: app.duskroad.sim.SecondNetworkAdapter is initialized.";

TEST(Program, TheRemoteFetchAtLaunchStartsBothNetworks) {
    const std::string script = Write("duskroad-launch.txt", "tap Canvas/ConsentPanel/OkButton\nwait 3\nquit\n");
    const RunResult run = Duskroad("play --script " + script);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(InOrder(run.out, {"Using remote configuration values.", "Initial Max AppLovin",
                                "Fetched value for 'someKey': served by the simulated server", "InitSuccess", "QZ >> Admob:Initialized",
                                kCoreAdapterLine}),
              (std::vector<std::string>{"Using remote configuration values.", "Initial Max AppLovin",
                                        "Fetched value for 'someKey': served by the simulated server", "InitSuccess",
                                        "QZ >> Admob:Initialized", kCoreAdapterLine}))
        << run.out;
    fs::remove(script);
}

// Offline the fetch gives the defaults, or the cache an online run left, and starts both
// networks all the same.
TEST(Program, OfflineTheFetchGivesTheDefaultsOrTheCacheAndBothNetworksStart) {
    OwnTemp temp;
    const std::string script = Write("duskroad-offline.txt", "wait 3\nquit\n");
    const std::vector<std::string> started{"Initial Max AppLovin", "InitSuccess", "QZ >> Admob:Initialized", kCoreAdapterLine};
    auto startLines = [&](const std::string& origin) {
        std::vector<std::string> lines{origin};
        lines.insert(lines.end(), started.begin(), started.end());
        return lines;
    };

    RunResult fresh = Duskroad("play --network none --data-dir " + (temp.dir / "fresh").string() + " --script " + script);
    EXPECT_EQ(fresh.code, 0) << fresh.out;
    EXPECT_EQ(InOrder(fresh.out, startLines("Using default configuration values.")), startLines("Using default configuration values."))
        << fresh.out;

    const std::string data = (temp.dir / "played").string();
    ASSERT_EQ(Duskroad("play --data-dir " + data + " --script " + script).code, 0);
    RunResult cached = Duskroad("play --network none --data-dir " + data + " --script " + script);
    EXPECT_EQ(cached.code, 0) << cached.out;
    EXPECT_EQ(InOrder(cached.out, startLines("Using cached configuration values.")), startLines("Using cached configuration values."))
        << cached.out;
    fs::remove(script);
}

TEST(Program, AServedIntroSwitchLeadsThroughTheIntro) {
    const std::string script =
        Write("duskroad-intro.txt", "tap Canvas/ConsentPanel/OkButton\nwait 2.7\nad close\nwait 8.2\nquit\n");
    const RunResult run = Duskroad("play --set remoteConfig.values.GameIntroScene=true --script " + script);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(TraceTexts(run.out, "scene"), (std::vector<std::string>{"Consent", "Startup", "GameIntro"})) << run.out;
    fs::remove(script);
}

// The walkthrough: away from the menu for 12 s, the player comes back to an app-open ad,
// and closing it brings the banner back.
TEST(Program, ComingBackAfterMoreThanTenSecondsBringsAnAppOpenAdAndItsCloseTheBanner) {
    const RunResult run = Duskroad("play --script " DUSKROAD_SOURCE_DIR "/content/walkthrough/return.txt");
    EXPECT_EQ(run.code, 0) << run.out;
    const std::vector<std::string> launch{"first network app-open ad shown", "first network app-open ad closed",
                                          "first network banner shown at top centre"};
    std::vector<std::string> expected = launch;
    expected.push_back("first network banner hidden");
    expected.insert(expected.end(), launch.begin(), launch.end());
    // The mode selection's own.
    expected.insert(expected.end(), {"second network interstitial shown", "second network interstitial closed"});
    EXPECT_EQ(TraceTexts(run.out, "ad"), expected) << run.out;
    const size_t back = run.out.find("player      focus back\n");
    ASSERT_NE(back, std::string::npos);
    EXPECT_NE(run.out.find("ad          first network app-open ad shown\n", back), std::string::npos);
}

// No interstitial ever fills: each failure waits twice as long as the one before, on game time,
// up to 64 s. In the menu, where nothing asks for one in between.
TEST(Program, WithoutInterstitialsTheRetriesWaitLongerEachTime) {
    const std::string script =
        Write("duskroad-retries.txt", "tap Canvas/ConsentPanel/OkButton\nwait 2.7\nad close\nwait 8\nwait 200\nquit\n");
    const RunResult run = Duskroad("play --set firstNetwork.interstitial.fill=nofill --script " + script);
    fs::remove(script);
    EXPECT_EQ(run.code, 0) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
    std::vector<double> waits;
    double failedAt = -1;  // none pending
    for (const TraceLine& line : TraceLines(run.out)) {
        if (line.kind != "log") continue;
        if (line.text == "Interstitial failed to load with error code: NoFill") failedAt = line.time;
        if (line.text == "Load Inters AppLovin" && failedAt >= 0) {
            waits.push_back(line.time - failedAt);
            failedAt = -1;
        }
    }
    const std::vector<double> series{2, 4, 8, 16, 32, 64};
    ASSERT_GE(waits.size(), series.size()) << run.out;
    for (size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(waits[i], i < series.size() ? series[i] : 64.0, 0.011) << "retry " << i + 1;
}

// At launch the ad manager's memory gate says what it decided (ads of the second network only
// above 1024 MB), and the watchdog is created and started on the Android side.
TEST(Program, LaunchSaysTheMemoryGateAndStartsTheWatchdog) {
    const std::string script = Write("duskroad-quit.txt", "quit\n");
    const RunResult low = Duskroad("play --memory 1024 --script " + script);
    const RunResult high = Duskroad("play --memory 1025 --script " + script);
    EXPECT_EQ(low.code, 0);
    const std::string lowLine = "log         QZ >> System Memory is less than or equal to 1024, Not Showing Ads\n";
    const std::string highLine = "log         QZ >> System Memory is greater than 1024, Showing Ads\n";
    EXPECT_NE(low.out.find(lowLine), std::string::npos) << low.out;
    EXPECT_EQ(low.out.find(highLine), std::string::npos);
    EXPECT_NE(high.out.find(highLine), std::string::npos) << high.out;
    EXPECT_EQ(high.out.find(lowLine), std::string::npos);
    const size_t create = high.out.find("android     ANRSupervisor.create()\n");
    EXPECT_NE(create, std::string::npos);
    EXPECT_GT(high.out.find("android     ANRSupervisor.start()\n"), create);
    fs::remove(script);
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
    EXPECT_EQ(Duskroad("play --step 1e-9").code, 2) << "a frame time that would need endless frames";
    EXPECT_EQ(Duskroad("play --script /no/such/file").code, 2);
    EXPECT_EQ(Duskroad("play --script " + fs::temp_directory_path().string()).code, 2) << "a directory";
    EXPECT_EQ(Duskroad("play --content /no/such/dir").code, 2);
    EXPECT_EQ(Duskroad("play --services /no/such/file.yaml").code, 2);
    EXPECT_EQ(Duskroad("check --content /no/such/dir").code, 2);
    fs::path broken = fs::temp_directory_path() / ("duskroad-broken-content-" + std::to_string(::getpid()));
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
    EXPECT_NE(run.out.find("Consent        player      tap Canvas/ConsentPanel/OkButton\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Consent        player      wait 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("button  Canvas/ConsentPanel/OkButton [OK]"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("refused: tap Nowhere"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Canvas/SplashPanel/ProgressText: 00%"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("quit        Application quit"), std::string::npos) << run.out;
}

TEST(Program, APromptLineIsOneActionHoweverLong) {
    const std::string line = "wait 1" + std::string(5000, ' ') + "quit\n";
    RunResult run = Duskroad("", line + "screen\n");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("refused: wait"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Application quit"), std::string::npos) << "the line's tail ran as an action";
    EXPECT_NE(run.out.find("  scene Consent"), std::string::npos);
}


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

// The program running beside the test, its standard input and output (and error) in pipes, to
// be stopped by a signal.
class Running {
public:
    Running(const std::vector<std::string>& args, const fs::path& temp) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            ::setenv("TMPDIR", temp.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(DUSKROAD_BINARY)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(DUSKROAD_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Running() {
        if (pid_ > 0 && status_ < 0) Stop(SIGKILL);
        for (int fd : {in_, out_})
            if (fd >= 0) ::close(fd);
    }

    bool Started() const { return pid_ > 0 && out_ >= 0; }
    void Type(const std::string& line) { ASSERT_EQ(::write(in_, line.data(), line.size()), static_cast<ssize_t>(line.size())); }

    // Reads the output until `until` shows (or, with none, to its end); a program that says
    // nothing for a minute has hung, and the test is not to hang with it.
    bool ReadUntil(const std::string& until = "") {
        char buffer[8192];
        pollfd p{out_, POLLIN, 0};
        while (until.empty() || seen.find(until) == std::string::npos) {
            if (::poll(&p, 1, 60000) != 1) return false;
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return until.empty();
            seen.append(buffer, static_cast<size_t>(n));
            wholeLines = wholeLines && seen.back() == '\n';
        }
        return true;
    }

    // Sends `signal`, reads to the end and gives the wait status.
    int Stop(int signal) {
        ::kill(pid_, signal);
        ReadUntil();
        ::waitpid(pid_, &status_, 0);
        return status_;
    }

    std::string seen;
    // Every read ended at the end of a line.
    bool wholeLines = true;

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    int status_ = -1;
};

bool KilledBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

TEST(Program, AnInterruptedPromptEndsInOrderAndRemovesItsDataDirectory) {
    OwnTemp temp;
    Running prompt({}, temp.dir);
    ASSERT_TRUE(prompt.Started());
    // The screen's first line shows that the prompt is reading its input.
    prompt.Type("screen\n");
    const bool prompting = prompt.ReadUntil("  scene ");
    const int status = prompt.Stop(prompting ? SIGINT : SIGKILL);
    ASSERT_TRUE(prompting) << prompt.seen;
    EXPECT_TRUE(KilledBy(status, SIGINT)) << prompt.seen;
    EXPECT_TRUE(fs::is_empty(temp.dir));
}

TEST(Program, OptionsBeforeTheVerbWorkOrAreRefused) {
    OwnTemp temp;
    const fs::path data = temp.dir / "data";
    RunResult run = Duskroad("--data-dir " + data.string() + " play");
    EXPECT_EQ(run.code, 0) << run.out.substr(run.out.size() > 1000 ? run.out.size() - 1000 : 0);
    EXPECT_TRUE(fs::exists(data / "prefs.dat")) << "the data directory given before play is the one used";

    run = Duskroad("--seed 3 play --seed 4");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.out.find("--seed: given before and after play; give it once"), std::string::npos) << run.out;
    run = Duskroad("--data-dir " + data.string() + " check");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.out.find("--data-dir: not an option of check"), std::string::npos) << run.out;
    EXPECT_EQ(Duskroad("--content " DUSKROAD_SOURCE_DIR "/content check").code, 0);
}

TEST(Program, WhatIsWrongBeforeTheRunIsSaidOnceBeforeAnyTrace) {
    OwnTemp temp;
    struct Case {
        const char* name;
        std::string args, env, says;
        int code;
    };
    const Case cases[] = {
        {"a directory as the script", "play --script " + temp.dir.string(), "",
         "duskroad: --script " + temp.dir.string() + ": it is a directory\n", 2},
        {"a missing script", "play --script " + (temp.dir / "none.txt").string(), "",
         "duskroad: --script " + (temp.dir / "none.txt").string() + ": there is no such file\n", 2},
        {"a missing temporary directory", "play", "TMPDIR=/no/such/dir",
         "duskroad: the temporary directory /no/such/dir (TMPDIR) does not exist; set TMPDIR to one that does, or give "
         "--data-dir\n",
         1},
        // Nothing can be made in /proc, whoever runs the test.
        {"an unwritable data directory", "play --data-dir /proc", "", "duskroad: --data-dir /proc: cannot write there", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = Duskroad(c.args, "", c.env);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.out.rfind(c.says, 0), 0u) << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
    }
}

TEST(Program, AWaitPastTheFrameBoundIsRefused) {
    const RunResult run = Duskroad("", "wait 1e12\nwait -1\nscreen\n");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("refused: wait 1e12: longer than the 1000000 frames an action may take (16666.7 s at this frame time)"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("refused: wait: a wait is not negative"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  scene Consent, game time 0.0"), std::string::npos) << run.out;
}

TEST(Program, WhatIsShownIsPrintableAndCut) {
    // A byte order mark, a colour change, a bell, a stray byte and a C1 control; the tick stays.
    const std::string script = Write("duskroad-bytes.txt", "\xEF\xBB\xBFtap Canvas/ConsentPanel/OkButton\n"
                                                           "tap \x1B[31m\x07\xFF\xC2\x9B\xE2\x9C\x85\n");
    RunResult run = Duskroad("play --script " + script);
    EXPECT_EQ(run.code, 4);
    EXPECT_NE(run.out.find("player      tap Canvas/ConsentPanel/OkButton\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(script + ":2: tap \\x1B[31m\\x07\\xFF\\xC2\\x9B\xE2\x9C\x85: no button"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find_first_of(std::string("\x1B\x07\xFF", 3)), std::string::npos) << run.out;
    fs::remove(script);

    run = Duskroad("", "tap " + std::string(5000, 'x') + "\n");
    EXPECT_NE(run.out.find("player      tap " + std::string(116, 'x') + "...\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("refused: tap " + std::string(120, 'x') + "...: no button"), std::string::npos) << run.out;
    EXPECT_LT(run.out.size(), 1000u);
}

// Ctrl-C or SIGTERM while play runs, its trace going into a pipe.
TEST(Program, AStoppedPlayKeepsItsTraceWholeAndRemovesItsDataDirectory) {
    OwnTemp temp;
    // Far longer than the test: each wait is close to the million frames an action may take.
    std::string lines = "tap Canvas/ConsentPanel/OkButton\n";
    for (int i = 0; i < 100; ++i) lines += "wait 16000\n";
    const std::string script = Write("duskroad-long.txt", lines);
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        Running play({"play", "--script", script}, temp.dir);
        ASSERT_TRUE(play.Started());
        const bool waiting = play.ReadUntil("player      wait 16000\n");
        const int status = play.Stop(waiting ? signal : SIGKILL);
        ASSERT_TRUE(waiting) << play.seen;
        EXPECT_TRUE(KilledBy(status, signal)) << status;
        // Every write is one line or more, never a part of one: the trace is flushed line by
        // line, not in blocks that a stop would cut or lose.
        EXPECT_TRUE(play.wholeLines) << play.seen;
        EXPECT_NE(play.seen.find("scene       Consent\n"), std::string::npos) << play.seen;
        EXPECT_NE(play.seen.find(": interrupted\n"), std::string::npos) << play.seen;
        EXPECT_TRUE(fs::is_empty(temp.dir)) << "the fresh data directory is removed";
    }
    fs::remove(script);
}

TEST(Program, AMistypedSettingIsOneMessageNamingItsKey) {
    RunResult set = Duskroad("play --set analytics.checkFrame=2");
    EXPECT_EQ(set.code, 2);
    EXPECT_EQ(set.out, "duskroad: --set analytics.checkFrame: unknown setting 'analytics.checkFrame' "
                       "(analytics takes dependencyStatus, checkFrames)\n");
    const std::string file = Write("duskroad-services.yaml", "android:\n  available: sometimes\n");
    RunResult read = Duskroad("play --services " + file);
    EXPECT_EQ(read.code, 3);
    EXPECT_EQ(read.out, "duskroad: " + file + ":2:14: android.available: takes true or false, not 'sometimes'\n");
    fs::remove(file);
    EXPECT_NE(Duskroad("play --help").out.find("sections: analytics, android"), std::string::npos);
}

// ---- what a run off the main path shows ---------------------------------------------------

// The trace's error lines.
std::vector<std::string> ErrorLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("  error       ") != std::string::npos) lines.push_back(line);
    return lines;
}

// A data directory whose preference file holds `savedLevel`, as an earlier run left it.
struct StoredProgress {
    fs::path dir = fs::temp_directory_path() / ("duskroad-test-progress-" + std::to_string(::getpid()));
    explicit StoredProgress(int savedLevel) {
        fs::remove_all(dir);
        engine::Engine earlierRun;
        engine::PreferenceStore::Open(dir.string());
        engine::PreferenceStore::SetInt("SavedLevel", savedLevel);
        engine::PreferenceStore::Close();
    }
    ~StoredProgress() { fs::remove_all(dir); }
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
        EXPECT_NE(run.out.find("log         Starting Level: 0"), std::string::npos);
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
    EXPECT_NE(run.out.find("log         Game Finished"), std::string::npos);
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
                             "tap Canvas/ConsentPanel/OkButton\nwait 2.7\nad close\nwait 8.3\nnetwork none\nwait 5\n"
                             "tap NoInternetPanel/CloseButton\nwait 5\nnetwork wifi\nwait 5\nquit\n");
    EXPECT_EQ(run.code, 0) << run.out;
    std::vector<std::string> panel;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        if (line.find("shown       NoInternetPanel") != std::string::npos || line.find("hidden      NoInternetPanel") != std::string::npos)
            panel.push_back(line.substr(26));
    EXPECT_EQ(panel, (std::vector<std::string>{"shown       NoInternetPanel", "hidden      NoInternetPanel",
                                               "shown       NoInternetPanel", "hidden      NoInternetPanel"}))
        << run.out;
}

TEST(ProgramOffThePath, TheGamesOwnContentPassesItsCheck) {
    RunResult run = Duskroad("check");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find(": no problems in 5 scene files, "), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one line";
}

}  // namespace
