#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Ads_Scripts/AdmobId.h"
#include "Ads_Scripts/RemoteConfigurationSetting.h"
#include "platform/app/DateTime.h"
#include "platform/app/TimeSpan.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/services/AppOpenAd.h"
#include "platform/services/BannerView.h"
#include "platform/services/FirstNetworkClient.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/SecondNetworkClient.h"

// Load status of the second network's banner and interstitial.
enum class AdLoadingStatus : int32_t { NotLoaded, Loading, Loaded, NoInventory };
// What the memory gate decided.
enum class AdType : int32_t { NoAds, Ads };
// The second network's banner size, as set in the scene.
enum class BannerSize : int32_t { Small, Smart, LeaderBoard, Adaptive };
// The second network's banner position, as set in the scene.
enum class BannerPos : int32_t { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

template <>
struct engine::EnumNames<BannerSize> {
    static std::vector<std::pair<std::string, int>> Get();
};
template <>
struct engine::EnumNames<BannerPos> {
    static std::vector<std::pair<std::string, int>> Get();
};

// The one ad manager of the run: both ad networks, which of them serves which format, and when
// an app-open ad may appear. The first one made lives for the whole run; a copy that a later
// scene brings removes itself.
//
// Its operations are spread over one source file per format: Ads_Manager.cpp (its own life and
// the no-ad notice), _Initialization (both networks' start), _Banner (the first network's
// banners), _AdmobBanner (the second network's banner), _Interstitial, _AdmobInterstitial,
// _Rewarded, _AppOpen, _AdmobAppOpen, _AppOpenFlow (when app-open ads are asked for),
// _MediumRectangle and _Revenue.
class Ads_Manager : public engine::Behaviour {
    ENGINE_OBJECT(Ads_Manager, engine::Behaviour)
public:
    // The callback of a rewarded video, run when its reward is earned: a method of the
    // component that asked for the video. It holds that component weakly and runs nothing once
    // the component is gone (its scene ended, or it was destroyed while the video played).
    class RewardUserDelegate {
    public:
        RewardUserDelegate() = default;
        template <class C>
            requires std::derived_from<C, engine::Object>
        RewardUserDelegate(C* target, void (C::*method)()) {
            if (!target || !method) return;
            target_ = static_cast<engine::Object*>(target)->weak_from_this();
            run_ = [target, method] { (target->*method)(); };
        }

        // Whether it names a method at all.
        explicit operator bool() const { return static_cast<bool>(run_); }
        // Runs the method when its component still exists.
        void operator()() const;

    private:
        std::weak_ptr<engine::Object> target_;
        std::function<void()> run_;
    };

    // ---- fields, in the order the game has always kept them --------------------------------
    engine::Ref<RemoteConfigurationSetting> remoteSetting;
    static engine::Ref<Ads_Manager> instance;
    bool isShowBanner = false;
    bool isDoubleBannerBanner = false;
    // The next return to the app shows no app-open ad.
    static bool OppenApp_Not_Shown;

private:
    static RewardUserDelegate NotifyReward;
    static engine::DateTime TimeForAppOpenAds;  // UTC
    static engine::DateTime TimeForInterAds;    // UTC

public:
    // No app-open ad has loaded yet in this run (slot 1 of the second network counts too).
    static bool firstOpen;
    static bool firstOpen2;
    static bool firstOpen3;
    // The first network's SDK key and ad unit identifiers: scene values.
    std::string SdkKey;
    std::string LovinBanner;
    std::string LovinBanner2;
    std::string LovinMRec;
    std::string LovinInterstitial;
    std::string LovinRewarded;
    std::string LovinAppOpen;
    engine::BannerPosition _BannerPosition = engine::BannerPosition::TopCenter;
    engine::BannerPosition _BannerPosition2 = engine::BannerPosition::TopCenter;
    engine::AdViewPosition _MRecPosition = engine::AdViewPosition::BottomLeft;

private:
    // The banners and the rectangle have loaded; not whether they are on screen.
    bool isBannerShowing = false;
    bool isBanner2Showing = false;
    bool isMRecShowing = false;
    int32_t interstitialRetryAttempt = 0;
    int32_t rewardedRetryAttempt = 0;

public:
    engine::Ref<engine::GameObject> NoAdLoaded;
    bool isAdmobBanner = false;
    bool isAdmobAppOpen = false;
    bool isAdmobInter = false;
    static AdType adsStatus;
    static AdLoadingStatus smallBannerStatus;
    static AdLoadingStatus iAdStatus;

private:
    engine::AdPosition AdmobBannerPos = engine::AdPosition::Top;

public:
    BannerPos _AdmobBannerPos = BannerPos::Top;
    BannerSize _AdmobBannerSize = BannerSize::Small;

private:
    std::optional<engine::AdSize> bannerSize;

public:
    AdmobId ADMOB_ID;

private:
    bool isAdmobInitialized = false;
    bool isAdmobBannerInitialized = false;
    std::shared_ptr<engine::BannerView> banner;

public:
    static bool isSmallBannerLoaded;

private:
    std::shared_ptr<engine::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::AppOpenAd> appOpenAd;
    const engine::TimeSpan APPOPEN_TIMEOUT{4 * engine::TimeSpan::TicksPerHour};
    engine::DateTime appOpenExpireTime;  // local time
    std::shared_ptr<engine::AppOpenAd> appOpenAd2;
    const engine::TimeSpan APPOPEN_TIMEOUT2{4 * engine::TimeSpan::TicksPerHour};
    engine::DateTime appOpenExpireTime2;
    std::shared_ptr<engine::AppOpenAd> appOpenAd3;
    const engine::TimeSpan APPOPEN_TIMEOUT3{4 * engine::TimeSpan::TicksPerHour};
    engine::DateTime appOpenExpireTime3;
    // An app-open ad that took the banners off the screen is showing.
    bool isAppOpenShowing = false;

    // ---- its own life (Ads_Manager.cpp) ---------------------------------------------------
public:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void EnableNoAdLoaded();
    void DisanleNoAd();

    // ---- both networks' start (Ads_Manager_Initialization.cpp) -----------------------------
public:
    void InitializeAdmob();
    void InitializeMaxlovin();

private:
    void MediationAdapterConsent(const std::string& AdapterClassname);
    void OnSecondNetworkInitialized(const engine::InitializationStatus& status);
    void OnFirstNetworkInitialized(const engine::SdkConfiguration& configuration);
    // What each network's start sets up or loads, in order, as the switches stand now.
    using SetUp = void (Ads_Manager::*)();
    std::vector<SetUp> SecondNetworkLoads() const;
    std::vector<SetUp> FirstNetworkSetUps() const;
    void SetUpFirstNetwork();
    // Offline when the first network is ready, its formats wait for the network: nothing else
    // in the run sets them up, and the placements would go on showing its ads with nobody to
    // hear their events (no retry, no reward for a watched video).
    engine::Routine SetUpFirstNetworkOnceOnline();
    engine::RoutineHandle firstNetworkWait;

    // ---- the first network's banners (Ads_Manager_Banner.cpp) ------------------------------
public:
    void InitializeSmallBanner();
    void LoadSmallBanner();
    void ShowSmallBanner();
    void HideSmallBanner();
    void ResetBannerPos(engine::BannerPosition pos);
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnBannerAdFailedEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void InitializeSmallBanner2();
    void LoadSmallBanner2();
    void ShowSmallBanner2();
    void HideSmallBanner2();
    void ResetBanner2Pos(engine::BannerPosition pos);
    void OnBannerAdLoadedEvent2(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnBannerAdFailedEvent2(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo);
    void OnBannerAdClickedEvent2(const std::string& adUnitId, const engine::AdInfo& adInfo);

    // ---- the second network's banner (Ads_Manager_AdmobBanner.cpp) ------------------------
public:
    void SetBannerPos(BannerPos Pos);
    // A banner view exists.
    bool IsBannerAdAvailable() const;
    bool IsAdmobSmallBannerReady();
    void LoadAdmobSmallBanner();
    void LoadAdmobBannerAd(const std::string& ID);
    void ShowAdmobSmallBanner(BannerPos position);
    void ShowAdmobSmallBanner();
    void HideAdmobSmallBanner();
    void DestroyBannerAd();

private:
    engine::AdRequest CreateAdRequest();
    // The last step of the manager's creation: the banner's size and position from the scene.
    void ApplyAdmobBannerSettings();
    // The manager's disable step.
    void ReleaseAdmobBanner();
    void OnAdmobBannerLoaded();
    void OnAdmobBannerLoadFailed(const engine::LoadAdError& error);
    void OnAdmobBannerImpressionRecorded();
    void OnAdmobBannerClicked();
    void OnAdmobBannerOpened();
    void OnAdmobBannerClosed();
    void OnAdmobBannerPaid(const engine::AdValue& value);

    // ---- the first network's interstitial (Ads_Manager_Interstitial.cpp) ------------------
public:
    void InitializeInterstitialAds();
    void LoadInterstitial();
    void ShowInterstitial();
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo,
                                          const engine::AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnInterstitialAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    bool isDealayCompleteForInterAds();
    void setTime1ForInterAds();

private:
    // Counts one more failed load and runs `loadMethod` again after a wait that doubles with
    // each failure in a row (the rewarded video too).
    void LoadAgainLater(int32_t& failedLoads, std::string_view loadMethod);

    // ---- the second network's interstitial (Ads_Manager_AdmobInterstitial.cpp) ------------
public:
    bool IsInterstitialAdAvailable() const;
    bool IsInterstitialAdReady();
    void LoadAdmobInterstitial();
    void LoadInterAd(const std::string& ID);
    void ShowAdmobInterstitial();
    void DestroyInterstitialAd();

private:
    void OnAdmobInterstitialLoadCompleted(std::shared_ptr<engine::InterstitialAd> ad, std::optional<engine::LoadAdError> error);
    void OnAdmobInterstitialOpened();
    void OnAdmobInterstitialClosed();
    void OnAdmobInterstitialImpressionRecorded();
    void OnAdmobInterstitialClicked();
    void OnAdmobInterstitialShowFailed(const engine::AdError& error);
    void OnAdmobInterstitialPaid(const engine::AdValue& value);

    // ---- the rewarded video (Ads_Manager_Rewarded.cpp) ------------------------------------
public:
    void InitializeRewardedAds();
    void LoadRewardedVideo();
    void ShowRewardedVideo(RewardUserDelegate callback);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo,
                                          const engine::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::AdReward& reward,
                                         const engine::AdInfo& adInfo);

    // ---- the first network's app-open ad (Ads_Manager_AppOpen.cpp) ------------------------
public:
    void InitializeAppOppen();
    void LoadAppOpen();
    void ShowAppOpen();
    void OnAppOpenLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnAppOpenClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnAppOpenDisplayFailedEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo,
                                     const engine::AdInfo& adInfo);

    // ---- the second network's app-open slots (Ads_Manager_AdmobAppOpen.cpp) ---------------
public:
    bool IsAppOpenAdAvailable() const;
    bool IsAppOpenAd2Available() const;
    bool IsAppOpenAd3Available() const;
    void LoadAdmobAppOpenAd();
    void LoadAdmobAppOpenAd2();
    void LoadAdmobAppOpenAd3();
    void LoadAdmobOpenAd(const std::string& ID);
    void LoadAdmobOpenAd2(const std::string& ID);
    void LoadAdmobOpenAd3(const std::string& ID);
    void DestroyAppOpenAd();
    void DestroyAppOpenAd2();
    void DestroyAppOpenAd3();
    void ShowAdmobAppOpenAd();
    void ShowAdmobAppOpenAd2();
    void ShowAdmobAppOpenAd3();

private:
    // What tells the three slots apart; they share the rest of their work.
    struct AppOpenSlot;
    void OnAdmobAppOpenLoadCompleted(std::shared_ptr<engine::AppOpenAd> ad, std::optional<engine::LoadAdError> error);
    void OnAdmobAppOpenLoadCompleted2(std::shared_ptr<engine::AppOpenAd> ad, std::optional<engine::LoadAdError> error);
    void OnAdmobAppOpenLoadCompleted3(std::shared_ptr<engine::AppOpenAd> ad, std::optional<engine::LoadAdError> error);
    void OnAdmobAppOpenOpened();
    void OnAdmobAppOpenClosed();
    void OnAdmobAppOpenImpressionRecorded();
    void OnAdmobAppOpenClicked();
    void OnAdmobAppOpenShowFailed(const engine::AdError& error);
    void OnAdmobAppOpenPaid(const engine::AdValue& value);
    void OnAdmobAppOpenOpened2();
    void OnAdmobAppOpenClosed2();
    void OnAdmobAppOpenImpressionRecorded2();
    void OnAdmobAppOpenClicked2();
    void OnAdmobAppOpenShowFailed2(const engine::AdError& error);
    void OnAdmobAppOpenPaid2(const engine::AdValue& value);
    void OnAdmobAppOpenOpened3();
    void OnAdmobAppOpenClosed3();
    void OnAdmobAppOpenImpressionRecorded3();
    void OnAdmobAppOpenClicked3();
    void OnAdmobAppOpenShowFailed3(const engine::AdError& error);
    void OnAdmobAppOpenPaid3(const engine::AdValue& value);

    // ---- when app-open ads are asked for (Ads_Manager_AppOpenFlow.cpp) --------------------
public:
    void ShowAppOpenAd2();
    void ShowAppOpenAdBeforeInter();
    bool isDealayCompleteForAppOpenAds();
    void setTime1ForAds();
    void OnApplicationFocus(bool hasFocus) override;

    // ---- the medium rectangle (Ads_Manager_MediumRectangle.cpp) ---------------------------
public:
    void InitializeMediumBanner();
    void LoadMediumBanner();
    void ShowMediumBanner();
    void HideMediumBanner();
    void ResetMediumBannerPos(engine::AdViewPosition position);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnMRecAdFailedEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);

    // ---- revenue (Ads_Manager_Revenue.cpp) ------------------------------------------------
public:
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);

private:
    friend struct Ads_ManagerTestAccess;
};
