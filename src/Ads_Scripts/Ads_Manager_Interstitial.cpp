#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

void Ads_Manager::InitializeInterstitialAds() {
    // filled in with the first network's interstitial
}

void Ads_Manager::LoadInterstitial() {
    // filled in with the first network's interstitial
}

void Ads_Manager::ShowInterstitial() {
    // filled in with the first network's interstitial
}

void Ads_Manager::OnInterstitialLoadedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's interstitial
}

void Ads_Manager::OnInterstitialFailedEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& /*errorInfo*/) {
    // filled in with the first network's interstitial
}

void Ads_Manager::InterstitialFailedToDisplayEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& /*errorInfo*/,
                                                   const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's interstitial
}

void Ads_Manager::OnInterstitialDismissedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's interstitial
}

void Ads_Manager::OnInterstitialAdClickedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's interstitial
}

bool Ads_Manager::isDealayCompleteForInterAds() {
    // filled in with the first network's interstitial
    return false;
}

void Ads_Manager::setTime1ForInterAds() {
    // filled in with the first network's interstitial
}
