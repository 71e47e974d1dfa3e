/*
 * Both statics go through the current service context; a reference from Current() dangles once
 * Install replaces that client.
 */
#include "platform/services/AttributionClient.h"

#include "platform/services/ServiceContext.h"

namespace engine {

AttributionClient& AttributionClient::Current() { return ServiceContext::Current().attribution(); }

void AttributionClient::Install(std::unique_ptr<AttributionClient> client) { ServiceContext::Current().Install(std::move(client)); }

}  // namespace engine
