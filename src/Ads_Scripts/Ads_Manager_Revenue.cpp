#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

void Ads_Manager::OnAdRevenuePaidEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the revenue reporting
}
