/*
 * Loads and shows the first network's interstitial and keeps another one coming. A failed load is
 * tried again after a growing wait, while a close, a failed display or a show request that finds
 * nothing ready asks for a new ad directly. OppenApp_Not_Shown is raised before a show so that a
 * return of focus does not bring an app-open ad as well; the close handler clears it and decides
 * on that ad itself.
 */
#include <algorithm>

#include "Ads_Scripts/Ads_Manager.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"

using namespace engine;

namespace {

// Interstitials at most this often, for whoever asks the spacing check.
constexpr TimeSpan kInterSpacing{15 * TimeSpan::TicksPerSecond};

}  // namespace

// The caller's own counter is raised first, so a third failure in a row gives 1 << 3, a wait of 8
// s. The clamp keeps the shift within range however high the count goes. loadMethod is a method
// name in text, so renaming a load method means changing the string too.
void Ads_Manager::LoadAgainLater(int32_t& failedLoads, std::string_view loadMethod) {
    ++failedLoads;
    // 2, 4, 8 ... 64 s, then 64 s for as long as it keeps failing. Earlier waits run on.
    Invoke(loadMethod, static_cast<float>(1 << std::clamp(failedLoads, 0, 6)));
}

void Ads_Manager::ShowInterstitial() {
    if (!Application::IsNetworkReachable()) return;
    if (!remoteSetting->AdInter) return;
    if (remoteSetting->OpenAdBeforeInter) ShowAppOpenAdBeforeInter();
    Log::Info("Inters AppLovin Show Call");
    FirstNetworkClient& network = FirstNetworkClient::Current();
    if (network.IsInterstitialReady(LovinInterstitial)) {
        OppenApp_Not_Shown = true;
        Log::Info("Inters AppLovin Will Display");
        network.ShowInterstitial(LovinInterstitial);
        return;
    }
    Log::Info("Inters AppLovin Not Loaded");
    LoadInterstitial();
    // The switch is read only while the remote component lives; its scene may have ended.
    const Ref<RemoteConfigurationSetting>& remote = RemoteConfigurationSetting::instance();
    if (remote && remote->ConvterMaxAdToAdmobAd) ShowAdmobInterstitial();
}

void Ads_Manager::InitializeInterstitialAds() {
    Log::Info("Initial Inters AppLovin");
    FirstNetworkClient::FullScreenEvents& events = FirstNetworkClient::Current().interstitial;
    events.OnAdLoadedEvent.AddListener(this, &Ads_Manager::OnInterstitialLoadedEvent);
    events.OnAdLoadFailedEvent.AddListener(this, &Ads_Manager::OnInterstitialFailedEvent);
    events.OnAdDisplayFailedEvent.AddListener(this, &Ads_Manager::InterstitialFailedToDisplayEvent);
    events.OnAdHiddenEvent.AddListener(this, &Ads_Manager::OnInterstitialDismissedEvent);
    events.OnAdRevenuePaidEvent.AddListener(this, &Ads_Manager::OnAdRevenuePaidEvent);
    events.OnAdClickedEvent.AddListener(this, &Ads_Manager::OnInterstitialAdClickedEvent);
    LoadInterstitial();
}

// When switched off or offline no request goes out, so no failure event follows and the retries
// stop until something else calls this.
void Ads_Manager::LoadInterstitial() {
    if (!remoteSetting->AdInter || !Application::IsNetworkReachable()) return;
    Log::Info("Load Inters AppLovin");
    FirstNetworkClient::Current().LoadInterstitial(LovinInterstitial);
}

void Ads_Manager::OnInterstitialLoadedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("Interstitial loaded");
    // The next failure starts again at 2 s.
    interstitialRetryAttempt = 0;
}

void Ads_Manager::OnInterstitialFailedEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& errorInfo) {
    Log::Info("Interstitial failed to load with error code: " + AdErrorCodeName(errorInfo.code));
    LoadAgainLater(interstitialRetryAttempt, "LoadInterstitial");
}

void Ads_Manager::InterstitialFailedToDisplayEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& errorInfo,
                                                   const engine::AdInfo& /*adInfo*/) {
    Log::Info("Interstitial failed to display with error code: " + AdErrorCodeName(errorInfo.code));
    // Asks at once and leaves the failure count alone, which is for loads.
    LoadInterstitial();
}

void Ads_Manager::OnInterstitialDismissedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("Interstitial dismissed");
    Time::SetTimeScale(1);
    LoadInterstitial();
    OppenApp_Not_Shown = false;
    const bool inMainMenu = Engine::Current().ActiveScene().name() == "MainMenu";
    // The scene picks the switch: in MainMenu with IsMainMenuAppOpen off nothing is shown, even if
    // IsGamePlayAppOpen is on. ShowAppOpenAd2 then applies InGameAppOpen on top.
    if (inMainMenu ? remoteSetting->IsMainMenuAppOpen : remoteSetting->IsGamePlayAppOpen) {
        ShowAppOpenAd2();
        Log::Info("Show AppOpen Ad");
    }
}

void Ads_Manager::OnInterstitialAdClickedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("Interstitial Ad is Clicked");
    OppenApp_Not_Shown = true;
}

// A stored InterInterval of 1 lifts the spacing and leaves the time alone. Otherwise a pass
// restarts the count and a refusal does not: after a pass at 0 s, a call at 10 s is refused, one
// at 16 s passes, and one at 20 s is refused again. Exactly 15 s is still too soon.
bool Ads_Manager::isDealayCompleteForInterAds() {
    if (PreferenceStore::GetInt("InterInterval", 0) == 1) return true;
    Log::Info("In Interval");
    if (Clock::UtcNow() - TimeForInterAds > kInterSpacing) {
        setTime1ForInterAds();
        return true;
    }
    return false;
}

void Ads_Manager::setTime1ForInterAds() { TimeForInterAds = Clock::UtcNow(); }
