// The whole default walkthrough, as `duskroad play` runs it: wall time, peak memory of the
// program, and how much game time passes per second of wall time; and start-up, from the launch
// to the first action of a walkthrough, as a share of it.

#include <benchmark/benchmark.h>

#include "BenchReport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs of each kind, taken in turn.
constexpr int kRuns = 40;

struct Outcome {
    bool ok = false;
    double wallSeconds = 0;
    // From the launch to the first line that holds `marker` (0 when none was asked or seen).
    double markerSeconds = 0;
    long peakKilobytes = 0;
};

// One run of `duskroad play`, its output read through a pipe. `script` empty: the default
// walkthrough.
Outcome PlayOnce(const std::string& script = {}, const std::string& marker = {}) {
    Outcome o;
    int out[2];
    if (pipe(out) != 0) return o;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string binary = DUSKROAD_BINARY;
    std::string play = "play", option = "--script", file = script;
    std::vector<char*> argv{binary.data(), play.data()};
    if (!script.empty()) argv.insert(argv.end(), {option.data(), file.data()});
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (!spawned) {
        close(out[0]);
        return o;
    }
    // The output as it comes: the marker is looked for across reads.
    std::string seen;
    char buffer[65536];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (marker.empty() || o.markerSeconds > 0) continue;
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find(marker) != std::string::npos)
            o.markerSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        else if (seen.size() > marker.size()) seen.erase(0, seen.size() - marker.size());
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    o.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    o.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    o.peakKilobytes = usage.ru_maxrss;
    return o;
}

// Game time of the default walkthrough: the program's last trace line starts with it.
double GameSecondsOfPlay() {
    std::string command = std::string(DUSKROAD_BINARY) + " play | tail -n 1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return 0;
    double t = 0;
    if (fscanf(p, "%lf", &t) != 1) t = 0;
    pclose(p);
    return t;
}

// Medians: a run the machine slowed for something else moves them least.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The whole story and start-up in turn, so that both see the machine as it is at the time and
// their ratio compares like with like. Start-up is from the launch to the walkthrough's first
// action: the content checked, the services set up, the first scene loaded and its first
// frame run. (The end of the program, its objects freed and its data directory removed, is
// the whole story's.)
void BM_WholeStoryAndStartUp(benchmark::State& state) {
    const double gameSeconds = GameSecondsOfPlay();
    const std::string script = (std::filesystem::temp_directory_path() / "duskroad-bench-first-action.txt").string();
    std::ofstream(script) << "wait 0.01\n";
    // The trace line of that action: "    0.02  Consent        player      wait 0.01".
    const std::string firstAction = "player      wait 0.01\n";
    std::vector<double> story, startUp;
    long peak = 0;
    for (auto _ : state) {
        const Outcome whole = PlayOnce(), first = PlayOnce(script, firstAction);
        if (!whole.ok || !first.ok || first.markerSeconds <= 0) {
            state.SkipWithError("duskroad play failed");
            break;
        }
        peak = std::max(peak, whole.peakKilobytes);
        story.push_back(whole.wallSeconds);
        startUp.push_back(first.markerSeconds);
    }
    std::filesystem::remove(script);
    const double storyWall = Median(story), startUpWall = Median(startUp);
    state.counters["story_ms"] = storyWall * 1e3;
    state.counters["startup_ms"] = startUpWall * 1e3;
    state.counters["share"] = storyWall > 0 ? startUpWall / storyWall : 0;
    state.counters["game_per_wall"] = storyWall > 0 ? gameSeconds / storyWall : 0;
    state.counters["game_s"] = gameSeconds;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_WholeStoryAndStartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRuns);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto it = reporter.figures.find("BM_WholeStoryAndStartUp");
    if (it != reporter.figures.end() && !it->second.empty()) {
        const auto& c = it->second.front().counters;
        std::printf("\nMedians of %d runs each, taken in turn: the whole story %.1f ms (%.0f s of game time per second),"
                    " start-up %.1f ms, a share of %.2f; peak %.1f MB\n",
                    kRuns, c.at("story_ms"), c.at("game_per_wall"), c.at("startup_ms"), c.at("share"), c.at("peak_MB"));
    }
    benchmark::Shutdown();
    return 0;
}
