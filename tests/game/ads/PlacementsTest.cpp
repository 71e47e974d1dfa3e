/*
 * Switches four ad-holder components on and off and compares, line for line, what the ad manager
 * logs with a table of expected lines. A case builds a fresh world, puts connectivity and the
 * manager into one of four situations, makes the holder, and then runs two enable and disable
 * rounds. The manager's static instance and the log are shared state, so each case sets the
 * instance again and empties the log before it checks anything. A second test reads the simulated
 * screen instead of the log, with two rectangle holders alive at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads_Scripts/Ads_Manager.h"
#include "Ads_Scripts/BannerAdz.h"
#include "Ads_Scripts/ShowBannerAds.h"
#include "Ads_Scripts/ShowMediumRectangle.h"
#include "Ads_Scripts/Show_Admob_InterstitialAd.h"
#include "game/ads/AdsWorld.h"
#include "game/ads/RequestLog.h"
#include "platform/core/Log.h"
#include "platform/services/sim/AdScreen.h"

using namespace engine;
using testing_support::AdsWorld;
using testing_support::kInterstitialRequestLog;
using Access = Ads_ManagerTestAccess;
using Lines = std::vector<std::string>;

namespace {

// What the ad manager logs when each of its operations goes through.
const Lines kBanners{"Show Banner", "Show Banner2"};
// Compared as whole vectors, so an extra line, a lost line or the two in another order all fail
// the case.
const Lines kRectangleShown{"Show MRec AppLovin", "Show MRec on New Position"};
const Lines kRectangleHidden{"Hide MRec AppLovin"};

// Where the holder is made.
enum class Situation {
    Online,
    Offline,
    // The manager is in the scene but is not the manager's static instance.
    NoStaticInstance,
    // No active manager when the holder was made; it is back by the time the holder is enabled.
    NoneFoundAtCreation,
};

const char* Name(Situation s) {
    switch (s) {
        case Situation::Online: return "online";
        case Situation::Offline: return "offline";
        case Situation::NoStaticInstance: return "no static instance";
        case Situation::NoneFoundAtCreation: return "none found at creation";
    }
    // Reached only by a value outside the enumerators, since every named case returns above.
    return "";
}

// The manager with everything its operations need to go through; the rectangle and both banners
// loaded.
void Ready(AdsWorld& w) {
    // The instance is static and the no-static-instance case clears it, so it has to be set again
    // for each world or the next case would start without it.
    Ads_Manager::instance = Ref<Ads_Manager>(w.manager);
    w.remote->AdBanner = w.remote->AdBanner2 = w.remote->AdMrec = w.remote->AdInter = true;
    // The flags are set by hand through the test access, so a holder can be tested without running
    // the manager's set-up or waiting for a load.
    Access::isBannerShowing(*w.manager) = Access::isBanner2Showing(*w.manager) = true;
    Access::isMRecShowing(*w.manager) = true;
}

TEST(PlacementsTest, EachHolderAsksItsManagerAtEnablingAndTheRectangleHolderAtDisablingToo) {
    struct Case {
        const char* component;
        // Held as a function so that one loop can add any of the four component types by its type
        // information.
        const TypeInfo& (*type)();
        Situation situation;
        Lines enabled, disabled;
    };
    // The rows tell apart how a holder finds its manager. ShowBannerAds asks when the manager was
    // absent at creation but not when the static instance is empty, so it reads the instance at
    // enabling. BannerAdz does the reverse: it keeps what it found at creation. The rectangle
    // holder asks to hide even offline, where its enabling asks for nothing.
    const Case cases[] = {
        {"ShowBannerAds", &ShowBannerAds::StaticType, Situation::Online, kBanners, {}},
        {"ShowBannerAds", &ShowBannerAds::StaticType, Situation::Offline, {}, {}},
        {"ShowBannerAds", &ShowBannerAds::StaticType, Situation::NoStaticInstance, {}, {}},
        {"ShowBannerAds", &ShowBannerAds::StaticType, Situation::NoneFoundAtCreation, kBanners, {}},
        {"BannerAdz", &BannerAdz::StaticType, Situation::Online, kBanners, {}},
        {"BannerAdz", &BannerAdz::StaticType, Situation::Offline, {}, {}},
        {"BannerAdz", &BannerAdz::StaticType, Situation::NoStaticInstance, kBanners, {}},
        {"BannerAdz", &BannerAdz::StaticType, Situation::NoneFoundAtCreation, {}, {}},
        {"ShowMediumRectangle", &ShowMediumRectangle::StaticType, Situation::Online, kRectangleShown, kRectangleHidden},
        {"ShowMediumRectangle", &ShowMediumRectangle::StaticType, Situation::Offline, {}, kRectangleHidden},
        {"ShowMediumRectangle", &ShowMediumRectangle::StaticType, Situation::NoStaticInstance, kRectangleShown, kRectangleHidden},
        {"ShowMediumRectangle", &ShowMediumRectangle::StaticType, Situation::NoneFoundAtCreation, {}, {}},
        {"Show_Admob_InterstitialAd", &Show_Admob_InterstitialAd::StaticType, Situation::Online, kInterstitialRequestLog, {}},
        {"Show_Admob_InterstitialAd", &Show_Admob_InterstitialAd::StaticType, Situation::Offline, {}, {}},
        {"Show_Admob_InterstitialAd", &Show_Admob_InterstitialAd::StaticType, Situation::NoStaticInstance, kInterstitialRequestLog, {}},
        {"Show_Admob_InterstitialAd", &Show_Admob_InterstitialAd::StaticType, Situation::NoneFoundAtCreation, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + ", " + Name(c.situation));
        AdsWorld w;
        Ready(w);
        // Only one situation is offline, so an empty expectation in the other three comes from how
        // the manager is looked up and not from the network.
        AdsWorld::Online(c.situation != Situation::Offline);
        // Has to follow Ready, which sets the instance.
        if (c.situation == Situation::NoStaticInstance) Ads_Manager::instance.reset();
        if (c.situation == Situation::NoneFoundAtCreation) w.root->SetActive(false);
        GameObject* holder = w.Make("Holder");
        holder->AddComponent(c.type());
        // The manager is back before the first checked enabling, so a holder that still asks for
        // nothing is one that looked only at creation.
        if (c.situation == Situation::NoneFoundAtCreation) w.root->SetActive(true);
        // The holder was active while its component was added. Switching it off and then emptying
        // the log gives the loop a disabled holder and no lines left from the set-up.
        holder->SetActive(false);
        AdsWorld::TakeLog();

        // Every enabling asks again.
        for (int i = 0; i < 2; ++i) {
            holder->SetActive(true);
            EXPECT_EQ(AdsWorld::TakeLog(), c.enabled);
            holder->SetActive(false);
            EXPECT_EQ(AdsWorld::TakeLog(), c.disabled);
        }
        EXPECT_EQ(w.second().calls(), Lines{}) << "the second network is never asked";
    }
}

TEST(PlacementsTest, DisablingEitherRectangleHolderTakesTheRectangleOffTheScreen) {
    AdsWorld w;
    Ready(w);
    AdsWorld::Online(true);
    // The flags from Ready are not enough here, because the screen is read: the rectangle is
    // really set up, and a step passes before any holder asks for it.
    w.manager->InitializeMediumBanner();
    w.Step();
    GameObject* settings = w.Make("SettingsPanel");
    settings->AddComponent<ShowMediumRectangle>();
    GameObject* shop = w.Make("ShopPanel");
    shop->AddComponent<ShowMediumRectangle>();
    // Two enabled holders still give one rectangle. Nothing counts the holders, so the first one
    // to be disabled takes it away for both.
    ASSERT_EQ(AdScreen::Current().Describe(), Lines{"first network medium rectangle at bottom left"});

    shop->SetActive(false);
    EXPECT_EQ(AdScreen::Current().Describe(), Lines{}) << "the settings panel still holds it";
    shop->SetActive(true);
    EXPECT_EQ(AdScreen::Current().Describe(), Lines{"first network medium rectangle at bottom left"});

    // A holder that goes with its scene disables on the way.
    w.engine.Destroy(settings);
    // The shop panel is still enabled at this point, so the empty screen comes from the destroyed
    // settings holder alone.
    w.Step();
    EXPECT_EQ(AdScreen::Current().Describe(), Lines{});
}

}  // namespace
