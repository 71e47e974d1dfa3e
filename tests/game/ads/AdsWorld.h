#pragma once

// A small world around one ad manager: the manager on a root of its own, the remote switches
// under it, the no-ad notice beside them, every ad unit set, and simulated networks that answer
// in one frame. Tests set switches and flags, call the manager's operations and read what the
// networks were asked and what the log says.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ads_Scripts/Ads_Manager.h"
#include "Ads_Scripts/RemoteConfigurationSetting.h"
#include "platform/app/Application.h"
#include "platform/app/SystemInfo.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/SimFirstNetwork.h"
#include "platform/services/sim/SimSecondNetwork.h"
#include "support/TestWorld.h"

// Reaches the manager's private fields and operations, a section per format.
struct Ads_ManagerTestAccess {
    // ---- its own life
    static void EnableNoAdLoaded(Ads_Manager& m) { m.EnableNoAdLoaded(); }
    // ---- both networks' start
    static bool AdmobInitialized(const Ads_Manager& m) { return m.isAdmobInitialized && m.isAdmobBannerInitialized; }
    static std::vector<Ads_Manager::SetUp> FirstNetworkSetUps(const Ads_Manager& m) { return m.FirstNetworkSetUps(); }
    static std::vector<Ads_Manager::SetUp> SecondNetworkLoads(const Ads_Manager& m) { return m.SecondNetworkLoads(); }
    // ---- the first network's banners and the medium rectangle
    static bool& isBannerShowing(Ads_Manager& m) { return m.isBannerShowing; }
    static bool& isBanner2Showing(Ads_Manager& m) { return m.isBanner2Showing; }
    static bool& isMRecShowing(Ads_Manager& m) { return m.isMRecShowing; }
    static bool& isAppOpenShowing(Ads_Manager& m) { return m.isAppOpenShowing; }
    // ---- the second network's banner
    static bool& isAdmobInitialized(Ads_Manager& m) { return m.isAdmobInitialized; }
    static bool& isAdmobBannerInitialized(Ads_Manager& m) { return m.isAdmobBannerInitialized; }
    static std::optional<engine::AdSize>& bannerSize(Ads_Manager& m) { return m.bannerSize; }
    static engine::AdPosition& AdmobBannerPos(Ads_Manager& m) { return m.AdmobBannerPos; }
    static std::shared_ptr<engine::BannerView> banner(Ads_Manager& m) { return m.banner; }
    static void ApplyAdmobBannerSettings(Ads_Manager& m) { m.ApplyAdmobBannerSettings(); }
    // ---- interstitials and the rewarded video
    static int32_t interstitialRetryAttempt(const Ads_Manager& m) { return m.interstitialRetryAttempt; }
    static int32_t rewardedRetryAttempt(const Ads_Manager& m) { return m.rewardedRetryAttempt; }
    static const std::shared_ptr<engine::InterstitialAd>& interstitialAd(const Ads_Manager& m) { return m.interstitialAd; }
    static engine::DateTime TimeForInterAds() { return Ads_Manager::TimeForInterAds; }
    static bool RewardPending() { return static_cast<bool>(Ads_Manager::NotifyReward); }
    // ---- app-open ads
    static engine::DateTime& TimeForAppOpenAds() { return Ads_Manager::TimeForAppOpenAds; }
    // What slot 1, 2 or 3 holds.
    static std::shared_ptr<engine::AppOpenAd> AppOpenAd(const Ads_Manager& m, int slot) {
        return slot == 1 ? m.appOpenAd : slot == 2 ? m.appOpenAd2 : m.appOpenAd3;
    }
    static void OnAdmobAppOpenLoadCompleted(Ads_Manager& m, std::shared_ptr<engine::AppOpenAd> ad, std::optional<engine::LoadAdError> error) {
        m.OnAdmobAppOpenLoadCompleted(std::move(ad), std::move(error));
    }
};

// Stands in for the remote configuration's start-up, which makes a component the instance.
struct RemoteConfigurationSettingTestAccess {
    static void SetInstance(RemoteConfigurationSetting* c) {
        RemoteConfigurationSetting::instance_ = engine::Ref<RemoteConfigurationSetting>(c);
    }
};

namespace testing_support {

class AdsWorld : public TestWorld {
public:
    // `memoryMb`: the device's memory when the manager is made (its memory gate).
    explicit AdsWorld(int memoryMb = 4096) {
        engine::ServiceSettings& s = engine::ServiceSettings::Current();
        s.firstNetwork.initFrames = 1;
        for (auto* f : {&s.firstNetwork.banner, &s.firstNetwork.mrec}) f->loadFrames = 1;
        for (auto* f : {&s.firstNetwork.interstitial, &s.firstNetwork.appOpen}) f->loadFrames = 1;
        s.firstNetwork.rewarded.loadFrames = 1;
        s.secondNetwork.initFrames = 1;
        s.secondNetwork.banner.loadFrames = 1;
        s.secondNetwork.interstitial.loadFrames = 1;
        s.secondNetwork.appOpen.loadFrames = 1;
        engine::SystemInfo::SetSystemMemorySize(memoryMb);

        root = Make("AdsManager");
        notice = Make("NoAdLoaded", root, false);
        remote = Add<RemoteConfigurationSetting>(Make("RemoteConfig", root));
        // Tests set the switches themselves: a fetch of its own would overwrite them.
        remote->SetEnabled(false);
        manager = Add<Ads_Manager>(root);
        manager->remoteSetting = remote;
        manager->NoAdLoaded = notice;
        manager->SdkKey = "test-sdk-key";
        manager->LovinBanner = "banner-1";
        manager->LovinBanner2 = "banner-2";
        manager->LovinMRec = "mrec";
        manager->LovinInterstitial = "interstitial";
        manager->LovinRewarded = "rewarded";
        manager->LovinAppOpen = "app-open";
        manager->ADMOB_ID.ADMOB_BANNER_AD_ID = "second-banner";
        manager->ADMOB_ID.ADMOB_INTERTITIAL_AD_ID = "second-interstitial";
        manager->ADMOB_ID.ADMOB_AppOpen_AD_ID = "second-app-open-1";
        manager->ADMOB_ID.ADMOB_AppOpen_AD_ID2 = "second-app-open-2";
        manager->ADMOB_ID.ADMOB_AppOpen_AD_ID3 = "second-app-open-3";
        Step();
        engine::Log::Clear();
    }

    engine::SimFirstNetwork& first() { return engine::SimFirstNetwork::Current(); }
    engine::SimSecondNetwork& second() { return engine::SimSecondNetwork::Current(); }
    static void Online(bool online) {
        engine::Application::SetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : engine::NetworkReachability::NotReachable);
    }

    // The info lines logged since the last call, in order.
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> lines;
        for (const auto& e : engine::Log::Entries()) lines.push_back(e.text);
        engine::Log::Clear();
        return lines;
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* notice = nullptr;
    RemoteConfigurationSetting* remote = nullptr;
    Ads_Manager* manager = nullptr;
};

}  // namespace testing_support
