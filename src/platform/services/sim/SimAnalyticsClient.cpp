#include "platform/services/sim/SimAnalyticsClient.h"

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Trace.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/JsonLines.h"
#include "platform/services/ServiceSettings.h"

namespace engine {

namespace {

int64_t FrameNow() { return Engine::HasCurrent() ? Engine::Current().frameCount() : 0; }

// Reposts itself through the main-thread queue until frame `due`, then completes the check.
void CompleteWhenDue(std::shared_ptr<AnalyticsClient::DependencyCheck> check, int64_t due, DependencyStatus status) {
    MainThreadQueue::Post([check = std::move(check), due, status]() mutable {
        if (Engine::HasCurrent() && FrameNow() < due) {
            CompleteWhenDue(std::move(check), due, status);
            return;
        }
        check->Complete(status);
    });
}

std::string ParamsJson(const std::vector<AnalyticsParameter>& parameters) {
    std::string out = "{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& p = parameters[i];
        if (i) out += ',';
        out += JsonLines::Quote(p.name);
        out += ':';
        out += p.IsNumber() ? JsonLines::Number(std::get<double>(p.value)) : JsonLines::Quote(std::get<std::string>(p.value));
    }
    return out + "}";
}

std::string TraceText(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (parameters.empty()) return name;
    std::string out = name + " (";
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& p = parameters[i];
        if (i) out += ", ";
        out += p.name + "=" + (p.IsNumber() ? JsonLines::Number(std::get<double>(p.value)) : std::get<std::string>(p.value));
    }
    return out + ")";
}

}  // namespace

std::shared_ptr<AnalyticsClient::DependencyCheck> SimAnalyticsClient::CheckDependencies() {
    ++checks_;
    auto check = DependencyCheck::Make();
    const auto& settings = ServiceSettings::Current().analytics;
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
    events_.push_back({name, parameters, collectionEnabled_, FrameNow(), time});
    Trace::Emit("analytics", TraceText(name, parameters));
    if (!DataDirectory::IsSet()) return;
    std::string line = "{\"frame\":" + std::to_string(FrameNow()) + ",\"time\":" + JsonLines::Number(time) +
                       ",\"event\":" + JsonLines::Quote(name) + ",\"collection\":" + (collectionEnabled_ ? "true" : "false") +
                       ",\"params\":" + ParamsJson(parameters) + "}";
    JsonLines::Append(DataDirectory::PathOf(kFileName), line);
}

SimAnalyticsClient& SimAnalyticsClient::InstallFresh() {
    auto client = std::make_unique<SimAnalyticsClient>();
    SimAnalyticsClient& ref = *client;
    Install(std::move(client));
    return ref;
}

}  // namespace engine
