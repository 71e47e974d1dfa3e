/*
 * One table pairs each dependency status with its name, and both the full list and the single
 * lookup read it. The client itself lives in the current service context, which Current and
 * Install reach.
 */
#include "platform/services/AnalyticsClient.h"

#include <array>
#include <utility>

#include "platform/services/ServiceContext.h"

namespace engine {

namespace {

// A new status needs a row and a higher count; a count above the rows leaves null names, which Get
// would turn into strings.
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

}  // namespace

std::vector<std::pair<std::string, int>> EnumNames<DependencyStatus>::Get() {
    std::vector<std::pair<std::string, int>> names;
    for (const auto& [s, name] : kNames) names.emplace_back(name, static_cast<int>(s));
    return names;
}

const char* DependencyStatusName(DependencyStatus status) {
    for (const auto& [s, name] : kNames)
        if (s == status) return name;
    // Reached for a value that has no row.
    return "Other";
}

AnalyticsClient& AnalyticsClient::Current() { return ServiceContext::Current().analytics(); }

void AnalyticsClient::Install(std::unique_ptr<AnalyticsClient> client) { ServiceContext::Current().Install(std::move(client)); }

}  // namespace engine
