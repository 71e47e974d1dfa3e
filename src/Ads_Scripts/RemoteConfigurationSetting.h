#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Ads_Manager;

// The remote switches of the whole game. Each switch's remote key is its field name; until a
// fetch completes every switch holds its scene value.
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
    bool AdBannerAdaptive = false;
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
    bool AdmobRevenueEvent = false;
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

private:
    friend struct RemoteConfigurationSettingTestAccess;
    static engine::Ref<RemoteConfigurationSetting> instance_;
};
