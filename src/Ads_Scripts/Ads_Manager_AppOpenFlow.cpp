#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

void Ads_Manager::ShowAppOpenAd2() {
    // filled in with the app-open orchestration
}

void Ads_Manager::ShowAppOpenAdBeforeInter() {
    // filled in with the app-open orchestration
}

bool Ads_Manager::isDealayCompleteForAppOpenAds() {
    // filled in with the app-open orchestration
    return false;
}

void Ads_Manager::setTime1ForAds() {
    // filled in with the app-open orchestration
}

void Ads_Manager::OnApplicationFocus(bool /*hasFocus*/) {
    // filled in with the app-open orchestration
}
