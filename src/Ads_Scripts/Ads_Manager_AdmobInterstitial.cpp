#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

bool Ads_Manager::IsInterstitialAdAvailable() const {
    // filled in with the second network's interstitial
    return false;
}

bool Ads_Manager::IsInterstitialAdReady() {
    // filled in with the second network's interstitial
    return false;
}

void Ads_Manager::LoadAdmobInterstitial() {
    // filled in with the second network's interstitial
}

void Ads_Manager::LoadInterAd(const std::string& /*ID*/) {
    // filled in with the second network's interstitial
}

void Ads_Manager::ShowAdmobInterstitial() {
    // filled in with the second network's interstitial
}

void Ads_Manager::DestroyInterstitialAd() {
    // filled in with the second network's interstitial
}

void Ads_Manager::OnAdmobInterstitialLoadCompleted(std::shared_ptr<engine::InterstitialAd> /*ad*/,
                                                   std::optional<engine::LoadAdError> /*error*/) {
    // filled in with the second network's interstitial
}

void Ads_Manager::OnAdmobInterstitialOpened() {
    // filled in with the second network's interstitial
}

void Ads_Manager::OnAdmobInterstitialClosed() {
    // filled in with the second network's interstitial
}

void Ads_Manager::OnAdmobInterstitialImpressionRecorded() {
    // filled in with the second network's interstitial
}

void Ads_Manager::OnAdmobInterstitialClicked() {
    // filled in with the second network's interstitial
}

void Ads_Manager::OnAdmobInterstitialShowFailed(const engine::AdError& /*error*/) {
    // filled in with the second network's interstitial
}

void Ads_Manager::OnAdmobInterstitialPaid(const engine::AdValue& /*value*/) {
    // filled in with the second network's interstitial
}
