/*
 * Both statics go through the current service context; listeners attached to a client's
 * FetchCompleted do not carry over when Install replaces it.
 */
#include "platform/services/RemoteConfigClient.h"

#include "platform/services/ServiceContext.h"

namespace engine {

RemoteConfigClient& RemoteConfigClient::Current() { return ServiceContext::Current().remoteConfig(); }

void RemoteConfigClient::Install(std::unique_ptr<RemoteConfigClient> client) { ServiceContext::Current().Install(std::move(client)); }

}  // namespace engine
