/*
 * Simulates analytics by recording: an event goes to memory, then to the trace, then to a JSON
 * line file when there is a data path. Both LogEvent overloads lead to Record, which stamps the
 * event with the frame, the game time and the collection flag of that moment. The dependency check
 * instead finishes later, through a callback that keeps requeueing itself on the main thread until
 * its frame comes.
 */
#include "platform/services/sim/SimAnalyticsClient.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Trace.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/ServiceSettings.h"

namespace engine {

namespace {

int64_t FrameNow() { return Engine::HasCurrent() ? Engine::Current().frameCount() : 0; }

// Reposts itself through the main-thread queue until frame `due`, then completes the check.
void CompleteWhenDue(std::shared_ptr<AnalyticsClient::DependencyCheck> check, int64_t due, DependencyStatus status) {
    MainThreadQueue::Post([check = std::move(check), due, status]() mutable {
        // With no engine FrameNow gives 0 and would never reach `due`, so the check completes at
        // once instead of requeueing forever. With checkFrames 1, a check asked for in frame 10 is
        // due in frame 11.
        if (Engine::HasCurrent() && FrameNow() < due) {
            CompleteWhenDue(std::move(check), due, status);
            return;
        }
        check->Complete(status);
    });
}

// As the trace has always shown numbers: the shortest text that reads back the same.
std::string TraceNumber(double value) { return std::isfinite(value) ? fmt::format("{}", value) : "null"; }

// An ad unit is a setting that the trace never says: the revenue event's unit stays in
// analytics.jsonl and out of its trace line.
constexpr const char* kUntracedParameter = "ad_unit_name";

std::string TraceText(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    std::string list;
    for (const auto& p : parameters) {
        // Skipped before the separator is added, so no stray comma is left. An event whose sole
        // parameter is this one is traced as its bare name, without brackets.
        if (p.name == kUntracedParameter) continue;
        if (!list.empty()) list += ", ";
        list += p.name + "=" + (p.IsNumber() ? TraceNumber(std::get<double>(p.value)) : std::get<std::string>(p.value));
    }
    return list.empty() ? name : name + " (" + list + ")";
}

}  // namespace

std::shared_ptr<AnalyticsClient::DependencyCheck> SimAnalyticsClient::CheckDependencies() {
    ++checks_;
    auto check = DependencyCheck::Make();
    const auto& settings = ServiceSettings::Current().analytics;
    // Delay and status are taken now, by value; changing the settings later doesn't affect a check
    // already waiting.
    CompleteWhenDue(check, FrameNow() + settings.checkFrames, settings.dependencyStatus);
    return check;
}

void SimAnalyticsClient::SetCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    collectionCalls_.push_back(enabled);
}

void SimAnalyticsClient::LogEvent(const std::string& name) { Record(name, {}); }

void SimAnalyticsClient::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    Record(name, parameters);
}

void SimAnalyticsClient::Record(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    const double time = Engine::HasCurrent() ? Engine::Current().time() : 0.0;
    // The flag is stored with the event and filters nothing: events logged while collection is off
    // are kept too.
    events_.push_back({name, parameters, collectionEnabled_, FrameNow(), time});
    Trace::Emit("analytics", TraceText(name, parameters));
    const std::string path = ServiceContext::Current().DataPath(kFileName);
    // Without a data path the event still exists in memory and in the trace.
    if (path.empty()) return;
    // Made an object explicitly, since a default JSON value would write an event without
    // parameters as null rather than {}. When a name occurs twice, the last value wins here, while
    // events_ and the trace keep both.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        if (p.IsNumber()) params[p.name] = std::get<double>(p.value);
        else params[p.name] = std::get<std::string>(p.value);
    }
    nlohmann::ordered_json line;
    line["frame"] = FrameNow();
    line["time"] = time;
    line["event"] = name;
    line["collection"] = collectionEnabled_;
    line["params"] = std::move(params);
    records_.Append(path, line);
}

SimAnalyticsClient& SimAnalyticsClient::Current() {
    // A pointer cast gives null for another client type, which becomes the clearer error below.
    auto* sim = dynamic_cast<SimAnalyticsClient*>(&AnalyticsClient::Current());
    if (!sim) throw std::logic_error("the running engine's analytics client is not the simulated one");
    return *sim;
}

}  // namespace engine
