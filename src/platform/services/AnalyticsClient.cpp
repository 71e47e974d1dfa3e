#include "platform/services/AnalyticsClient.h"

#include <array>
#include <utility>

#include "platform/services/sim/SimAnalyticsClient.h"

namespace engine {

namespace {

constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::Missing, "Missing"},
    {DependencyStatus::Outdated, "Outdated"},
    {DependencyStatus::Updating, "Updating"},
    {DependencyStatus::Disabled, "Disabled"},
    {DependencyStatus::PermissionDenied, "PermissionDenied"},
    {DependencyStatus::Invalid, "Invalid"},
    {DependencyStatus::Other, "Other"},
}};

std::unique_ptr<AnalyticsClient>& Installed() {
    static std::unique_ptr<AnalyticsClient> client;
    return client;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    for (const auto& [s, name] : kNames)
        if (s == status) return name;
    return "Other";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (const auto& [s, n] : kNames)
        if (name == n) return s;
    return std::nullopt;
}

AnalyticsClient& AnalyticsClient::Current() {
    auto& client = Installed();
    if (!client) client = std::make_unique<SimAnalyticsClient>();
    return *client;
}

void AnalyticsClient::Install(std::unique_ptr<AnalyticsClient> client) { Installed() = std::move(client); }

}  // namespace engine
