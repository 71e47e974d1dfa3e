#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/services/RemoteConfigClient.h"

class Ads_Manager;

// The remote switches of the whole game. Each switch's remote key is its field name; until a
// fetch completes every switch holds its scene value. Which ones a fetch reads stands in the
// table below the class.
//
// When it first runs it becomes the instance, starts the remote configuration service and asks
// for one fetch; each completed fetch, whatever the origin of its values, stores the switches,
// hands three of them to the ad manager and starts both ad networks.
class RemoteConfigurationSetting : public engine::Behaviour {
    ENGINE_OBJECT(RemoteConfigurationSetting, engine::Behaviour)
public:
    // The ad manager that a completed fetch configures and starts.
    engine::Ref<Ads_Manager> adsManager;

    // The component that started last; readers test that it still exists.
    static const engine::Ref<RemoteConfigurationSetting>& instance() { return instance_; }

    bool FirstAppOpen = false;
    bool FirstAppOpen2 = false;
    bool FirstAppOpen3 = false;
    bool InGameAppOpen = false;
    bool InGameAppOpen2 = false;
    bool InGameAppOpen3 = false;
    bool AdAppopen = false;
    bool AppOpenAd2 = false;
    bool AppOpenAd3 = false;
    bool AdmobAppOpen = false;
    bool OpenAdBeforeInter = false;
    bool OpenAdBeforeInter2 = false;
    bool AdmobIntertital = false;
    bool AdmobBanner = false;
    bool AdBanner = false;
    bool AdBannerAdaptive = false;  // never fetched: it keeps its scene value
    bool AdBanner2 = false;
    bool AdMrec = false;
    bool AdInter = false;
    bool FirstMenuAd = false;
    bool SecondMenuAd = false;
    bool thirdMenuAd = false;
    bool FourthMenuAd = false;
    bool FiveMenuAd = false;
    bool SixMenuAd = false;
    bool FirstMenuAdAdmob = false;
    bool SecondMenuAdAdmob = false;
    bool thirdMenuAdAdmob = false;
    bool FourthMenuAdAdmob = false;
    bool FiveMenuAdAdmob = false;
    bool SixMenuAdAdmob = false;
    bool AdmobRevenueEvent = false;  // never fetched: it keeps its scene value
    bool IsOtherAds = false;
    bool IsExitAds = false;
    bool IsPauesAds = false;
    bool IsFailAds = false;
    bool IsShowAdtext = false;
    bool IsCompleteAds = false;
    bool AppOpenInterClose = false;
    bool GameIntroScene = false;
    bool FirstGameIntroAd = false;
    bool SecondGameIntroAd = false;
    bool FirstGameIntroAdAdmob = false;
    bool SecondGameIntroAdAdmob = false;
    bool FirstPanal = false;
    bool SecondPanal = false;
    bool IsSkipButtonAd = false;
    bool ConvterMaxAdToAdmobAd = false;
    bool IsMainMenuAppOpen = false;
    bool IsGamePlayAppOpen = false;
    bool AdmobAdInterClose = false;
    float GamePlayAdTime = 0.0f;  // seconds

    void Start() override;

private:
    // What the fetch is handed as the user's and the app's attributes: nothing.
    struct UserAttributes {};
    struct AppAttributes {};

    engine::Routine StartUp();
    // Starts the service layer; completes, on the main thread, once its outcome is logged. A
    // failure is only logged: the start-up goes on.
    std::shared_ptr<engine::RemoteConfigClient::Initialization> InitializeServices();
    // Every completed fetch, for as long as the run lasts.
    void OnRemoteConfigFetched(const engine::ConfigResponse& response);

    friend struct RemoteConfigurationSettingTestAccess;
    static engine::Ref<RemoteConfigurationSetting> instance_;
};

// Every switch above, in its order, with its remote key (the field's name) and whether a fetch
// reads it. A fetched switch takes the fetched value, false or 0 when the configuration lacks
// the key; the two that are never fetched keep their scene values across every fetch.
template <class V>
struct RemoteSwitch {
    const char* key;
    V RemoteConfigurationSetting::*field;
    bool fetched;
};

inline constexpr RemoteSwitch<bool> kRemoteSwitches[] = {
    {"FirstAppOpen", &RemoteConfigurationSetting::FirstAppOpen, true},
    {"FirstAppOpen2", &RemoteConfigurationSetting::FirstAppOpen2, true},
    {"FirstAppOpen3", &RemoteConfigurationSetting::FirstAppOpen3, true},
    {"InGameAppOpen", &RemoteConfigurationSetting::InGameAppOpen, true},
    {"InGameAppOpen2", &RemoteConfigurationSetting::InGameAppOpen2, true},
    {"InGameAppOpen3", &RemoteConfigurationSetting::InGameAppOpen3, true},
    {"AdAppopen", &RemoteConfigurationSetting::AdAppopen, true},
    {"AppOpenAd2", &RemoteConfigurationSetting::AppOpenAd2, true},
    {"AppOpenAd3", &RemoteConfigurationSetting::AppOpenAd3, true},
    {"AdmobAppOpen", &RemoteConfigurationSetting::AdmobAppOpen, true},
    {"OpenAdBeforeInter", &RemoteConfigurationSetting::OpenAdBeforeInter, true},
    {"OpenAdBeforeInter2", &RemoteConfigurationSetting::OpenAdBeforeInter2, true},
    {"AdmobIntertital", &RemoteConfigurationSetting::AdmobIntertital, true},
    {"AdmobBanner", &RemoteConfigurationSetting::AdmobBanner, true},
    {"AdBanner", &RemoteConfigurationSetting::AdBanner, true},
    {"AdBannerAdaptive", &RemoteConfigurationSetting::AdBannerAdaptive, false},
    {"AdBanner2", &RemoteConfigurationSetting::AdBanner2, true},
    {"AdMrec", &RemoteConfigurationSetting::AdMrec, true},
    {"AdInter", &RemoteConfigurationSetting::AdInter, true},
    {"FirstMenuAd", &RemoteConfigurationSetting::FirstMenuAd, true},
    {"SecondMenuAd", &RemoteConfigurationSetting::SecondMenuAd, true},
    {"thirdMenuAd", &RemoteConfigurationSetting::thirdMenuAd, true},
    {"FourthMenuAd", &RemoteConfigurationSetting::FourthMenuAd, true},
    {"FiveMenuAd", &RemoteConfigurationSetting::FiveMenuAd, true},
    {"SixMenuAd", &RemoteConfigurationSetting::SixMenuAd, true},
    {"FirstMenuAdAdmob", &RemoteConfigurationSetting::FirstMenuAdAdmob, true},
    {"SecondMenuAdAdmob", &RemoteConfigurationSetting::SecondMenuAdAdmob, true},
    {"thirdMenuAdAdmob", &RemoteConfigurationSetting::thirdMenuAdAdmob, true},
    {"FourthMenuAdAdmob", &RemoteConfigurationSetting::FourthMenuAdAdmob, true},
    {"FiveMenuAdAdmob", &RemoteConfigurationSetting::FiveMenuAdAdmob, true},
    {"SixMenuAdAdmob", &RemoteConfigurationSetting::SixMenuAdAdmob, true},
    {"AdmobRevenueEvent", &RemoteConfigurationSetting::AdmobRevenueEvent, false},
    {"IsOtherAds", &RemoteConfigurationSetting::IsOtherAds, true},
    {"IsExitAds", &RemoteConfigurationSetting::IsExitAds, true},
    {"IsPauesAds", &RemoteConfigurationSetting::IsPauesAds, true},
    {"IsFailAds", &RemoteConfigurationSetting::IsFailAds, true},
    {"IsShowAdtext", &RemoteConfigurationSetting::IsShowAdtext, true},
    {"IsCompleteAds", &RemoteConfigurationSetting::IsCompleteAds, true},
    {"AppOpenInterClose", &RemoteConfigurationSetting::AppOpenInterClose, true},
    {"GameIntroScene", &RemoteConfigurationSetting::GameIntroScene, true},
    {"FirstGameIntroAd", &RemoteConfigurationSetting::FirstGameIntroAd, true},
    {"SecondGameIntroAd", &RemoteConfigurationSetting::SecondGameIntroAd, true},
    {"FirstGameIntroAdAdmob", &RemoteConfigurationSetting::FirstGameIntroAdAdmob, true},
    {"SecondGameIntroAdAdmob", &RemoteConfigurationSetting::SecondGameIntroAdAdmob, true},
    {"FirstPanal", &RemoteConfigurationSetting::FirstPanal, true},
    {"SecondPanal", &RemoteConfigurationSetting::SecondPanal, true},
    {"IsSkipButtonAd", &RemoteConfigurationSetting::IsSkipButtonAd, true},
    {"ConvterMaxAdToAdmobAd", &RemoteConfigurationSetting::ConvterMaxAdToAdmobAd, true},
    {"IsMainMenuAppOpen", &RemoteConfigurationSetting::IsMainMenuAppOpen, true},
    {"IsGamePlayAppOpen", &RemoteConfigurationSetting::IsGamePlayAppOpen, true},
    {"AdmobAdInterClose", &RemoteConfigurationSetting::AdmobAdInterClose, true},
};

inline constexpr RemoteSwitch<float> kRemoteNumbers[] = {
    {"GamePlayAdTime", &RemoteConfigurationSetting::GamePlayAdTime, true},
};
