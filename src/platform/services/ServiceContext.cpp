/*
 * Finds the context in an engine's slots and hands out its service clients. Each accessor fills
 * its empty pointer with a simulated client and afterwards returns the same object, until Install
 * puts another in its place. A client installed before first use means the simulated one is not
 * made.
 */
#include "platform/services/ServiceContext.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/services/sim/SimAnalyticsClient.h"
#include "platform/services/sim/SimAndroidBridge.h"
#include "platform/services/sim/SimAttribution.h"
#include "platform/services/sim/SimFirstNetwork.h"
#include "platform/services/sim/SimRemoteConfig.h"
#include "platform/services/sim/SimSecondNetwork.h"

namespace engine {

ServiceContext& ServiceContext::Current() { return Engine::CurrentSlots().Get<ServiceContext>(); }

// Reaches the context of a given engine, whether or not it is the current one.
ServiceContext& ServiceContext::Of(Engine& engine) { return engine.slots().Get<ServiceContext>(); }

std::string ServiceContext::DataPath(std::string_view file) const {
    if (dataDirectory.empty()) return {};
    return (std::filesystem::path(dataDirectory) / file).string();
}

// Installing a null pointer empties the slot, so the next call here makes a new simulated client.
AnalyticsClient& ServiceContext::analytics() {
    if (!analytics_) analytics_ = std::make_unique<SimAnalyticsClient>();
    return *analytics_;
}

AndroidBridge& ServiceContext::android() {
    if (!android_) android_ = std::make_unique<SimAndroidBridge>();
    return *android_;
}

// Both simulated networks receive the same adScreen_, so their ads share one screen.
FirstNetworkClient& ServiceContext::firstNetwork() {
    if (!firstNetwork_) firstNetwork_ = std::make_unique<SimFirstNetwork>(adScreen_);
    return *firstNetwork_;
}

SecondNetworkClient& ServiceContext::secondNetwork() {
    if (!secondNetwork_) secondNetwork_ = std::make_unique<SimSecondNetwork>(adScreen_);
    return *secondNetwork_;
}

RemoteConfigClient& ServiceContext::remoteConfig() {
    if (!remoteConfig_) remoteConfig_ = std::make_unique<SimRemoteConfig>();
    return *remoteConfig_;
}

AttributionClient& ServiceContext::attribution() {
    if (!attribution_) attribution_ = std::make_unique<SimAttribution>();
    return *attribution_;
}

}  // namespace engine
