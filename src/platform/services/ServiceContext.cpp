#include "platform/services/ServiceContext.h"

#include <filesystem>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/services/sim/SimAnalyticsClient.h"
#include "platform/services/sim/SimAndroidBridge.h"

namespace engine {

ServiceContext& ServiceContext::Current() { return Engine::CurrentSlots().Get<ServiceContext>(); }

ServiceContext& ServiceContext::Of(Engine& engine) { return engine.slots().Get<ServiceContext>(); }

std::string ServiceContext::DataPath(std::string_view file) const {
    if (dataDirectory.empty()) return {};
    return (std::filesystem::path(dataDirectory) / file).string();
}

AnalyticsClient& ServiceContext::analytics() {
    if (!analytics_) analytics_ = std::make_unique<SimAnalyticsClient>();
    return *analytics_;
}

AndroidBridge& ServiceContext::android() {
    if (!android_) android_ = std::make_unique<SimAndroidBridge>();
    return *android_;
}

}  // namespace engine

namespace engine {

namespace {

// The ad networks, the remote configuration and the attribution service have no stand-ins
// yet: a test installs its own.
template <class C>
C& Installed(const std::unique_ptr<C>& client, const char* what) {
    if (!client) throw std::logic_error(std::string("no ") + what + " client is installed");
    return *client;
}

}  // namespace

FirstNetworkClient& ServiceContext::firstNetwork() { return Installed(firstNetwork_, "first network"); }
SecondNetworkClient& ServiceContext::secondNetwork() { return Installed(secondNetwork_, "second network"); }
RemoteConfigClient& ServiceContext::remoteConfig() { return Installed(remoteConfig_, "remote configuration"); }
AttributionClient& ServiceContext::attribution() { return Installed(attribution_, "attribution"); }

}  // namespace engine
