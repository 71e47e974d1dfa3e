#include "Ads_Scripts/RemoteConfigurationSetting.h"

#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

Ref<RemoteConfigurationSetting> RemoteConfigurationSetting::instance_;

ENGINE_REGISTER(RemoteConfigurationSetting) {
    t.ClassField("instance", &RemoteConfigurationSetting::instance_);
    t.Field("adsManager", &RemoteConfigurationSetting::adsManager);
    t.Field("FirstAppOpen", &RemoteConfigurationSetting::FirstAppOpen);
    t.Field("FirstAppOpen2", &RemoteConfigurationSetting::FirstAppOpen2);
    t.Field("FirstAppOpen3", &RemoteConfigurationSetting::FirstAppOpen3);
    t.Field("InGameAppOpen", &RemoteConfigurationSetting::InGameAppOpen);
    t.Field("InGameAppOpen2", &RemoteConfigurationSetting::InGameAppOpen2);
    t.Field("InGameAppOpen3", &RemoteConfigurationSetting::InGameAppOpen3);
    t.Field("AdAppopen", &RemoteConfigurationSetting::AdAppopen);
    t.Field("AppOpenAd2", &RemoteConfigurationSetting::AppOpenAd2);
    t.Field("AppOpenAd3", &RemoteConfigurationSetting::AppOpenAd3);
    t.Field("AdmobAppOpen", &RemoteConfigurationSetting::AdmobAppOpen);
    t.Field("OpenAdBeforeInter", &RemoteConfigurationSetting::OpenAdBeforeInter);
    t.Field("OpenAdBeforeInter2", &RemoteConfigurationSetting::OpenAdBeforeInter2);
    t.Field("AdmobIntertital", &RemoteConfigurationSetting::AdmobIntertital);
    t.Field("AdmobBanner", &RemoteConfigurationSetting::AdmobBanner);
    t.Field("AdBanner", &RemoteConfigurationSetting::AdBanner);
    t.Field("AdBannerAdaptive", &RemoteConfigurationSetting::AdBannerAdaptive);
    t.Field("AdBanner2", &RemoteConfigurationSetting::AdBanner2);
    t.Field("AdMrec", &RemoteConfigurationSetting::AdMrec);
    t.Field("AdInter", &RemoteConfigurationSetting::AdInter);
    t.Field("FirstMenuAd", &RemoteConfigurationSetting::FirstMenuAd);
    t.Field("SecondMenuAd", &RemoteConfigurationSetting::SecondMenuAd);
    t.Field("thirdMenuAd", &RemoteConfigurationSetting::thirdMenuAd);
    t.Field("FourthMenuAd", &RemoteConfigurationSetting::FourthMenuAd);
    t.Field("FiveMenuAd", &RemoteConfigurationSetting::FiveMenuAd);
    t.Field("SixMenuAd", &RemoteConfigurationSetting::SixMenuAd);
    t.Field("FirstMenuAdAdmob", &RemoteConfigurationSetting::FirstMenuAdAdmob);
    t.Field("SecondMenuAdAdmob", &RemoteConfigurationSetting::SecondMenuAdAdmob);
    t.Field("thirdMenuAdAdmob", &RemoteConfigurationSetting::thirdMenuAdAdmob);
    t.Field("FourthMenuAdAdmob", &RemoteConfigurationSetting::FourthMenuAdAdmob);
    t.Field("FiveMenuAdAdmob", &RemoteConfigurationSetting::FiveMenuAdAdmob);
    t.Field("SixMenuAdAdmob", &RemoteConfigurationSetting::SixMenuAdAdmob);
    t.Field("AdmobRevenueEvent", &RemoteConfigurationSetting::AdmobRevenueEvent);
    t.Field("IsOtherAds", &RemoteConfigurationSetting::IsOtherAds);
    t.Field("IsExitAds", &RemoteConfigurationSetting::IsExitAds);
    t.Field("IsPauesAds", &RemoteConfigurationSetting::IsPauesAds);
    t.Field("IsFailAds", &RemoteConfigurationSetting::IsFailAds);
    t.Field("IsShowAdtext", &RemoteConfigurationSetting::IsShowAdtext);
    t.Field("IsCompleteAds", &RemoteConfigurationSetting::IsCompleteAds);
    t.Field("AppOpenInterClose", &RemoteConfigurationSetting::AppOpenInterClose);
    t.Field("GameIntroScene", &RemoteConfigurationSetting::GameIntroScene);
    t.Field("FirstGameIntroAd", &RemoteConfigurationSetting::FirstGameIntroAd);
    t.Field("SecondGameIntroAd", &RemoteConfigurationSetting::SecondGameIntroAd);
    t.Field("FirstGameIntroAdAdmob", &RemoteConfigurationSetting::FirstGameIntroAdAdmob);
    t.Field("SecondGameIntroAdAdmob", &RemoteConfigurationSetting::SecondGameIntroAdAdmob);
    t.Field("FirstPanal", &RemoteConfigurationSetting::FirstPanal);
    t.Field("SecondPanal", &RemoteConfigurationSetting::SecondPanal);
    t.Field("IsSkipButtonAd", &RemoteConfigurationSetting::IsSkipButtonAd);
    t.Field("ConvterMaxAdToAdmobAd", &RemoteConfigurationSetting::ConvterMaxAdToAdmobAd);
    t.Field("IsMainMenuAppOpen", &RemoteConfigurationSetting::IsMainMenuAppOpen);
    t.Field("IsGamePlayAppOpen", &RemoteConfigurationSetting::IsGamePlayAppOpen);
    t.Field("AdmobAdInterClose", &RemoteConfigurationSetting::AdmobAdInterClose);
    t.Field("GamePlayAdTime", &RemoteConfigurationSetting::GamePlayAdTime);
}
