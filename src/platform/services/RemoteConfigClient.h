#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventList.h"
#include "platform/services/RuntimeConfig.h"
#include "platform/services/ServiceTask.h"

namespace engine {

// Where the values of a completed fetch come from.
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };
enum class ConfigRequestStatus { None = 0, Failed = 1, Success = 2, Pending = 3 };

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
    ConfigRequestStatus status = ConfigRequestStatus::None;
};

// The outcome of starting the services: the error's message when they failed to start.
struct ServicesInitialization {
    std::optional<std::string> error;
};

// The remote configuration service: start its services, then fetch; each fetch request
// completes once, on the main thread in a later frame, with the values it now holds in
// appConfig(): from the server, from the cache of an earlier fetch, or none (the defaults).
class RemoteConfigClient {
public:
    using Initialization = ServiceTask<ServicesInitialization>;

    // The game attaches its listener in a frame.
    RemoteConfigClient() { FetchCompleted.Reserve(4); }
    virtual ~RemoteConfigClient() = default;

    virtual std::shared_ptr<Initialization> InitializeServices() = 0;
    // Raised once for every fetch request.
    Event<ConfigResponse> FetchCompleted;
    // Records of user and app attributes; the service takes any, and these are not read.
    template <class UserAttributes, class AppAttributes>
    void FetchConfigs(const UserAttributes&, const AppAttributes&) {
        RequestFetch();
    }
    virtual const RuntimeConfig& appConfig() const = 0;

    // The running engine's client (its service context's): the simulated one unless another
    // was installed. Main thread only.
    static RemoteConfigClient& Current();
    static void Install(std::unique_ptr<RemoteConfigClient> client);

protected:
    virtual void RequestFetch() = 0;
};

}  // namespace engine
