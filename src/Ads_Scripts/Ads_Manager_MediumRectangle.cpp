#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

void Ads_Manager::InitializeMediumBanner() {
    // filled in with the medium rectangle
}

void Ads_Manager::LoadMediumBanner() {
    // filled in with the medium rectangle
}

void Ads_Manager::ShowMediumBanner() {
    // filled in with the medium rectangle
}

void Ads_Manager::HideMediumBanner() {
    // filled in with the medium rectangle
}

void Ads_Manager::ResetMediumBannerPos(engine::AdViewPosition /*position*/) {
    // filled in with the medium rectangle
}

void Ads_Manager::OnMRecAdLoadedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the medium rectangle
}

void Ads_Manager::OnMRecAdFailedEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& /*errorInfo*/) {
    // filled in with the medium rectangle
}

void Ads_Manager::OnMRecAdClickedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the medium rectangle
}
