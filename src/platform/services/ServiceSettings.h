#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/services/AnalyticsClient.h"

namespace engine {

// How the simulated services behave: read from content/services.yaml, overridden by the
// program's options, or set directly by tests. Each section is a registered record, read
// through the registry (scene_io's SettingsReader): a new section is a record declared here,
// its fields registered in ServiceSettings.cpp and documented in content/services.yaml. The
// simulated clients read Current() at the moment they act, so a change applies to their next
// operation.
struct ServiceSettings {
    ENGINE_RECORD(ServiceSettings);

    struct Analytics {
        ENGINE_RECORD(Analytics);
        DependencyStatus dependencyStatus = DependencyStatus::Available;
        int checkFrames = 1;  // frames from the request to the check's completion
    } analytics;

    struct Android {
        ENGINE_RECORD(Android);
        bool available = true;    // false: every step fails, as off the phone
        std::string failStep;     // a class, field or method name whose step fails; empty: none
        std::string failMessage = "simulated Android failure";
    } android;

    // The running engine's (its service context's); throws std::logic_error when no engine runs.
    static ServiceSettings& Current();

    // Reads a settings file over `into`. Problems are collected as "file:line:column: message";
    // on any problem `into` is left unchanged.
    static bool Load(const std::string& path, ServiceSettings& into, std::vector<std::string>& errors);
    // One "a.b.c=value" override (the program's options); a problem is "a.b.c: message" in
    // `error`, and `into` is then unchanged.
    static bool Apply(std::string_view assignment, ServiceSettings& into, std::string& error);
    // The sections, for help texts.
    static std::vector<std::string> Sections();
    // Every key that takes a value, as a dotted path.
    static std::vector<std::string> Keys();
};

}  // namespace engine
