#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How one run of the game is set up, from the command line.
struct RunOptions {
    std::string content;       // the content directory
    std::string dataDir;       // empty: a fresh directory, removed at the end
    std::string script;        // the walkthrough to play; empty: the default one
    std::string logFile;       // the full engine log; empty: none
    std::string servicesFile;  // simulated-service settings; empty: <content>/services.yaml
    std::vector<std::string> serviceOverrides;  // "section.key=value"
    double step = 1.0 / 60.0;
    uint32_t seed = 1;
    std::string network = "wifi";
    int memory = 4096;  // device memory in MB
};

// Exit codes of the program.
enum ExitCode : int {
    kExitOk = 0,
    kExitInternal = 1,
    kExitBadOptions = 2,
    kExitBadContent = 3,
    kExitActionFailed = 4,
};
