#include "Ads_Scripts/Ads_Manager.h"

#include <optional>

#include <fmt/format.h>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

using namespace engine;

namespace {

// The scene's size setting as the network knows it; none for a value that is no size.
std::optional<AdSize> SizeOf(BannerSize size) {
    switch (size) {
        case BannerSize::Small: return AdSize::Banner;
        case BannerSize::Smart: return AdSize::SmartBanner;
        case BannerSize::LeaderBoard: return AdSize::Leaderboard;
        case BannerSize::Adaptive: return AdSize::AnchoredAdaptive(AdSize::FullWidth);
    }
    return std::nullopt;
}

// The network's centre is never used: the scene's six places are all there is.
std::optional<AdPosition> PositionOf(BannerPos position) {
    switch (position) {
        case BannerPos::Top: return AdPosition::Top;
        case BannerPos::TopLeft: return AdPosition::TopLeft;
        case BannerPos::TopRight: return AdPosition::TopRight;
        case BannerPos::Bottom: return AdPosition::Bottom;
        case BannerPos::BottomLeft: return AdPosition::BottomLeft;
        case BannerPos::BottomRight: return AdPosition::BottomRight;
    }
    return std::nullopt;
}

bool MayShowBanner(bool bannerInitialized, bool initialized, const RemoteConfigurationSetting& switches) {
    return bannerInitialized && initialized && Ads_Manager::adsStatus == AdType::Ads && Application::IsNetworkReachable() &&
           switches.AdBanner;
}

}  // namespace

void Ads_Manager::ApplyAdmobBannerSettings() {
    if (auto size = SizeOf(_AdmobBannerSize)) bannerSize = *size;
    if (auto position = PositionOf(_AdmobBannerPos)) AdmobBannerPos = *position;
}

// The status is shared by every copy of the manager, so a copy that goes resets it even while
// the surviving manager's view is still there; the next request replaces that view.
void Ads_Manager::ReleaseAdmobBanner() {
    DestroyBannerAd();
    smallBannerStatus = AdLoadingStatus::NotLoaded;
    isSmallBannerLoaded = false;
}

void Ads_Manager::SetBannerPos(BannerPos Pos) {
    if (auto position = PositionOf(Pos)) AdmobBannerPos = *position;
}

bool Ads_Manager::IsBannerAdAvailable() const { return banner != nullptr; }

bool Ads_Manager::IsAdmobSmallBannerReady() { return isSmallBannerLoaded; }

void Ads_Manager::LoadAdmobSmallBanner() {
    if (!isAdmobInitialized || isSmallBannerLoaded || smallBannerStatus == AdLoadingStatus::Loading || adsStatus == AdType::NoAds) {
        Log::Info("QZ >> Admob:smallBanner: No Request Generated");
        return;
    }
    if (!Application::IsNetworkReachable() || !remoteSetting->AdBanner) return;
    Log::Info("QZ >> Admob:smallBanner:LoadRequest");
    smallBannerStatus = AdLoadingStatus::Loading;
    LoadAdmobBannerAd(ADMOB_ID.ADMOB_BANNER_AD_ID);
}

// The view raises its events on the network's thread; each handler runs on the main thread.
void Ads_Manager::LoadAdmobBannerAd(const std::string& ID) {
    if (banner) DestroyBannerAd();
    banner = SecondNetworkClient::Current().CreateBannerView(ID, bannerSize.value(), AdmobBannerPos);
    banner->OnAdLoaded.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobBannerLoaded));
    banner->OnAdLoadFailed.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobBannerLoadFailed));
    banner->OnAdImpressionRecorded.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobBannerImpressionRecorded));
    banner->OnAdClicked.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobBannerClicked));
    banner->OnAdFullScreenContentOpened.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobBannerOpened));
    banner->OnAdFullScreenContentClosed.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobBannerClosed));
    banner->OnAdPaid.AddListener(OnMainThread(this, &Ads_Manager::OnAdmobBannerPaid));
    banner->LoadAd(CreateAdRequest());
    // A view left unhidden comes on screen once it loads; nothing in the game shows it later.
    if (!isShowBanner) banner->Hide();
}

void Ads_Manager::ShowAdmobSmallBanner(BannerPos position) {
    if (!MayShowBanner(isAdmobBannerInitialized, isAdmobInitialized, *remoteSetting)) return;
    SetBannerPos(position);
    ShowAdmobSmallBanner();
}

void Ads_Manager::ShowAdmobSmallBanner() {
    if (!MayShowBanner(isAdmobBannerInitialized, isAdmobInitialized, *remoteSetting)) return;
    Log::Info("QZ >> Admob:smallBanner:ShowCall");
    if (!banner) {
        Log::Info("QZ >> Admob:smallBanner: No Ad Loaded");
        LoadAdmobSmallBanner();
        return;
    }
    // Whether the view has loaded is the network's business: it shows once it has.
    Log::Info("QZ >> Admob:smallBanner:Hide Previous");
    banner->Hide();
    Log::Info("QZ >> Admob:smallBanner:WillDisplay");
    banner->Show();
    banner->SetPosition(AdmobBannerPos);
}

void Ads_Manager::HideAdmobSmallBanner() {
    if (!banner) return;
    Log::Info("QZ >> Admob:smallBanner:Hide");
    banner->Hide();
}

void Ads_Manager::DestroyBannerAd() {
    if (!banner) return;
    Log::Info("QZ >> Admob:smallBanner : Destroyed");
    banner->Destroy();
    banner.reset();
}

engine::AdRequest Ads_Manager::CreateAdRequest() { return AdRequest{}; }

void Ads_Manager::OnAdmobBannerLoaded() {
    Log::Info("QZ >> Admob:smallBanner:Loaded.");
    smallBannerStatus = AdLoadingStatus::Loaded;
    isSmallBannerLoaded = true;
}

void Ads_Manager::OnAdmobBannerLoadFailed(const engine::LoadAdError& error) {
    Log::Info("QZ >> Admob:smallBanner:NoInventory :: " + error.message);
    smallBannerStatus = AdLoadingStatus::NoInventory;
    isSmallBannerLoaded = false;
}

void Ads_Manager::OnAdmobBannerImpressionRecorded() {
    Log::Info("QZ >> Admob:smallBanner:Displayed");
    Log::Info("QZ >> Admob:smallBanner:Displayed recorded an impression");
}

// Unlike the first network's banners, a click here leaves the next app-open ad alone.
void Ads_Manager::OnAdmobBannerClicked() { Log::Info("QZ >> Admob:smallBanner : Click."); }

void Ads_Manager::OnAdmobBannerOpened() { Log::Info("QZ >> Admob:smallBanner : Opening."); }

void Ads_Manager::OnAdmobBannerClosed() { Log::Info("QZ >> Admob:smallBanner : Closed."); }

// Only logged: this network's revenue goes to neither analytics nor attribution.
void Ads_Manager::OnAdmobBannerPaid(const engine::AdValue& value) {
    Log::Info(fmt::format("{0} (currency: {1}, value: {2}", "Banner ad received a paid event.", value.currencyCode, value.value));
}
