#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/services/AnalyticsClient.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/AttributionClient.h"
#include "platform/services/FirstNetworkClient.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/services/SecondNetworkClient.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/AdScreen.h"

namespace engine {

class Engine;

// The services of one engine: their settings, the data directory their records go to, and
// every client. Each engine has its own, with the default settings, no data directory and the
// simulated clients, each made when first asked for; it goes with its engine. The program
// fills in the running engine's before the first scene loads; a test world starts with a
// fresh one and sets what its test needs.
//
// A new client is a member here: its interface's Current() returns the accessor below, which
// makes the simulated client on first use, and Install replaces it.
class ServiceContext {
public:
    // The running engine's; throws std::logic_error when no engine runs.
    static ServiceContext& Current();
    static ServiceContext& Of(Engine& engine);

    ServiceSettings settings;
    // Where the simulated services write their records (analytics.jsonl, ...); empty: the
    // records stay in memory.
    std::string dataDirectory;
    // "<dataDirectory>/<file>", or empty when there is no data directory.
    std::string DataPath(std::string_view file) const;

    // What the simulated ad networks have on the phone's screen.
    AdScreen& adScreen() { return adScreen_; }

    AnalyticsClient& analytics();
    AndroidBridge& android();
    FirstNetworkClient& firstNetwork();
    SecondNetworkClient& secondNetwork();
    RemoteConfigClient& remoteConfig();
    AttributionClient& attribution();
    void Install(std::unique_ptr<AnalyticsClient> client) { analytics_ = std::move(client); }
    void Install(std::unique_ptr<AndroidBridge> bridge) { android_ = std::move(bridge); }
    void Install(std::unique_ptr<FirstNetworkClient> client) { firstNetwork_ = std::move(client); }
    void Install(std::unique_ptr<SecondNetworkClient> client) { secondNetwork_ = std::move(client); }
    void Install(std::unique_ptr<RemoteConfigClient> client) { remoteConfig_ = std::move(client); }
    void Install(std::unique_ptr<AttributionClient> client) { attribution_ = std::move(client); }

private:
    // Before the clients: the simulated networks take their ads off it when they go.
    AdScreen adScreen_;
    std::unique_ptr<AnalyticsClient> analytics_;
    std::unique_ptr<AndroidBridge> android_;
    std::unique_ptr<FirstNetworkClient> firstNetwork_;
    std::unique_ptr<SecondNetworkClient> secondNetwork_;
    std::unique_ptr<RemoteConfigClient> remoteConfig_;
    std::unique_ptr<AttributionClient> attribution_;
};

}  // namespace engine
