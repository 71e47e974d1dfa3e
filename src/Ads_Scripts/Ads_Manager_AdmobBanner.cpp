#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

void Ads_Manager::SetBannerPos(BannerPos /*Pos*/) {
    // filled in with the second network's banner
}

bool Ads_Manager::IsBannerAdAvailable() const {
    // filled in with the second network's banner
    return false;
}

bool Ads_Manager::IsAdmobSmallBannerReady() {
    // filled in with the second network's banner
    return false;
}

void Ads_Manager::LoadAdmobSmallBanner() {
    // filled in with the second network's banner
}

void Ads_Manager::LoadAdmobBannerAd(const std::string& /*ID*/) {
    // filled in with the second network's banner
}

void Ads_Manager::ShowAdmobSmallBanner(BannerPos /*position*/) {
    // filled in with the second network's banner
}

void Ads_Manager::ShowAdmobSmallBanner() {
    // filled in with the second network's banner
}

void Ads_Manager::HideAdmobSmallBanner() {
    // filled in with the second network's banner
}

void Ads_Manager::DestroyBannerAd() {
    // filled in with the second network's banner
}

engine::AdRequest Ads_Manager::CreateAdRequest() {
    // filled in with the second network's banner
    return {};
}

void Ads_Manager::ApplyAdmobBannerSettings() {
    // filled in with the second network's banner
}

void Ads_Manager::ReleaseAdmobBanner() {
    // filled in with the second network's banner
}

void Ads_Manager::OnAdmobBannerLoaded() {
    // filled in with the second network's banner
}

void Ads_Manager::OnAdmobBannerLoadFailed(const engine::LoadAdError& /*error*/) {
    // filled in with the second network's banner
}

void Ads_Manager::OnAdmobBannerImpressionRecorded() {
    // filled in with the second network's banner
}

void Ads_Manager::OnAdmobBannerClicked() {
    // filled in with the second network's banner
}

void Ads_Manager::OnAdmobBannerOpened() {
    // filled in with the second network's banner
}

void Ads_Manager::OnAdmobBannerClosed() {
    // filled in with the second network's banner
}

void Ads_Manager::OnAdmobBannerPaid(const engine::AdValue& /*value*/) {
    // filled in with the second network's banner
}
