#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/services/AnalyticsParameter.h"
#include "platform/services/ServiceTask.h"

namespace engine {

// Outcome of the analytics client's dependency check: available, or why not.
enum class DependencyStatus { Available, Missing, Outdated, Updating, Disabled, PermissionDenied, Invalid, Other };

template <>
struct EnumNames<DependencyStatus> {
    static std::vector<std::pair<std::string, int>> Get();
};

const char* DependencyStatusName(DependencyStatus status);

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

    // The running engine's client (its service context's): the simulated one unless another
    // was installed. Main thread only.
    static AnalyticsClient& Current();
    static void Install(std::unique_ptr<AnalyticsClient> client);
};

}  // namespace engine
