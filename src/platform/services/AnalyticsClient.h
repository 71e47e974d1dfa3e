#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsParameter.h"
#include "platform/services/ServiceTask.h"

namespace engine {

// Outcome of the analytics client's dependency check: available, or why not.
enum class DependencyStatus { Available, Missing, Outdated, Updating, Disabled, PermissionDenied, Invalid, Other };

const char* DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

// The analytics service as the game uses it. Events are accepted at any time, before the
// dependency check has finished and after it failed, whether collection is enabled or not.
class AnalyticsClient {
public:
    using DependencyCheck = ServiceTask<DependencyStatus>;

    virtual ~AnalyticsClient() = default;

    // Checks (and where it can, repairs) what the client needs on the device; completes later.
    virtual std::shared_ptr<DependencyCheck> CheckDependencies() = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;

    // The installed client; the simulated one unless another was installed. Main thread only.
    static AnalyticsClient& Current();
    static void Install(std::unique_ptr<AnalyticsClient> client);
};

}  // namespace engine
