// Where the ad formats meet: what each network's start sets up, the app-open ads that take the
// banners off the screen and give them back, and the app-open ads asked for around the
// interstitials and the rewarded video, with the skip flag they leave for the next return.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/AppOpenWorld.h"
#include "platform/core/Trace.h"
#include "platform/services/sim/AdScreen.h"

using namespace engine;
using namespace testing_support;
using Lines = std::vector<std::string>;
using Access = Ads_ManagerTestAccess;

namespace {

// The calls of `calls` that make or load an ad.
Lines Requests(const std::vector<std::string>& calls) {
    Lines requests;
    for (const std::string& call : calls)
        if (call.starts_with("Create") || call.starts_with("Load")) requests.push_back(call);
    return requests;
}

// ---- what the two networks' start sets up and loads ------------------------------------------

struct StartCase {
    const char* name;
    bool isAdmobBanner = false, isDoubleBannerBanner = false, isAdmobAppOpen = false, isAdmobInter = false;
    bool AppOpenAd2 = false, AppOpenAd3 = false, AdMrec = true;
    bool online = true;
    int memoryMb = 4096;
    bool twoCoreAdapters = false;
    Lines first;
    Lines second = {};
};

const std::string kBanner1 = "CreateBanner banner-1 TopCenter";
const std::string kBanner2 = "CreateBanner banner-2 BottomCenter";
const std::string kAppOpen = "LoadAppOpenAd app-open";
const std::string kMRec = "CreateMRec mrec BottomLeft";
const std::string kInterstitial = "LoadInterstitial interstitial";
const std::string kRewarded = "LoadRewardedAd rewarded";
const std::string kSecondBanner = "CreateBannerView second-banner 320x50 Top";
const std::string kSlot1 = "LoadAppOpenAd second-app-open-1";
const std::string kSlot2 = "LoadAppOpenAd second-app-open-2";
const std::string kSlot3 = "LoadAppOpenAd second-app-open-3";
const std::string kSecondInterstitial = "LoadInterstitialAd second-interstitial";

class NetworkStart : public ::testing::TestWithParam<StartCase> {};

// As a completed fetch starts them: the second network first, then the first.
TEST_P(NetworkStart, SetsUpAndLoadsWhatTheSwitchesAndTheDeviceAllow) {
    const StartCase& c = GetParam();
    AdsWorld w(c.memoryMb);
    Ads_Manager& m = *w.manager;
    m.isAdmobBanner = c.isAdmobBanner;
    m.isDoubleBannerBanner = c.isDoubleBannerBanner;
    m.isAdmobAppOpen = c.isAdmobAppOpen;
    m.isAdmobInter = c.isAdmobInter;
    m._BannerPosition2 = BannerPosition::BottomCenter;
    RemoteConfigurationSetting& r = *w.remote;
    r.AdBanner = r.AdBanner2 = r.AdInter = r.AdAppopen = true;
    r.AdMrec = c.AdMrec;
    r.AppOpenAd2 = c.AppOpenAd2;
    r.AppOpenAd3 = c.AppOpenAd3;
    if (c.twoCoreAdapters) ServiceSettings::Current().secondNetwork.adapters = {{w.second().CoreAdapterName() + ".Extension", true, "Ready"}};
    AdsWorld::Online(c.online);

    m.InitializeAdmob();
    m.InitializeMaxlovin();
    w.Step(4);

    EXPECT_EQ(Requests(w.first().calls()), c.first);
    EXPECT_EQ(Requests(w.second().calls()), c.second);
    EXPECT_TRUE(Access::AdmobInitialized(m)) << "the second network is ready whatever it may load";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkStart,
    ::testing::Values(
        StartCase{.name = "EverythingFromTheFirstNetwork", .first = {kBanner1, kAppOpen, kMRec, kInterstitial, kRewarded}},
        StartCase{.name = "ASecondBanner", .isDoubleBannerBanner = true, .first = {kBanner1, kBanner2, kAppOpen, kMRec, kInterstitial, kRewarded}},
        StartCase{.name = "TheBannerFromTheSecondNetworkTheDoubleBannerNotwithstanding",
                  .isAdmobBanner = true,
                  .isDoubleBannerBanner = true,
                  .first = {kAppOpen, kMRec, kInterstitial, kRewarded},
                  .second = {kSecondBanner}},
        StartCase{.name = "NoRectangleWithItsSwitchOff", .AdMrec = false, .first = {kBanner1, kAppOpen, kInterstitial, kRewarded}},
        StartCase{.name = "AppOpenSlotsOneAndThree",
                  .isAdmobAppOpen = true,
                  .AppOpenAd3 = true,
                  .first = {kBanner1, kMRec, kInterstitial, kRewarded},
                  .second = {kSlot1, kSlot3}},
        StartCase{.name = "InterstitialsOfBothNetworks",
                  .isAdmobInter = true,
                  .first = {kBanner1, kAppOpen, kMRec, kInterstitial, kRewarded},
                  .second = {kSecondInterstitial}},
        // The banner and the interstitial refuse a request while theirs loads; a slot has no
        // loading state and is asked again.
        StartCase{.name = "TwoCoreAdaptersAskTwice",
                  .isAdmobBanner = true,
                  .isAdmobAppOpen = true,
                  .isAdmobInter = true,
                  .AppOpenAd2 = true,
                  .twoCoreAdapters = true,
                  .first = {kMRec, kInterstitial, kRewarded},
                  .second = {kSecondBanner, kSlot1, kSlot2, kSecondInterstitial, kSlot1, kSlot2}},
        StartCase{.name = "OfflineNothingLoads",
                  .isAdmobBanner = true,
                  .isAdmobAppOpen = true,
                  .isAdmobInter = true,
                  .online = false,
                  .first = {}},
        StartCase{.name = "AtTheMemoryGateTheSecondNetworkLoadsNothing",
                  .isAdmobBanner = true,
                  .isAdmobAppOpen = true,
                  .isAdmobInter = true,
                  .AppOpenAd2 = true,
                  .memoryMb = 1024,
                  .first = {kMRec, kInterstitial, kRewarded}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- app-open ads and the banners -------------------------------------------------------------

// The first network's banners (banner 1 at the top, banner 2 at the bottom) shown as soon as
// they load, and an app-open ad of `source` ready.
class BannersWorld : public AppOpenWorld {
public:
    explicit BannersWorld(AppOpenSource source) : source(source) {
        manager->isShowBanner = true;
        manager->_BannerPosition2 = BannerPosition::BottomCenter;
        remote->AdBanner = remote->AdBanner2 = true;
        manager->isAdmobAppOpen = source != AppOpenSource::First;
        Request(source);
        Step(3);
    }
    std::string AdName() const { return source == AppOpenSource::First ? "first network app-open ad" : "second network app-open ad"; }

    const AppOpenSource source;
};

const Lines kBothBanners{"first network banner at top centre", "first network banner at bottom centre"};

struct OverBannersCase {
    const char* name;
    AppOpenSource source;
    bool failsToShow;
};

class OverBanners : public ::testing::TestWithParam<OverBannersCase> {};

TEST_P(OverBanners, TakesBothBannersOffTheScreenAndGivesThemBackWhenItGoes) {
    const OverBannersCase& c = GetParam();
    BannersWorld w(c.source);
    w.manager->InitializeSmallBanner();
    w.manager->InitializeSmallBanner2();
    w.Step(2);
    ASSERT_EQ(AdScreen::Current().Describe(), kBothBanners);
    if (c.failsToShow) {
        ServiceSettings::Current().firstNetwork.appOpen.show = {AdShow::fail};
        ServiceSettings::Current().secondNetwork.appOpen.show = {AdShow::fail};
    }
    w.Show(c.source);
    EXPECT_EQ(AdScreen::Current().Describe(), c.failsToShow ? Lines{} : Lines{w.AdName() + ", over the whole screen"});
    w.Step(2);
    if (!c.failsToShow) {
        ASSERT_TRUE(AdScreen::Current().Close());
    }
    w.Step(3);
    EXPECT_EQ(AdScreen::Current().Describe(), kBothBanners);
    EXPECT_FALSE(w.Showing());
}

INSTANTIATE_TEST_SUITE_P(Sources, OverBanners,
                         ::testing::Values(OverBannersCase{"FirstNetworkClosed", AppOpenSource::First, false},
                                           OverBannersCase{"FirstNetworkFailsToShow", AppOpenSource::First, true},
                                           OverBannersCase{"Slot1Closed", AppOpenSource::Slot1, false},
                                           OverBannersCase{"Slot1FailsToShow", AppOpenSource::Slot1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class UnderTheAd : public ::testing::TestWithParam<AppOpenSource> {};

// Loaded under the ad: marked loaded, kept off the screen until the ad closes.
TEST_P(UnderTheAd, ABannerThatLoadsComesWhenTheAdCloses) {
    BannersWorld w(GetParam());
    w.Show(GetParam());
    w.manager->InitializeSmallBanner();
    w.Step(2);
    EXPECT_TRUE(Access::isBannerShowing(*w.manager));
    EXPECT_EQ(AdScreen::Current().Describe(), Lines{w.AdName() + ", over the whole screen"});
    ASSERT_TRUE(AdScreen::Current().Close());
    w.Step(3);
    EXPECT_EQ(AdScreen::Current().Describe(), Lines{"first network banner at top centre"});
}

INSTANTIATE_TEST_SUITE_P(Sources, UnderTheAd, ::testing::Values(AppOpenSource::First, AppOpenSource::Slot1),
                         [](const auto& info) { return std::string(SourceName(info.param)); });

// ---- app-open ads around the interstitials and the rewarded video ----------------------------

enum class FullScreen { FirstInterstitial, Rewarded, SecondInterstitial };

const char* NameOf(FullScreen ad) {
    switch (ad) {
        case FullScreen::FirstInterstitial: return "first network interstitial";
        case FullScreen::Rewarded: return "first network rewarded video";
        case FullScreen::SecondInterstitial: return "second network interstitial";
    }
    return "?";
}

// Interstitials on, app-open ads on during play, the remote component alive, and the scenes
// "Consent" (0), "MainMenu" (1) and "GameplayScene" (2).
class AroundWorld : public AppOpenWorld {
public:
    AroundWorld() {
        AddScene("GameplayScene", [] { return std::vector<Ref<GameObject>>{}; });
        remote->AdInter = true;
        remote->InGameAppOpen = true;
        RemoteConfigurationSettingTestAccess::SetInstance(remote);
    }
    // Sets `ad` up and waits until one is ready.
    void Ready(FullScreen ad) {
        switch (ad) {
            case FullScreen::FirstInterstitial: manager->InitializeInterstitialAds(); break;
            case FullScreen::Rewarded: manager->InitializeRewardedAds(); break;
            case FullScreen::SecondInterstitial: manager->LoadAdmobInterstitial(); break;
        }
        ASSERT_TRUE(StepUntil(
            [&] {
                switch (ad) {
                    case FullScreen::FirstInterstitial: return first().IsInterstitialReady("interstitial");
                    case FullScreen::Rewarded: return first().IsRewardedAdReady("rewarded");
                    case FullScreen::SecondInterstitial: return manager->IsInterstitialAdReady();
                }
                return false;
            },
            10));
    }
    // An app-open ad of `source` ready; the run's first has loaded.
    void ReadyAppOpen(AppOpenSource source) {
        manager->isAdmobAppOpen = source != AppOpenSource::First;
        Request(source);
        Step(3);
        ASSERT_TRUE(AppOpenWorld::Ready(source));
    }
    void Show(FullScreen ad) {
        switch (ad) {
            case FullScreen::FirstInterstitial: manager->ShowInterstitial(); break;
            case FullScreen::Rewarded: manager->ShowRewardedVideo({}); break;
            case FullScreen::SecondInterstitial: manager->ShowAdmobInterstitial(); break;
        }
    }
    // Shows `ad`, lets the player close it and waits until everything its closing asks for has come.
    void ShowAndClose(FullScreen ad) {
        Show(ad);
        Step(2);
        ASSERT_TRUE(AdScreen::Current().Close());
        Step(4);
    }
    // The player leaves the app and comes back `seconds` later.
    void Leave(double seconds) {
        engine.QueueFocus(false);
        Step();
        StepSeconds(seconds);
        engine.QueueFocus(true);
        Step(3);
    }
};

struct AfterCloseCase {
    const char* name;
    FullScreen ad;
    int scene;  // build position of the active scene
    bool IsMainMenuAppOpen = false, IsGamePlayAppOpen = false, InGameAppOpen = true;
    AppOpenSource source = AppOpenSource::First;
    const char* appOpenAfter = nullptr;  // what comes on the screen after the close
};

class AfterTheClose : public ::testing::TestWithParam<AfterCloseCase> {};

// The first network's interstitial asks by scene and switch, the rewarded video always, each
// subject to the in-game switch; the second network's interstitial never.
TEST_P(AfterTheClose, AnAppOpenAdFollowsWhereItsSwitchesSay) {
    const AfterCloseCase& c = GetParam();
    AroundWorld w;
    w.EnterScene(c.scene);
    w.remote->IsMainMenuAppOpen = c.IsMainMenuAppOpen;
    w.remote->IsGamePlayAppOpen = c.IsGamePlayAppOpen;
    w.remote->InGameAppOpen = c.InGameAppOpen;
    w.remote->AdmobAdInterClose = true;
    w.ReadyAppOpen(c.source);
    w.Ready(c.ad);
    Trace::Clear();

    w.ShowAndClose(c.ad);

    Lines expected{std::string(NameOf(c.ad)) + " shown", std::string(NameOf(c.ad)) + " closed"};
    if (c.appOpenAfter) expected.push_back(std::string(c.appOpenAfter) + " shown");
    EXPECT_EQ(Trace::Texts("ad"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AfterTheClose,
    ::testing::Values(
        AfterCloseCase{.name = "InterstitialInTheMenuWithItsSwitch",
                       .ad = FullScreen::FirstInterstitial,
                       .scene = 1,
                       .IsMainMenuAppOpen = true,
                       .appOpenAfter = "first network app-open ad"},
        AfterCloseCase{.name = "InterstitialInTheMenuWithTheGameplaySwitchOnly", .ad = FullScreen::FirstInterstitial, .scene = 1, .IsGamePlayAppOpen = true},
        AfterCloseCase{.name = "InterstitialInPlayWithItsSwitch",
                       .ad = FullScreen::FirstInterstitial,
                       .scene = 2,
                       .IsGamePlayAppOpen = true,
                       .appOpenAfter = "first network app-open ad"},
        AfterCloseCase{.name = "InterstitialInPlayWithTheMenuSwitchOnly", .ad = FullScreen::FirstInterstitial, .scene = 2, .IsMainMenuAppOpen = true},
        AfterCloseCase{.name = "InterstitialInPlayInGameSwitchOff",
                       .ad = FullScreen::FirstInterstitial,
                       .scene = 2,
                       .IsGamePlayAppOpen = true,
                       .InGameAppOpen = false},
        AfterCloseCase{.name = "InterstitialInPlayFromSlot1",
                       .ad = FullScreen::FirstInterstitial,
                       .scene = 2,
                       .IsGamePlayAppOpen = true,
                       .source = AppOpenSource::Slot1,
                       .appOpenAfter = "second network app-open ad"},
        AfterCloseCase{.name = "RewardedWhateverTheScene", .ad = FullScreen::Rewarded, .scene = 1, .appOpenAfter = "first network app-open ad"},
        AfterCloseCase{.name = "RewardedInGameSwitchOff", .ad = FullScreen::Rewarded, .scene = 2, .InGameAppOpen = false},
        AfterCloseCase{.name = "RewardedFromSlot1",
                       .ad = FullScreen::Rewarded,
                       .scene = 2,
                       .source = AppOpenSource::Slot1,
                       .appOpenAfter = "second network app-open ad"},
        AfterCloseCase{.name = "SecondNetworkInterstitialNever",
                       .ad = FullScreen::SecondInterstitial,
                       .scene = 2,
                       .IsMainMenuAppOpen = true,
                       .IsGamePlayAppOpen = true}),
    [](const auto& info) { return std::string(info.param.name); });

struct BeforeCase {
    const char* name;
    FullScreen ad;
    bool OpenAdBeforeInter = true;
    bool firstReady = true;
    bool ConvterMaxAdToAdmobAd = false;
    bool slots = false;  // app-open ads from the second network, slots 1 and 2
    Lines asked;         // the app-open and interstitial show calls, in order
    Lines ads;           // what the player sees at once
};

const std::string kAppOpenCall = "AppOpen AppLovin Show Call";
const std::string kSlotCall = "QZ >> Admob: AppOpen Ad:ShowCall";
const std::string kInterCall = "Inters AppLovin Show Call";
const std::string kSecondInterCall = "QZ >> Admob:iad:ShowCall";
const std::string kAnotherAd = " failed to show: another ad is already showing";

class BeforeTheInterstitial : public ::testing::TestWithParam<BeforeCase> {};

// The app-open ad is asked for before the interstitial and does not wait for it: the one that
// shows first holds the screen, and the network refuses the other.
TEST_P(BeforeTheInterstitial, AnAppOpenAdIsAskedForFirstWithTheSwitchOn) {
    const BeforeCase& c = GetParam();
    AroundWorld w;
    w.remote->OpenAdBeforeInter = c.OpenAdBeforeInter;
    w.remote->OpenAdBeforeInter2 = true;
    w.remote->ConvterMaxAdToAdmobAd = c.ConvterMaxAdToAdmobAd;
    if (c.slots) {
        w.ReadyAppOpen(AppOpenSource::Slot1);
        w.Request(AppOpenSource::Slot2);
        w.Step(3);
    } else {
        w.ReadyAppOpen(AppOpenSource::First);
    }
    if (c.firstReady) w.Ready(FullScreen::FirstInterstitial);
    AdsWorld::TakeLog();
    Trace::Clear();

    w.Show(c.ad);

    Lines asked;
    for (const std::string& line : AdsWorld::TakeLog())
        if (line == kAppOpenCall || line == kSlotCall || line == kInterCall || line == kSecondInterCall) asked.push_back(line);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(Trace::Texts("ad"), c.ads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeforeTheInterstitial,
    ::testing::Values(
        BeforeCase{.name = "FirstNetwork",
                   .ad = FullScreen::FirstInterstitial,
                   .asked = {kAppOpenCall, kInterCall},
                   .ads = {"first network app-open ad shown", "first network interstitial" + kAnotherAd}},
        BeforeCase{.name = "SwitchOff",
                   .ad = FullScreen::FirstInterstitial,
                   .OpenAdBeforeInter = false,
                   .asked = {kInterCall},
                   .ads = {"first network interstitial shown"}},
        // Asked for again by the second network's show: the ad shown first is used up by then.
        BeforeCase{.name = "TwiceWhenTheFallbackIsTaken",
                   .ad = FullScreen::FirstInterstitial,
                   .firstReady = false,
                   .ConvterMaxAdToAdmobAd = true,
                   .asked = {kAppOpenCall, kInterCall, kAppOpenCall, kSecondInterCall},
                   .ads = {"first network app-open ad shown"}},
        BeforeCase{.name = "SecondNetworkWithNoInterstitialHeld",
                   .ad = FullScreen::SecondInterstitial,
                   .asked = {kAppOpenCall, kSecondInterCall},
                   .ads = {"first network app-open ad shown"}},
        BeforeCase{.name = "SlotsOneAndTwo",
                   .ad = FullScreen::FirstInterstitial,
                   .slots = true,
                   .asked = {kSlotCall, kSlotCall, kInterCall},
                   .ads = {"second network app-open ad shown", "second network app-open ad" + kAnotherAd,
                           "first network interstitial" + kAnotherAd}}),
    [](const auto& info) { return std::string(info.param.name); });

class SecondInterstitialClose : public ::testing::TestWithParam<bool> {};

// With AdmobAdInterClose off the slot-1 app-open ad goes with the closing; on, it stays ready.
TEST_P(SecondInterstitialClose, DiscardsTheSlot1AppOpenAdOnlyWithTheSwitchOff) {
    const bool keep = GetParam();
    AroundWorld w;
    w.remote->AdmobAdInterClose = keep;
    w.ReadyAppOpen(AppOpenSource::Slot1);
    w.Ready(FullScreen::SecondInterstitial);
    const size_t mark = w.Mark(AppOpenSource::Slot1);

    w.ShowAndClose(FullScreen::SecondInterstitial);

    const Lines calls = w.CallsSince(AppOpenSource::Slot1, mark);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "AppOpenAd.Destroy second-app-open-1"), keep ? 0 : 1);
    EXPECT_EQ(Access::AppOpenAd(*w.manager, 1) != nullptr, keep);
    EXPECT_EQ(w.manager->IsAppOpenAdAvailable(), keep);
}

INSTANTIATE_TEST_SUITE_P(AdmobAdInterClose, SecondInterstitialClose, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

struct SkipCase {
    const char* name;
    FullScreen ad;
    bool skipAfterClose;     // the flag as the ad's closing leaves it
    bool appOpenAfterClose;  // the closing asks for an app-open ad, which comes
};

class TheNextReturn : public ::testing::TestWithParam<SkipCase> {};

// Each full-screen ad sets the skip flag as it shows, so the return its closing brings shows
// nothing. The first network's interstitial clears the flag as it closes; the rewarded video
// and the second network's interstitial set it again, so the next return shows nothing either
// (for the rewarded video that is the close of the app-open ad it asked for).
TEST_P(TheNextReturn, ShowsAnAppOpenAdOnlyOnceTheAdsSkipIsConsumed) {
    const SkipCase& c = GetParam();
    AroundWorld w;
    w.remote->AdmobAdInterClose = true;
    w.ReadyAppOpen(AppOpenSource::First);
    w.Ready(c.ad);

    w.ShowAndClose(c.ad);
    EXPECT_EQ(Ads_Manager::OppenApp_Not_Shown, c.skipAfterClose);
    if (c.appOpenAfterClose) {
        ASSERT_TRUE(w.Covered());
        ASSERT_TRUE(AdScreen::Current().Close());
        w.Step(3);
        EXPECT_FALSE(w.Covered());
    } else {
        EXPECT_FALSE(w.Covered()) << "the closing's own return was skipped";
        w.Leave(11);
        EXPECT_EQ(w.Covered(), !c.skipAfterClose);
        if (w.Covered()) {
            ASSERT_TRUE(AdScreen::Current().Close());
            w.Step(3);
        }
    }
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown) << "consumed";
    w.Leave(11);
    EXPECT_TRUE(w.Covered()) << "no skip left, over 10 s after the last passing return";
}

INSTANTIATE_TEST_SUITE_P(Cases, TheNextReturn,
                         ::testing::Values(SkipCase{"FirstNetworkInterstitial", FullScreen::FirstInterstitial, false, false},
                                           SkipCase{"RewardedVideo", FullScreen::Rewarded, true, true},
                                           SkipCase{"SecondNetworkInterstitial", FullScreen::SecondInterstitial, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A slot-1 ad watched for more than 10 s: closing it is a return to the app that passes the
// spacing, finds the slot's ad used up and asks for the next, destroying the one just closed.
// Its closed event still comes, and with it the banners.
TEST(Slot1WatchedLong, ItsCloseStillBringsTheBannersBackThoughTheReturnDestroysIt) {
    AroundWorld w;
    w.manager->isShowBanner = true;
    w.remote->AdBanner = true;
    w.manager->InitializeSmallBanner();
    w.ReadyAppOpen(AppOpenSource::Slot1);
    ASSERT_EQ(AdScreen::Current().Describe(), Lines{"first network banner at top centre"});

    w.Leave(1);
    ASSERT_EQ(AdScreen::Current().Describe(), Lines{"second network app-open ad, over the whole screen"});
    w.StepSeconds(11);
    const size_t mark = w.Mark(AppOpenSource::Slot1);
    AdsWorld::TakeLog();
    ASSERT_TRUE(AdScreen::Current().Close());
    w.Step(4);

    const Lines calls = w.CallsSince(AppOpenSource::Slot1, mark);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(Lines(calls.begin(), calls.begin() + 2), (Lines{"AppOpenAd.Destroy second-app-open-1", kSlot1}))
        << "the return asked for the next ad";
    const Lines log = AdsWorld::TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "QZ >> Admob: AppOpen Ad : closed : "), 1);
    EXPECT_FALSE(w.Showing());
    EXPECT_EQ(AdScreen::Current().Describe(), Lines{"first network banner at top centre"});
}

}  // namespace
