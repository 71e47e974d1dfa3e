#include "Ads_Scripts/Ads_Manager.h"

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

void Ads_Manager::InitializeAppOppen() {
    Log::Info("Initial AppOpen AppLovin");
    FirstNetworkClient::FullScreenEvents& events = FirstNetworkClient::Current().appOpen;
    events.OnAdHiddenEvent.AddListener(this, &Ads_Manager::OnAppOpenDismissedEvent);
    events.OnAdDisplayFailedEvent.AddListener(this, &Ads_Manager::OnAppOpenDisplayFailedEvent);
    events.OnAdClickedEvent.AddListener(this, &Ads_Manager::OnAppOpenClickedEvent);
    events.OnAdRevenuePaidEvent.AddListener(this, &Ads_Manager::OnAdRevenuePaidEvent);
    events.OnAdLoadedEvent.AddListener(this, &Ads_Manager::OnAppOpenLoadedEvent);
    LoadAppOpen();
}

void Ads_Manager::LoadAppOpen() {
    if (!remoteSetting->AdAppopen || !Application::IsNetworkReachable()) return;
    Log::Info("Load AppOpen AppLovin");
    FirstNetworkClient::Current().LoadAppOpenAd(LovinAppOpen);
}

void Ads_Manager::ShowAppOpen() {
    if (!Application::IsNetworkReachable() || !remoteSetting->AdAppopen) return;
    Log::Info("AppOpen AppLovin Show Call");
    FirstNetworkClient& network = FirstNetworkClient::Current();
    if (!network.IsAppOpenAdReady(LovinAppOpen)) {
        LoadAppOpen();
        return;
    }
    HideSmallBanner();
    HideSmallBanner2();
    isAppOpenShowing = true;
    Log::Info("Ready To Show AppOpen AppLovin");
    network.ShowAppOpenAd(LovinAppOpen);
}

// Only the run's first app-open ad may show by itself, and only over the first scene; any
// later one waits for a show request.
void Ads_Manager::OnAppOpenLoadedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {
    if (!firstOpen) return;
    firstOpen = false;
    Log::Info("FirstOpen AppOpen Ad Loaded");
    if (Engine::Current().ActiveScene().buildIndex() != 0) {
        Log::Info("Not First Scene -> AppOpen Will Not Show");
        return;
    }
    if (remoteSetting->FirstAppOpen) {
        Log::Info("Showing AppOpen On First Scene");
        ShowAppOpen();
    }
}

void Ads_Manager::OnAppOpenDismissedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {
    isAppOpenShowing = false;
    ShowSmallBanner();
    ShowSmallBanner2();
    LoadAppOpen();
}

// A click leaves the skip flag alone: the next return to the app is judged like any other.
void Ads_Manager::OnAppOpenClickedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {
    Log::Info("AppOpen AD is Clicked");
}

// Offers the banners again and asks for a new ad, as a close does.
void Ads_Manager::OnAppOpenDisplayFailedEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo, const AdInfo& adInfo) {
    Log::Info("App Open display failed: " + errorInfo.message);
    OnAppOpenDismissedEvent(adUnitId, adInfo);
}
