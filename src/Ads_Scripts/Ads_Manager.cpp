/*
 * Keeps one manager object alive across scene changes, sets the ads status from the device's
 * memory and shows a notice for one second at a time. Awake claims or gives up the static instance
 * first, then sets adsStatus, then applies the banner settings. The static members defined here
 * are shared by every copy of the component, so they outlast any single one. Registration ties
 * members to strings, and the notice's delayed hide finds its method through one of them.
 */
#include "Ads_Scripts/Ads_Manager.h"

#include "platform/app/Screen.h"
#include "platform/app/SystemInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {
// Devices at or below this many megabytes get no ads of the second network.
constexpr int kAdsMemoryMb = 1024;
}  // namespace

// Each number must equal the enumerator's value in BannerSize. If the enum were reordered without
// this table, a name such as "Smart" would select a different size.
std::vector<std::pair<std::string, int>> engine::EnumNames<BannerSize>::Get() {
    return {{"Small", 0}, {"Smart", 1}, {"LeaderBoard", 2}, {"Adaptive", 3}};
}

// Follows the declaration order of BannerPos, from Top as 0 to BottomRight as 5, and has to change
// together with it.
std::vector<std::pair<std::string, int>> engine::EnumNames<BannerPos>::Get() {
    return {{"Top", 0}, {"TopLeft", 1}, {"TopRight", 2}, {"Bottom", 3}, {"BottomLeft", 4}, {"BottomRight", 5}};
}

Ref<Ads_Manager> Ads_Manager::instance;
bool Ads_Manager::OppenApp_Not_Shown = false;
Ads_Manager::RewardUserDelegate Ads_Manager::NotifyReward;
// MinValue is the earliest date there is, so until a real time is stored, the time elapsed since
// it comes out very long.
DateTime Ads_Manager::TimeForAppOpenAds = DateTime::MinValue();
DateTime Ads_Manager::TimeForInterAds = DateTime::MinValue();
bool Ads_Manager::firstOpen = true;
bool Ads_Manager::firstOpen2 = true;
bool Ads_Manager::firstOpen3 = true;
// Stays at NoAds until the first Awake has looked at the memory size.
AdType Ads_Manager::adsStatus = AdType::NoAds;
AdLoadingStatus Ads_Manager::smallBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus Ads_Manager::iAdStatus = AdLoadingStatus::NotLoaded;
bool Ads_Manager::isSmallBannerLoaded = false;

// ClassField takes the static members and Field those that each component has for itself. The
// strings are lookup names, so renaming a C++ member is harmless to stored data and delayed calls
// only while its string stays the same.
ENGINE_REGISTER(Ads_Manager) {
    t.Field("remoteSetting", &Ads_Manager::remoteSetting);
    t.ClassField("instance", &Ads_Manager::instance);
    t.Field("isShowBanner", &Ads_Manager::isShowBanner);
    t.Field("isDoubleBannerBanner", &Ads_Manager::isDoubleBannerBanner);
    t.ClassField("OppenApp_Not_Shown", &Ads_Manager::OppenApp_Not_Shown);
    t.ClassField("NotifyReward", &Ads_Manager::NotifyReward);
    t.ClassField("TimeForAppOpenAds", &Ads_Manager::TimeForAppOpenAds);
    t.ClassField("TimeForInterAds", &Ads_Manager::TimeForInterAds);
    t.ClassField("firstOpen", &Ads_Manager::firstOpen);
    t.ClassField("firstOpen2", &Ads_Manager::firstOpen2);
    t.ClassField("firstOpen3", &Ads_Manager::firstOpen3);
    t.Field("SdkKey", &Ads_Manager::SdkKey);
    t.Field("LovinBanner", &Ads_Manager::LovinBanner);
    t.Field("LovinBanner2", &Ads_Manager::LovinBanner2);
    t.Field("LovinMRec", &Ads_Manager::LovinMRec);
    t.Field("LovinInterstitial", &Ads_Manager::LovinInterstitial);
    t.Field("LovinRewarded", &Ads_Manager::LovinRewarded);
    t.Field("LovinAppOpen", &Ads_Manager::LovinAppOpen);
    t.Field("_BannerPosition", &Ads_Manager::_BannerPosition);
    t.Field("_BannerPosition2", &Ads_Manager::_BannerPosition2);
    t.Field("_MRecPosition", &Ads_Manager::_MRecPosition);
    t.Field("NoAdLoaded", &Ads_Manager::NoAdLoaded);
    t.Field("isAdmobBanner", &Ads_Manager::isAdmobBanner);
    t.Field("isAdmobAppOpen", &Ads_Manager::isAdmobAppOpen);
    t.Field("isAdmobInter", &Ads_Manager::isAdmobInter);
    t.ClassField("adsStatus", &Ads_Manager::adsStatus);
    t.ClassField("smallBannerStatus", &Ads_Manager::smallBannerStatus);
    t.ClassField("iAdStatus", &Ads_Manager::iAdStatus);
    t.Field("_AdmobBannerPos", &Ads_Manager::_AdmobBannerPos);
    t.Field("_AdmobBannerSize", &Ads_Manager::_AdmobBannerSize);
    t.Field("ADMOB_ID", &Ads_Manager::ADMOB_ID);
    t.ClassField("isSmallBannerLoaded", &Ads_Manager::isSmallBannerLoaded);

    // Delayed calls by name.
    t.Method("DisanleNoAd", &Ads_Manager::DisanleNoAd);
    t.Method("LoadInterstitial", &Ads_Manager::LoadInterstitial);
    t.Method("LoadRewardedVideo", &Ads_Manager::LoadRewardedVideo);
    // What scenes may bind to buttons and events.
    t.Method("InitializeAdmob", &Ads_Manager::InitializeAdmob);
    t.Method("InitializeMaxlovin", &Ads_Manager::InitializeMaxlovin);
    t.Method("ShowSmallBanner", &Ads_Manager::ShowSmallBanner);
    t.Method("HideSmallBanner", &Ads_Manager::HideSmallBanner);
    t.Method("ResetBannerPos", &Ads_Manager::ResetBannerPos);
    t.Method("ShowSmallBanner2", &Ads_Manager::ShowSmallBanner2);
    t.Method("HideSmallBanner2", &Ads_Manager::HideSmallBanner2);
    t.Method("ResetBanner2Pos", &Ads_Manager::ResetBanner2Pos);
    t.Method("SetBannerPos", &Ads_Manager::SetBannerPos);
    t.Method("LoadAdmobSmallBanner", &Ads_Manager::LoadAdmobSmallBanner);
    // ShowAdmobSmallBanner has two overloads, one taking a BannerPos. The cast picks the one
    // without arguments; the bare name would be ambiguous here.
    t.Method("ShowAdmobSmallBanner", static_cast<void (Ads_Manager::*)()>(&Ads_Manager::ShowAdmobSmallBanner));
    t.Method("HideAdmobSmallBanner", &Ads_Manager::HideAdmobSmallBanner);
    t.Method("DestroyBannerAd", &Ads_Manager::DestroyBannerAd);
    t.Method("ShowInterstitial", &Ads_Manager::ShowInterstitial);
    t.Method("LoadAdmobInterstitial", &Ads_Manager::LoadAdmobInterstitial);
    t.Method("ShowAdmobInterstitial", &Ads_Manager::ShowAdmobInterstitial);
    t.Method("DestroyInterstitialAd", &Ads_Manager::DestroyInterstitialAd);
    t.Method("ShowAppOpen", &Ads_Manager::ShowAppOpen);
    t.Method("ShowAdmobAppOpenAd", &Ads_Manager::ShowAdmobAppOpenAd);
    t.Method("ShowAdmobAppOpenAd2", &Ads_Manager::ShowAdmobAppOpenAd2);
    t.Method("ShowAdmobAppOpenAd3", &Ads_Manager::ShowAdmobAppOpenAd3);
    t.Method("ShowAppOpenAd2", &Ads_Manager::ShowAppOpenAd2);
    t.Method("ShowAppOpenAdBeforeInter", &Ads_Manager::ShowAppOpenAdBeforeInter);
    t.Method("ShowMediumBanner", &Ads_Manager::ShowMediumBanner);
    t.Method("HideMediumBanner", &Ads_Manager::HideMediumBanner);
    t.Method("ResetMediumBannerPos", &Ads_Manager::ResetMediumBannerPos);
}

// There is no early return for a duplicate, so it sets the sleep timeout, the ads status and its
// banner settings too. The status is static, but a duplicate on the same device works out the same
// value.
void Ads_Manager::Awake() {
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    if (instance) {
        // A copy a later scene brought along; the rest of its creation still runs.
        Engine::Current().Destroy(gameObject());
    } else {
        instance = Ref<Ads_Manager>(this);
        // Without this the object would go with its scene, and the ad state it holds would be lost
        // at the next scene change.
        Engine::Current().DontDestroyOnLoad(gameObject());
    }
    // The limit itself counts as too little: 1024 gives NoAds, 1025 gives Ads. Both log texts
    // spell out 1024, so they need changing along with kAdsMemoryMb.
    if (SystemInfo::systemMemorySize() > kAdsMemoryMb) {
        Log::Info("QZ >> System Memory is greater than 1024, Showing Ads");
        adsStatus = AdType::Ads;
    } else {
        Log::Info("QZ >> System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NoAds;
    }
    ApplyAdmobBannerSettings();
}

// The flag is static, so its initialiser runs once per process; clearing it here drops a value set
// before this manager started.
void Ads_Manager::Start() { OppenApp_Not_Shown = false; }

// Only the second network's banner is let go here; the first network's banners are not touched.
void Ads_Manager::OnDisable() { ReleaseAdmobBanner(); }

// Shows the notice and books its hiding one second later. Called at 0 s and again at 0.6 s, it
// cancels the hide due at 1.0 s and books one for 1.6 s, so the second notice gets its full time.
void Ads_Manager::EnableNoAdLoaded() {
    // A notice already up starts its second afresh.
    if (NoAdLoaded->activeInHierarchy()) {
        // Must come before the new Invoke below, or it would cancel that one as well.
        CancelInvoke("DisanleNoAd");
        NoAdLoaded->SetActive(false);
    }
    NoAdLoaded->SetActive(true);
    // The string has to match the registered name letter for letter, odd spelling included, or the
    // notice would stay up.
    Invoke("DisanleNoAd", 1.0f);
}

// Also drops any hide still waiting, so that a leftover call can't cut the next notice short.
void Ads_Manager::DisanleNoAd() {
    NoAdLoaded->SetActive(false);
    CancelInvoke("DisanleNoAd");
}
