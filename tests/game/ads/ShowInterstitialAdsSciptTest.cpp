/*
 * Enables ad placement panels and checks which of two networks, if either, the ad manager is asked
 * for an interstitial. The log is the evidence: the manager writes a different first line for each
 * network, and the tests count those lines. PlacementWorld puts a manager and a remote component
 * into their static instances, RemoteOn sets the remote switches, Panel makes a hidden panel, and
 * Show activates it and counts. The switches have to be set before Show, because the choice is
 * made while the panel is being enabled.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Ads_Scripts/Ads_Manager.h"
#include "Ads_Scripts/RemoteConfigurationSetting.h"
#include "Ads_Scripts/ShowInterstitialAdsScipt.h"
#include "game/ads/AdsWorld.h"
#include "platform/core/Log.h"

using namespace engine;
using testing_support::AdsWorld;
using Access = Ads_ManagerTestAccess;
using Placement = bool ShowInterstitialAdsScipt::*;
using Remote = bool RemoteConfigurationSetting::*;
using S = ShowInterstitialAdsScipt;
using R = RemoteConfigurationSetting;

namespace {

// What reaches the ad manager: its two interstitial operations, by their first log line.
constexpr const char* kFirstNetworkRequest = "Inters AppLovin Show Call";
constexpr const char* kSecondNetworkRequest = "QZ >> Admob:iad:ShowCall";
// Expected once when the second network is asked without a connection; the offline test pairs it
// with a check that neither network recorded a call.
constexpr const char* kSecondNetworkOffline = "QZ >> Admob:iad:ShowCall:Offline";

// Comparing both counts together makes a request to the wrong network fail as surely as a missing
// or repeated one.
struct Requests {
    int first = 0;
    int second = 0;
    bool operator==(const Requests&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Requests; a failed comparison then prints both counts in words.
void PrintTo(const Requests& r, std::ostream* os) { *os << "first " << r.first << ", second " << r.second; }

// The ad manager as every placement finds it, the remote component as the one that started
// last, and panels made on demand.
class PlacementWorld {
public:
    // The world w is a member, so it is already built when this body runs, although it is declared
    // further down.
    PlacementWorld() {
        AdsWorld::Online(true);
        Ads_Manager::instance = Ref<Ads_Manager>(w.manager);
        RemoteConfigurationSettingTestAccess::SetInstance(w.remote);
        // Both networks take the request as far as their first log line.
        Ads_Manager::adsStatus = AdType::Ads;
        // The access helper returns a reference, so this assignment changes the manager's own
        // flag.
        Access::isAdmobInitialized(*w.manager) = true;
    }

    // Every remote switch off but the interstitials' own, then `on`.
    void RemoteOn(std::initializer_list<Remote> on) {
        // Clearing first makes each call independent of the one before, which matters because one
        // world serves many rows in a loop.
        for (const auto& s : kRemoteSwitches) w.remote->*s.field = false;
        // Set after the loop, so that the clearing cannot leave it off.
        w.remote->AdInter = true;
        for (Remote r : on) w.remote->*r = true;
    }

    // A panel with the placement and the switches `on`, still hidden.
    ShowInterstitialAdsScipt* Panel(std::initializer_list<Placement> on) {
        // The object is made inactive so that the placement switches are in place before the first
        // enabling. The counter is raised before use, so the names run Panel1, Panel2 and so on.
        GameObject* panel = w.Make("Panel" + std::to_string(++panels), nullptr, false);
        auto* placement = w.Add<ShowInterstitialAdsScipt>(panel);
        for (Placement p : on) placement->*p = true;
        return placement;
    }

    // Enables the panel and counts what each network was asked.
    static Requests Show(ShowInterstitialAdsScipt* placement) {
        // Lines left by earlier panels would otherwise be added to this panel's count.
        Log::Clear();
        // No frame is run between this call and the counting, so the request has to be made during
        // the activation itself. A panel that is already active must be hidden before it is shown
        // again.
        placement->gameObject()->SetActive(true);
        return {Log::Count(LogLevel::Info, kFirstNetworkRequest), Log::Count(LogLevel::Info, kSecondNetworkRequest)};
    }

    AdsWorld w;
    int panels = 0;
};

class ShowInterstitialAdsSciptTest : public ::testing::Test, protected PlacementWorld {};

// Pointers to members let one loop set a different switch for each row on the same two components.
struct Row {
    const char* name;
    Placement placement;
    Remote remoteSwitch;
    Remote secondNetwork;  // none for the rows that always ask the first network
};

// In the order they are tested.
const Row kRows[] = {
    {"MainMenuOne", &S::IsMainMenuOneAds, &R::FirstMenuAd, &R::FirstMenuAdAdmob},
    {"MainMenuTwo", &S::IsMainMenuTwoAds, &R::SecondMenuAd, &R::SecondMenuAdAdmob},
    {"MainMenuThree", &S::IsMainMenuThreeAds, &R::thirdMenuAd, &R::thirdMenuAdAdmob},
    {"MainMenuFourth", &S::IsMainMenuFourthAds, &R::FourthMenuAd, &R::FourthMenuAdAdmob},
    {"MainMenuFive", &S::IsMainMenuFiveAds, &R::FiveMenuAd, &R::FiveMenuAdAdmob},
    {"MainMenuSix", &S::IsMainMenuSixAds, &R::SixMenuAd, &R::SixMenuAdAdmob},
    {"FirstGameIntro", &S::IsFirstGameIntroAd, &R::FirstGameIntroAd, &R::FirstGameIntroAdAdmob},
    {"SecondGameIntro", &S::IsSecondGameIntroAd, &R::SecondGameIntroAd, &R::SecondGameIntroAdAdmob},
    {"Exit", &S::IsExitAds, &R::IsExitAds, nullptr},
    {"Pause", &S::IsPauesAds, &R::IsPauesAds, nullptr},
    {"LevelFail", &S::IsLevelFailAds, &R::IsFailAds, nullptr},
    {"LevelComplete", &S::IsLevelCompleteAds, &R::IsCompleteAds, nullptr},
    {"GameOther", &S::IsGameOtherAds, &R::IsOtherAds, nullptr},
};

// Each check makes a fresh panel, because the earlier ones stay active and could not be enabled
// again.
TEST_F(ShowInterstitialAdsSciptTest, EachPlacementAsksItsNetworkOnlyWithItsRemoteSwitchOn) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        RemoteOn({row.remoteSwitch});
        EXPECT_EQ(Show(Panel({row.placement})), (Requests{1, 0}));

        RemoteOn({});
        EXPECT_EQ(Show(Panel({row.placement})), (Requests{0, 0})) << "its remote switch off";
        // Every other placement's remote switch on does not stand in for its own.
        for (const Row& other : kRows)
            if (other.remoteSwitch != row.remoteSwitch) w.remote->*other.remoteSwitch = true;
        EXPECT_EQ(Show(Panel({row.placement})), (Requests{0, 0})) << "only the others' remote switches on";

        // The second-network switch picks who is asked, while the row's own remote switch still
        // decides whether anyone is. Both on gives {0, 1}, and the second-network switch alone
        // gives {0, 0}.
        if (row.secondNetwork) {
            RemoteOn({row.remoteSwitch, row.secondNetwork});
            EXPECT_EQ(Show(Panel({row.placement})), (Requests{0, 1})) << "served by the second network";
            RemoteOn({row.secondNetwork});
            EXPECT_EQ(Show(Panel({row.placement})), (Requests{0, 0})) << "the second network's switch alone";
        } else {
            // The eight second-network switches of the menu and intro rows are turned on together,
            // and this placement must still go to the first network.
            RemoteOn({row.remoteSwitch});
            for (const Row& menu : kRows)
                if (menu.secondNetwork) w.remote->*menu.secondNetwork = true;
            EXPECT_EQ(Show(Panel({row.placement})), (Requests{1, 0})) << "no second-network switch of its own";
        }
    }
}

// A panel may carry several placements. One whose own remote switch is off is passed over: with
// the first menu and exit both set but just the exit switch on remotely, exit asks and the result
// is {1, 0}. Once one matches, the later ones have no say in the network or the number of
// requests.
TEST_F(ShowInterstitialAdsSciptTest, TheFirstMatchingPlacementInTestingOrderDecidesAlone) {
    struct Case {
        const char* name;
        std::vector<Placement> placements;
        std::vector<Remote> remote;
        Requests expected;
    };
    const Case cases[] = {
        {"a menu placement off remotely lets the exit placement ask",
         {&S::IsMainMenuOneAds, &S::IsExitAds}, {&R::IsExitAds}, {1, 0}},
        {"a menu placement from the second network asks nothing of the first",
         {&S::IsMainMenuTwoAds}, {&R::SecondMenuAd, &R::SecondMenuAdAdmob}, {0, 1}},
        {"level complete off remotely does not fall to the other-ads switch",
         {&S::IsLevelCompleteAds}, {&R::IsOtherAds}, {0, 0}},
        {"an intro placement, declared after exit, is tested before it",
         {&S::IsExitAds, &S::IsSecondGameIntroAd}, {&R::IsExitAds, &R::SecondGameIntroAd, &R::SecondGameIntroAdAdmob}, {0, 1}},
        {"the earlier menu decides the network, not the later one",
         {&S::IsMainMenuThreeAds, &S::IsMainMenuSixAds}, {&R::thirdMenuAd, &R::SixMenuAd, &R::SixMenuAdAdmob}, {1, 0}},
        {"two matching placements ask once", {&S::IsPauesAds, &S::IsGameOtherAds}, {&R::IsPauesAds, &R::IsOtherAds}, {1, 0}},
        {"no placement switched on", {}, {&R::FirstMenuAd, &R::IsExitAds, &R::IsCompleteAds, &R::IsOtherAds}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These steps repeat RemoteOn, which takes an initializer_list and so cannot be given the
        // vector held in a case.
        for (const auto& s : kRemoteSwitches) w.remote->*s.field = false;
        w.remote->AdInter = true;
        for (Remote r : c.remote) w.remote->*r = true;
        // The panel starts with no placement for the same reason; the switches are added while it
        // is still hidden.
        ShowInterstitialAdsScipt* placement = Panel({});
        for (Placement p : c.placements) placement->*p = true;
        EXPECT_EQ(Show(placement), c.expected);
    }
}

// The log is not cleared between Show and the count after hiding, so a count that is still 1
// proves that hiding added no request.
TEST_F(ShowInterstitialAdsSciptTest, EachEnablingAsksAgainAndDisablingAsksNothing) {
    RemoteOn({&R::IsPauesAds});
    ShowInterstitialAdsScipt* pause = Panel({&S::IsPauesAds});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Show(pause), (Requests{1, 0}));
        pause->gameObject()->SetActive(false);
        EXPECT_EQ(Log::Count(LogLevel::Info, kFirstNetworkRequest), 1);
    }
}

// Each case builds its own PlacementWorld, since the situations change the static instances or
// destroy the remote component and would spoil the next case.
TEST(ShowInterstitialAdsSciptAloneTest, WithoutTheAdManagerOrALiveRemoteComponentNothingIsAsked) {
    struct Case {
        const char* name;
        void (*situation)(AdsWorld&);
    };
    const Case cases[] = {
        {"no ad manager instance", [](AdsWorld&) { Ads_Manager::instance.reset(); }},
        {"no remote component ever started", [](AdsWorld&) { RemoteConfigurationSettingTestAccess::SetInstance(nullptr); }},
        {"the remote component's scene has ended",
         [](AdsWorld& w) {
             // A frame follows the destroy call so that the component is gone before a panel is
             // enabled.
             w.engine.Destroy(w.remote->gameObject());
             w.Step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementWorld world;
        // This comes before the situation because it writes through w.remote, which one of the
        // situations destroys. With these switches a working world would ask the first network for
        // exit and the second for the menu, so both routes are covered by the two zero results.
        world.RemoteOn({&R::IsExitAds, &R::FirstMenuAd, &R::FirstMenuAdAdmob});
        c.situation(world.w);
        EXPECT_EQ(PlacementWorld::Show(world.Panel({&S::IsExitAds})), (Requests{0, 0}));
        EXPECT_EQ(PlacementWorld::Show(world.Panel({&S::IsMainMenuOneAds})), (Requests{0, 0}));
    }
}

// The constructor goes online, so the connection is cut afterwards. The counts from Show are not
// used: the point is that the placement itself does not look at the connection and leaves the
// refusal to the manager.
TEST_F(ShowInterstitialAdsSciptTest, OfflineItStillAsksAndTheAdManagerRefuses) {
    AdsWorld::Online(false);
    RemoteOn({&R::FirstMenuAd, &R::FirstMenuAdAdmob});
    Show(Panel({&S::IsMainMenuOneAds}));
    EXPECT_EQ(Log::Count(LogLevel::Info, kSecondNetworkOffline), 1);
    EXPECT_TRUE(w.second().calls().empty());
    EXPECT_TRUE(w.first().calls().empty());
}

}  // namespace
