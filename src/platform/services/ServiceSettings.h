#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/FirstNetworkClient.h"

namespace engine {

// How a simulated ad network answers one load request: with an ad, with no ad to give, or
// with an error.
enum class AdFill { fill, nofill, error };
// How it answers one show request of a ready ad.
enum class AdShow { show, fail };
// Where the simulated remote configuration takes a fetch's values from: Auto as a device
// would (the server when the network is reachable, else the cache, else none), or always one.
enum class ConfigSource { Auto, Default, Cached, Remote };

// The answer a fill or show pattern gives the request counted `index` (from 0): one entry a
// request, the last repeating; an empty pattern gives the first answer, `fill` or `show`.
template <class Answer>
Answer PatternEntry(const std::vector<Answer>& pattern, int index) {
    if (pattern.empty()) return Answer{};
    return pattern[std::min(static_cast<size_t>(index), pattern.size() - 1)];
}

template <>
struct EnumNames<AdFill> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"fill", 0}, {"nofill", 1}, {"error", 2}}; }
};
template <>
struct EnumNames<AdShow> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"show", 0}, {"fail", 1}}; }
};
template <>
struct EnumNames<ConfigSource> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Auto", 0}, {"Default", 1}, {"Cached", 2}, {"Remote", 3}}; }
};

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

    // Fill patterns take one entry per load request, in order; the last one repeats.
    struct FirstNetwork {
        ENGINE_RECORD(FirstNetwork);
        struct Format {
            ENGINE_RECORD(Format);
            std::vector<AdFill> fill{AdFill::fill};
            int loadFrames = 60;  // from the request to its answer
            double revenue = 0;   // US dollars an impression
            AdErrorCode errorCode = AdErrorCode::NetworkError;  // of a load answered with `error`
            std::string errorMessage = "simulated load error";
        };
        struct FullScreen : Format {
            ENGINE_RECORD(FullScreen);
            std::vector<AdShow> show{AdShow::show};  // one entry per show of a ready ad
            AdErrorCode showErrorCode = AdErrorCode::DisplayFailed;
            std::string showErrorMessage = "simulated display error";
        };
        struct Rewarded : FullScreen {
            ENGINE_RECORD(Rewarded);
            double watchSeconds = 5;  // real time on screen that earns the reward
            std::string rewardLabel = "reward";
            int rewardAmount = 1;
        };
        bool initializes = true;  // false: it never reports itself initialised
        int initFrames = 60;
        std::string networkName = "Sim Exchange";  // who serves its ads
        Format banner{{AdFill::fill}, 60, 0.0002};
        Format mrec{{AdFill::fill}, 60, 0.0005};
        FullScreen interstitial{{{AdFill::fill}, 60, 0.004}};
        Rewarded rewarded{{{{AdFill::fill}, 60, 0.012}}};
        FullScreen appOpen{{{AdFill::fill}, 60, 0.003}};
    } firstNetwork;

    struct SecondNetwork {
        ENGINE_RECORD(SecondNetwork);
        struct Format {
            ENGINE_RECORD(Format);
            std::vector<AdFill> fill{AdFill::fill};
            int loadFrames = 60;
            int paidMicros = 0;  // what an impression earns, in millionths of the currency
            std::string currency = "USD";
            std::string errorMessage = "simulated load error";
        };
        struct FullScreen : Format {
            ENGINE_RECORD(FullScreen);
            std::vector<AdShow> show{AdShow::show};
            std::string showErrorMessage = "simulated display error";
        };
        // An adapter the network reports besides its own.
        struct Adapter {
            ENGINE_RECORD(Adapter);
            std::string name;
            bool ready = true;
            std::string description;
        };
        bool initializes = true;  // false: its own adapter reports itself not ready
        int initFrames = 60;
        std::string notReadyDescription = "simulated start-up failure";
        std::vector<Adapter> adapters;
        Format banner{{AdFill::fill}, 60, 200};
        FullScreen interstitial{{{AdFill::fill}, 60, 3000}};
        FullScreen appOpen{{{AdFill::fill}, 60, 2000}};
    } secondNetwork;

    struct RemoteConfig {
        ENGINE_RECORD(RemoteConfig);
        bool initializes = true;
        std::string initError = "simulated initialisation failure";
        int initFrames = 5;
        int fetchFrames = 30;
        ConfigSource origin = ConfigSource::Auto;
        std::map<std::string, std::string> values;  // what the server holds
    } remoteConfig;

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
