#include "platform/services/ServiceContext.h"

#include <filesystem>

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
