// The whole default walkthrough, as `duskroad play` runs it: wall time, peak memory of the
// program, and how much game time passes per second of wall time; and start-up alone (a
// walkthrough of no lines: the content check, the load and the first frame), as a share of it.

#include <benchmark/benchmark.h>

#include "BenchReport.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Outcome {
    bool ok = false;
    double wallSeconds = 0;
    long peakKilobytes = 0;
};

// `script` empty: the default walkthrough.
Outcome PlayOnce(const std::string& script = {}) {
    Outcome o;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string binary = DUSKROAD_BINARY;
    std::string play = "play", option = "--script", file = script;
    std::vector<char*> argv{binary.data(), play.data()};
    if (!script.empty()) argv.insert(argv.end(), {option.data(), file.data()});
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) return o;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    o.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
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

void BM_WholeStory(benchmark::State& state) {
    const double gameSeconds = GameSecondsOfPlay();
    long peak = 0;
    double wall = 0;
    for (auto _ : state) {
        Outcome o = PlayOnce();
        if (!o.ok) {
            state.SkipWithError("duskroad play failed");
            return;
        }
        peak = std::max(peak, o.peakKilobytes);
        wall += o.wallSeconds;
    }
    const double perRun = wall / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["wall_s"] = perRun;
    state.counters["game_s"] = gameSeconds;
    state.counters["game_per_wall"] = perRun > 0 ? gameSeconds / perRun : 0;
}
BENCHMARK(BM_WholeStory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUpOnly(benchmark::State& state) {
    const std::string script = (std::filesystem::temp_directory_path() / "duskroad-bench-no-lines.txt").string();
    std::ofstream(script) << "# nothing to play\n";
    double wall = 0;
    for (auto _ : state) {
        Outcome o = PlayOnce(script);
        if (!o.ok) {
            state.SkipWithError("duskroad play failed");
            break;
        }
        wall += o.wallSeconds;
    }
    std::filesystem::remove(script);
    state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartUpOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double story = reporter.RealNs("BM_WholeStory"), startUp = reporter.RealNs("BM_StartUpOnly");
    if (story > 0 && startUp > 0)
        std::printf("\nStart-up: %.1f ms of the whole story's %.1f ms, a share of %.2f\n", startUp / 1e6, story / 1e6,
                    startUp / story);
    benchmark::Shutdown();
    return 0;
}
