#include "Ads_Scripts/Ads_Manager.h"

#include "platform/audio/AudioListener.h"

using namespace engine;

void Ads_Manager::ShowAppOpenAd2() {
    if (!remoteSetting->InGameAppOpen) return;
    if (!isAdmobAppOpen) {
        ShowAppOpen();
        return;
    }
    ShowAdmobAppOpenAd();
    if (remoteSetting->InGameAppOpen2) ShowAdmobAppOpenAd2();
    if (remoteSetting->InGameAppOpen3) ShowAdmobAppOpenAd3();
}

// The callers have tested OpenAdBeforeInter already.
void Ads_Manager::ShowAppOpenAdBeforeInter() {
    if (!isAdmobAppOpen) {
        ShowAppOpen();
        return;
    }
    ShowAdmobAppOpenAd();
    if (remoteSetting->OpenAdBeforeInter2) ShowAdmobAppOpenAd2();
}

// Returns to the app are spaced from the last one that passed here, whether or not an ad
// showed after it.
bool Ads_Manager::isDealayCompleteForAppOpenAds() {
    if ((DateTime::UtcNow() - TimeForAppOpenAds).TotalSeconds() > 10.0) {
        setTime1ForAds();
        return true;
    }
    return false;
}

void Ads_Manager::setTime1ForAds() { TimeForAppOpenAds = DateTime::UtcNow(); }

void Ads_Manager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) return;
    AudioListener::SetPause(false);
    // Nothing to show before the run's first app-open ad has loaded; a pending skip waits.
    if (firstOpen) return;
    if (OppenApp_Not_Shown) {
        OppenApp_Not_Shown = false;
        return;
    }
    if (!isDealayCompleteForAppOpenAds()) return;
    if (!remoteSetting->InGameAppOpen) return;
    if (!isAdmobAppOpen) {
        ShowAppOpen();
        return;
    }
    ShowAdmobAppOpenAd();
    // Slot 3 comes back with the player only together with slot 2.
    if (remoteSetting->InGameAppOpen2) {
        ShowAdmobAppOpenAd2();
        if (remoteSetting->InGameAppOpen3) ShowAdmobAppOpenAd3();
    }
}
