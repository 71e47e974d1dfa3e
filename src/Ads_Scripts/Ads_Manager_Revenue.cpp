#include "Ads_Scripts/Ads_Manager.h"

#include "platform/services/AnalyticsClient.h"
#include "platform/services/AttributionClient.h"

using namespace engine;

// Every paid impression of the first network, whatever the format, goes to analytics and to
// attribution as it comes: nothing filtered, converted or summed. The unit is the one the ad
// information names, not the event's own argument.
void Ads_Manager::OnAdRevenuePaidEvent(const std::string& /*adUnitId*/, const engine::AdInfo& adInfo) {
    const double revenue = adInfo.revenue;
    const std::vector<AnalyticsParameter> impression{
        {"ad_platform", "AppLovin"},
        {"ad_source", adInfo.networkName},
        {"ad_unit_name", adInfo.adUnitIdentifier},
        {"ad_format", adInfo.adFormat},
        {"value", revenue},
        {"currency", "USD"},
    };
    AnalyticsClient::Current().LogEvent("ad_impression", impression);

    const AttributionParameters parameters{
        {"ad_unit", adInfo.adUnitIdentifier},
        {"ad_type", adInfo.adFormat},
    };
    AttributionClient::Current().RecordAdRevenue(adInfo.networkName, MediationNetwork::FirstNetwork, revenue, "USD", parameters);
}
