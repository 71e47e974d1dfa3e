/*
 * Both functions go through the current service context, which holds the bridge; Install hands
 * over ownership of it.
 */
#include "platform/services/AndroidBridge.h"

#include <utility>

#include "platform/services/ServiceContext.h"

namespace engine {

AndroidBridge& AndroidBridge::Current() { return ServiceContext::Current().android(); }

void AndroidBridge::Install(std::unique_ptr<AndroidBridge> bridge) { ServiceContext::Current().Install(std::move(bridge)); }

}  // namespace engine
