#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

void Ads_Manager::InitializeAppOppen() {
    // filled in with the first network's app-open ad
}

void Ads_Manager::LoadAppOpen() {
    // filled in with the first network's app-open ad
}

void Ads_Manager::ShowAppOpen() {
    // filled in with the first network's app-open ad
}

void Ads_Manager::OnAppOpenLoadedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's app-open ad
}

void Ads_Manager::OnAppOpenDismissedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's app-open ad
}

void Ads_Manager::OnAppOpenClickedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's app-open ad
}

void Ads_Manager::OnAppOpenDisplayFailedEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& /*errorInfo*/,
                                              const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's app-open ad
}
