/*
 * Creates, shows, hides and moves the two banners of the first ad network. Each set-up attaches
 * its handlers and then asks for its banner; a load event raises the flag that the show method
 * waits for. isBannerShowing and isBanner2Showing therefore record a reported load, not what is on
 * screen. An app-open ad hides both banners, and isAppOpenShowing keeps a load from bringing them
 * back until that ad is gone.
 */
#include "Ads_Scripts/Ads_Manager.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"

using namespace engine;

// The network raises its banner events for both banners alike, so each handler below runs for
// either banner. The handlers attach once however often a set-up runs again after another
// fetch: a banner's revenue is reported once, and its load logged once per handler.

namespace {

constexpr float kFixedBannerWidth = 300;
const glm::vec4 kAdaptiveBannerBackground{0, 0, 0, 1};

// Banner 2 is never shown beside the adaptive banner; `AdBanner` is not its switch.
bool MayShowBanner2(bool loaded, const RemoteConfigurationSetting& switches) {
    return Application::IsNetworkReachable() && loaded && switches.AdBanner2 && !switches.AdBannerAdaptive;
}

// Ends with a show, even for a banner that was hidden before the move. The position goes to the
// network alone: _BannerPosition and _BannerPosition2 keep their values for the next creation.
void MoveBanner(const std::string& unit, BannerPosition pos) {
    auto& network = FirstNetworkClient::Current();
    network.HideBanner(unit);
    network.UpdateBannerPosition(unit, pos);
    network.ShowBanner(unit);
}

}  // namespace

void Ads_Manager::InitializeSmallBanner() {
    auto& banner = FirstNetworkClient::Current().banner;
    banner.OnAdLoadedEvent.AddListener(this, &Ads_Manager::OnBannerAdLoadedEvent);
    banner.OnAdLoadFailedEvent.AddListener(this, &Ads_Manager::OnBannerAdFailedEvent);
    banner.OnAdClickedEvent.AddListener(this, &Ads_Manager::OnBannerAdClickedEvent);
    // Serves banner 2 as well: the event is the format's.
    banner.OnAdRevenuePaidEvent.AddListener(this, &Ads_Manager::OnAdRevenuePaidEvent);
    LoadSmallBanner();
}

void Ads_Manager::LoadSmallBanner() {
    if (!remoteSetting->AdBanner) return;
    Log::Info("Initialized Banner");
    auto& network = FirstNetworkClient::Current();
    if (remoteSetting->AdBannerAdaptive) {
        // The adaptive banner takes the top of the screen, wherever the scene put banner 1.
        network.CreateBanner(LovinBanner, BannerPosition::TopCenter);
        network.SetBannerExtraParameter(LovinBanner, "adaptive_banner", "true");
        network.SetBannerBackgroundColor(LovinBanner, kAdaptiveBannerBackground);
    } else {
        network.CreateBanner(LovinBanner, _BannerPosition);
        // Written out in both branches, so the choice does not rest on the network's default. The
        // fixed width belongs to this branch alone.
        network.SetBannerExtraParameter(LovinBanner, "adaptive_banner", "false");
        network.SetBannerWidth(LovinBanner, kFixedBannerWidth);
    }
}

// A call before the first load does nothing, but OnBannerAdLoadedEvent makes up for it if
// isShowBanner is set.
void Ads_Manager::ShowSmallBanner() {
    if (!Application::IsNetworkReachable() || !remoteSetting->AdBanner || !isBannerShowing) return;
    FirstNetworkClient::Current().ShowBanner(LovinBanner);
    Log::Info("Show Banner");
}

// Leaves isBannerShowing raised, so a later ShowSmallBanner works without another load.
void Ads_Manager::HideSmallBanner() {
    FirstNetworkClient::Current().HideBanner(LovinBanner);
    Log::Info("Hide Banner");
}

void Ads_Manager::ResetBannerPos(engine::BannerPosition pos) {
    if (remoteSetting->AdBannerAdaptive) return;
    Log::Info("Show Banner on New Position");
    MoveBanner(LovinBanner, pos);
}

void Ads_Manager::OnBannerAdLoadedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("Banner ad loaded");
    // The flag goes up before the call because ShowSmallBanner tests it. A load that arrives
    // during an app-open ad is remembered by the flag, and OnAppOpenDismissedEvent then shows the
    // banner.
    isBannerShowing = true;
    if (isShowBanner && !isAppOpenShowing) ShowSmallBanner();
}

void Ads_Manager::OnBannerAdFailedEvent(const std::string& /*adUnitId*/, const engine::AdErrorInfo& errorInfo) {
    Log::Info("Banner ad failed to load with error code: " + AdErrorCodeName(errorInfo.code));
    isBannerShowing = false;
}

void Ads_Manager::OnBannerAdClickedEvent(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("Banner ad clicked");
    // A click can take the player out of the app. OnApplicationFocus spends this flag on the
    // return and shows no app-open ad, and the spacing time stays as it was.
    OppenApp_Not_Shown = true;
}

// Attaches no revenue handler of its own: FirstNetworkSetUps puts this straight after
// InitializeSmallBanner, which has done so.
void Ads_Manager::InitializeSmallBanner2() {
    auto& banner = FirstNetworkClient::Current().banner;
    banner.OnAdLoadedEvent.AddListener(this, &Ads_Manager::OnBannerAdLoadedEvent2);
    banner.OnAdLoadFailedEvent.AddListener(this, &Ads_Manager::OnBannerAdFailedEvent2);
    banner.OnAdClickedEvent.AddListener(this, &Ads_Manager::OnBannerAdClickedEvent2);
    LoadSmallBanner2();
}

void Ads_Manager::LoadSmallBanner2() {
    if (!remoteSetting->AdBanner2 || remoteSetting->AdBannerAdaptive) return;
    Log::Info("Initialized Banner2");
    auto& network = FirstNetworkClient::Current();
    network.CreateBanner(LovinBanner2, _BannerPosition2);
    network.SetBannerExtraParameter(LovinBanner2, "adaptive_banner", "false");
    network.SetBannerWidth(LovinBanner2, kFixedBannerWidth);
}

void Ads_Manager::ShowSmallBanner2() {
    if (!MayShowBanner2(isBanner2Showing, *remoteSetting)) return;
    FirstNetworkClient::Current().ShowBanner(LovinBanner2);
    Log::Info("Show Banner2");
}

void Ads_Manager::HideSmallBanner2() {
    FirstNetworkClient::Current().HideBanner(LovinBanner2);
    Log::Info("Hide Banner2");
}

void Ads_Manager::ResetBanner2Pos(engine::BannerPosition pos) {
    // MoveBanner ends with a show, so a move has to pass the same test as ShowSmallBanner2.
    if (!MayShowBanner2(isBanner2Showing, *remoteSetting)) return;
    MoveBanner(LovinBanner2, pos);
    Log::Info("Show Banner2 on New Position");
}

void Ads_Manager::OnBannerAdLoadedEvent2(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("Banner ad loaded");
    isBanner2Showing = true;
    if (isShowBanner && !isAppOpenShowing) ShowSmallBanner2();
}

void Ads_Manager::OnBannerAdFailedEvent2(const std::string& /*adUnitId*/, const engine::AdErrorInfo& errorInfo) {
    Log::Info("Banner ad failed to load with error code: " + AdErrorCodeName(errorInfo.code));
    isBanner2Showing = false;
}

void Ads_Manager::OnBannerAdClickedEvent2(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) {
    Log::Info("Banner ad clicked");
    OppenApp_Not_Shown = true;
}
