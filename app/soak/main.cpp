// duskroad-soak: plays the game for hours of simulated time under faults, checking after every
// frame what must always hold; stops at the first break with the seed and frame of it.

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <signal.h>

#include "soak/Soak.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int signal) { interrupted = signal; }

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Duskroad's fault soak: the whole game, hours of simulated play, faults, invariants after every frame"};
    Soak::Options options;
    options.content = std::filesystem::exists("content/build.yaml") ? "content" : std::string(DUSKROAD_SOURCE_DIR) + "/content";
    std::optional<uint64_t> seed;
    app.add_option("--hours", options.hours, "simulated hours to play (default 24)")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "random seed of the player, the faults and the game (default: a fresh one, printed)");
    app.add_option("--step", options.step, "frame time in seconds, from 0.001 to 0.1 (default 0.05)")->check(CLI::Range(0.001, 0.1));
    app.add_option("--content", options.content, "content directory")->check(CLI::ExistingDirectory);
    app.add_flag("--trace", options.trace, "print the trace of every launch, as duskroad play does");
    CLI11_PARSE(app, argc, argv);
    options.seed = seed ? *seed : std::random_device{}();

    // Ctrl-C ends the soak between two frames, with its summary.
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);

    int code = 0;
    {
        Soak soak(options, interrupted);
        code = soak.Run();
    }
    std::fflush(stdout);
    return code;
}
