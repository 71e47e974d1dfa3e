#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsClient.h"

namespace engine {

// How the simulated services behave: read from content/services.yaml, overridden by the
// program's options, or set directly by tests. The simulated clients read Current() at the
// moment they act, so a change applies to their next operation.
struct ServiceSettings {
    struct Analytics {
        DependencyStatus dependencyStatus = DependencyStatus::Available;
        int checkFrames = 1;  // frames from the request to the check's completion
    } analytics;

    struct Android {
        bool available = true;    // false: every step fails, as off the phone
        std::string failStep;     // a class, field or method name whose step fails; empty: none
        std::string failMessage = "simulated Android failure";
    } android;

    static ServiceSettings& Current();
    static void ResetForTests() { Current() = ServiceSettings{}; }

    // Reads a settings file over `into`. Problems are collected as "file:line:column: message";
    // on any problem `into` is left unchanged.
    static bool Load(const std::string& path, ServiceSettings& into, std::vector<std::string>& errors);
    // One "section.key=value" override (the program's options); on a problem `into` is unchanged.
    static bool Apply(std::string_view assignment, ServiceSettings& into, std::string& error);
    // Every "section.key", for help texts.
    static std::vector<std::string> Keys();
};

}  // namespace engine
