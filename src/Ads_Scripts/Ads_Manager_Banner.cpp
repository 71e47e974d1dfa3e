#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

void Ads_Manager::InitializeSmallBanner() {
    // filled in with the first network's banners
}

void Ads_Manager::LoadSmallBanner() {
    // filled in with the first network's banners
}

void Ads_Manager::ShowSmallBanner() {
    // filled in with the first network's banners
}

void Ads_Manager::HideSmallBanner() {
    // filled in with the first network's banners
}

void Ads_Manager::ResetBannerPos(engine::BannerPosition /*pos*/) {
    // filled in with the first network's banners
}

void Ads_Manager::OnBannerAdLoadedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's banners
}

void Ads_Manager::OnBannerAdFailedEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& /*errorInfo*/) {
    // filled in with the first network's banners
}

void Ads_Manager::OnBannerAdClickedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's banners
}

void Ads_Manager::InitializeSmallBanner2() {
    // filled in with the first network's banners
}

void Ads_Manager::LoadSmallBanner2() {
    // filled in with the first network's banners
}

void Ads_Manager::ShowSmallBanner2() {
    // filled in with the first network's banners
}

void Ads_Manager::HideSmallBanner2() {
    // filled in with the first network's banners
}

void Ads_Manager::ResetBanner2Pos(engine::BannerPosition /*pos*/) {
    // filled in with the first network's banners
}

void Ads_Manager::OnBannerAdLoadedEvent2(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's banners
}

void Ads_Manager::OnBannerAdFailedEvent2(const std::string& /*adUnitId*/, const engine::AdErrorInfo& /*errorInfo*/) {
    // filled in with the first network's banners
}

void Ads_Manager::OnBannerAdClickedEvent2(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    // filled in with the first network's banners
}
