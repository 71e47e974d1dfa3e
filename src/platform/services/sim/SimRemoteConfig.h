#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/services/RemoteConfigClient.h"
#include "platform/services/sim/SimDeliveries.h"

namespace engine {

// The remote configuration service off the phone, as ServiceSettings' remoteConfig section
// says. InitializeServices completes initFrames later, failing with initError when
// `initializes` is false; each fetch request completes fetchFrames later, on the main thread.
// A fetch serves remoteConfig.values from the server while the network is reachable, and keeps
// them as its cache (remote-config.json in the data directory, else in memory); while it is
// not, it serves the cache (Cached) or, without one, nothing (Default). `origin` forces one of
// the three. A cache file that cannot be read counts as none, with one warning.
class SimRemoteConfig : public RemoteConfigClient {
public:
    static constexpr const char* kCacheFile = "remote-config.json";

    std::shared_ptr<Initialization> InitializeServices() override;
    const RuntimeConfig& appConfig() const override { return config_; }

    int initializations() const { return initializations_; }
    int fetchRequests() const { return fetchRequests_; }

    // The running engine's client, when it is the simulated one (it is unless another was
    // installed); throws std::logic_error otherwise.
    static SimRemoteConfig& Current();

protected:
    void RequestFetch() override;

private:
    using Values = std::map<std::string, std::string>;
    void Complete();
    std::optional<Values> ReadCache();
    void WriteCache(const Values& values);
    void WarnOnce(const std::string& path, const std::string& why);

    SimDeliveries deliveries_;
    RuntimeConfig config_;
    std::optional<Values> memoryCache_;
    int initializations_ = 0;
    int fetchRequests_ = 0;
    std::set<std::string> warned_;
};

}  // namespace engine
