/*
 * Chooses at most one interstitial request each time a panel is enabled. A constant table of
 * member pointers ties each panel switch to its remote switch and, for some rows, to a network
 * choice; OnEnable walks it from the top and stops at the first match. Adding a placement takes a
 * field, its registration and a row whose position sets its priority.
 */
#include "Ads_Scripts/ShowInterstitialAdsScipt.h"

#include "Ads_Scripts/Ads_Manager.h"
#include "Ads_Scripts/RemoteConfigurationSetting.h"

using namespace engine;

namespace {

using S = ShowInterstitialAdsScipt;
using R = RemoteConfigurationSetting;

// One row of the table. It holds member pointers rather than values, so the switches are read
// afresh from the live components at each enabling.
struct Placement {
    bool ShowInterstitialAdsScipt::*placement;
    // The partner's name may differ from the panel's: IsLevelFailAds goes with IsFailAds, and
    // IsGameOtherAds with IsOtherAds.
    bool RemoteConfigurationSetting::*remoteSwitch;
    // Serve it from the second network; none: always the first network's, with its fallback.
    bool RemoteConfigurationSetting::*secondNetwork;
};

// In the order they are tested, which is not the order of the switches: the menus and the
// intros come first.
constexpr Placement kPlacements[] = {
    {&S::IsMainMenuOneAds, &R::FirstMenuAd, &R::FirstMenuAdAdmob},
    {&S::IsMainMenuTwoAds, &R::SecondMenuAd, &R::SecondMenuAdAdmob},
    {&S::IsMainMenuThreeAds, &R::thirdMenuAd, &R::thirdMenuAdAdmob},
    {&S::IsMainMenuFourthAds, &R::FourthMenuAd, &R::FourthMenuAdAdmob},
    {&S::IsMainMenuFiveAds, &R::FiveMenuAd, &R::FiveMenuAdAdmob},
    {&S::IsMainMenuSixAds, &R::SixMenuAd, &R::SixMenuAdAdmob},
    {&S::IsFirstGameIntroAd, &R::FirstGameIntroAd, &R::FirstGameIntroAdAdmob},
    {&S::IsSecondGameIntroAd, &R::SecondGameIntroAd, &R::SecondGameIntroAdAdmob},
    {&S::IsExitAds, &R::IsExitAds, nullptr},
    {&S::IsPauesAds, &R::IsPauesAds, nullptr},
    {&S::IsLevelFailAds, &R::IsFailAds, nullptr},
    {&S::IsLevelCompleteAds, &R::IsCompleteAds, nullptr},
    {&S::IsGameOtherAds, &R::IsOtherAds, nullptr},
};

}  // namespace

// The order here has no bearing on which placement wins; kPlacements decides that.
ENGINE_REGISTER(ShowInterstitialAdsScipt) {
    t.Field("IsMainMenuOneAds", &ShowInterstitialAdsScipt::IsMainMenuOneAds);
    t.Field("IsMainMenuTwoAds", &ShowInterstitialAdsScipt::IsMainMenuTwoAds);
    t.Field("IsMainMenuThreeAds", &ShowInterstitialAdsScipt::IsMainMenuThreeAds);
    t.Field("IsMainMenuFourthAds", &ShowInterstitialAdsScipt::IsMainMenuFourthAds);
    t.Field("IsMainMenuFiveAds", &ShowInterstitialAdsScipt::IsMainMenuFiveAds);
    t.Field("IsMainMenuSixAds", &ShowInterstitialAdsScipt::IsMainMenuSixAds);
    t.Field("IsExitAds", &ShowInterstitialAdsScipt::IsExitAds);
    t.Field("IsPauesAds", &ShowInterstitialAdsScipt::IsPauesAds);
    t.Field("IsLevelFailAds", &ShowInterstitialAdsScipt::IsLevelFailAds);
    t.Field("IsLevelCompleteAds", &ShowInterstitialAdsScipt::IsLevelCompleteAds);
    t.Field("IsGameOtherAds", &ShowInterstitialAdsScipt::IsGameOtherAds);
    t.Field("IsFirstGameIntroAd", &ShowInterstitialAdsScipt::IsFirstGameIntroAd);
    t.Field("IsSecondGameIntroAd", &ShowInterstitialAdsScipt::IsSecondGameIntroAd);
}

// The remote component counts only while its scene is loaded; the ad manager makes its own
// network test.
void ShowInterstitialAdsScipt::OnEnable() {
    const Ref<Ads_Manager>& manager = Ads_Manager::instance;
    const Ref<RemoteConfigurationSetting>& remote = RemoteConfigurationSetting::instance();
    if (!manager || !remote) return;
    for (const Placement& p : kPlacements) {
        // A row needs both switches. With IsMainMenuOneAds and IsExitAds set on the panel but
        // FirstMenuAd off remotely, the first row is passed over and the exit row gets its turn.
        if (!(this->*p.placement) || !(remote.get()->*p.remoteSwitch)) continue;
        // The null test must come first, since the exit, pause, fail, complete and other rows have
        // no network switch to read. With SecondMenuAd and SecondMenuAdAdmob both on, the second
        // menu row calls ShowAdmobInterstitial; with only SecondMenuAd on, ShowInterstitial.
        if (p.secondNetwork && remote.get()->*p.secondNetwork) manager->ShowAdmobInterstitial();
        else manager->ShowInterstitial();
        // Ends the walk whatever the manager does with the request, so later rows are no fallback
        // for it.
        return;
    }
}
