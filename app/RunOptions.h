#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How one run of the game is set up, from the command line.
struct RunOptions {
    std::string content;       // the content directory
    std::string dataDir;       // empty: a fresh directory, removed at the end
    bool play = false;         // plays a walkthrough; else the prompt
    std::string script;        // the walkthrough to play; empty: the default one
    std::string logFile;       // the full engine log; empty: none
    std::string servicesFile;  // simulated-service settings; empty: <content>/services.yaml
    std::vector<std::string> serviceOverrides;  // "section.key=value"
    double step = 1.0 / 60.0;  // from kMinStep to 1 s
    uint32_t seed = 1;
    std::string network = "wifi";
    int memory = 4096;  // device memory in MB
    bool printTrace = true;  // false: the trace goes to no screen (a soak reads it itself)
};

// The shortest frame time: with it, the longest walk or drive (600 s of real time) still fits
// the frames one action may take.
constexpr double kMinStep = 0.001;

// Exit codes of the program.
enum ExitCode : int {
    kExitOk = 0,
    kExitInternal = 1,
    kExitBadOptions = 2,
    kExitBadContent = 3,
    kExitActionFailed = 4,
};
