#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

bool Ads_Manager::IsAppOpenAdAvailable() const {
    // filled in with the second network's app-open slots
    return false;
}

bool Ads_Manager::IsAppOpenAd2Available() const {
    // filled in with the second network's app-open slots
    return false;
}

bool Ads_Manager::IsAppOpenAd3Available() const {
    // filled in with the second network's app-open slots
    return false;
}

void Ads_Manager::LoadAdmobAppOpenAd() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::LoadAdmobAppOpenAd2() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::LoadAdmobAppOpenAd3() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::LoadAdmobOpenAd(const std::string& /*ID*/) {
    // filled in with the second network's app-open slots
}

void Ads_Manager::LoadAdmobOpenAd2(const std::string& /*ID*/) {
    // filled in with the second network's app-open slots
}

void Ads_Manager::LoadAdmobOpenAd3(const std::string& /*ID*/) {
    // filled in with the second network's app-open slots
}

void Ads_Manager::DestroyAppOpenAd() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::DestroyAppOpenAd2() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::DestroyAppOpenAd3() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::ShowAdmobAppOpenAd() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::ShowAdmobAppOpenAd2() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::ShowAdmobAppOpenAd3() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenLoadCompleted(std::shared_ptr<engine::AppOpenAd> /*ad*/,
                                              std::optional<engine::LoadAdError> /*error*/) {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenLoadCompleted2(std::shared_ptr<engine::AppOpenAd> /*ad*/,
                                               std::optional<engine::LoadAdError> /*error*/) {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenLoadCompleted3(std::shared_ptr<engine::AppOpenAd> /*ad*/,
                                               std::optional<engine::LoadAdError> /*error*/) {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenOpened() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenClosed() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenImpressionRecorded() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenClicked() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenShowFailed(const engine::AdError& /*error*/) {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenPaid(const engine::AdValue& /*value*/) {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenOpened2() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenClosed2() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenImpressionRecorded2() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenClicked2() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenShowFailed2(const engine::AdError& /*error*/) {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenPaid2(const engine::AdValue& /*value*/) {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenOpened3() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenClosed3() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenImpressionRecorded3() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenClicked3() {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenShowFailed3(const engine::AdError& /*error*/) {
    // filled in with the second network's app-open slots
}

void Ads_Manager::OnAdmobAppOpenPaid3(const engine::AdValue& /*value*/) {
    // filled in with the second network's app-open slots
}
