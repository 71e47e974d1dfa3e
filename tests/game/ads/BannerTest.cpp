/*
 * Drives the manager's first-network banner operations against the simulated network and compares
 * what they leave behind: the calls made of the network, the log lines and the trace of what
 * reached the screen. A set-up creates a banner, the network's answer a frame later runs the
 * manager's handlers, and these mark the banners loaded and may show them; later shows depend on
 * those marks. The records accumulate, so a test either empties them just before the step it
 * checks or starts with a new world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ads/AdsWorld.h"
#include "game/ads/CallLog.h"
#include "platform/core/Trace.h"
#include "platform/services/sim/AdScreen.h"

using namespace engine;
using testing_support::AdsWorld;
using A = Ads_ManagerTestAccess;
using Lines = std::vector<std::string>;

namespace {

// Gives each test a world with banner 1 switched on; a test that needs banner 2 made turns
// AdBanner2 on itself.
class BannerTest : public ::testing::Test {
protected:
    BannerTest() { w.remote->AdBanner = true; }

    // What the game asked of the first network since the last call.
    Lines NewCalls() { return calls.Take(); }
    // Banner 1 goes first, and tests rely on it: a scripted list of fills gives its first answer
    // to banner 1 and its second to banner 2.
    void SetUpBoth() {
        w.manager->InitializeSmallBanner();
        w.manager->InitializeSmallBanner2();
    }

    // Must stay declared before `calls`, which is built from this world's call list; members are
    // constructed in the order of their declaration.
    AdsWorld w;
    testing_support::CallLog calls{w.first().calls()};
};

// Banner 1 is adaptive at the top or fixed where the scene says; banner 2 only ever fixed.
TEST_F(BannerTest, TheSetUpsMakeTheBannersTheSwitchesAsk) {
    struct Case {
        const char* name;
        // The switches AdBanner, AdBanner2 and AdBannerAdaptive, as they stand when the set-ups
        // run.
        bool adBanner, adBanner2, adaptive;
        Lines calls, log;
    };
    // A fixed banner gets the scene's position and a width of 300; the adaptive one gets a black
    // background and no width. Banner 2 needs its own switch on and the adaptive one off, but not
    // banner 1, as the third case shows.
    const Case cases[] = {
        {"fixed", true, true, false,
         {"CreateBanner banner-1 BottomLeft", "SetBannerExtraParameter banner-1 adaptive_banner=false", "SetBannerWidth banner-1 300",
          "CreateBanner banner-2 BottomRight", "SetBannerExtraParameter banner-2 adaptive_banner=false", "SetBannerWidth banner-2 300"},
         {"Initialized Banner", "Initialized Banner2"}},
        {"adaptive: top centre whatever the scene says, and no banner 2", true, true, true,
         {"CreateBanner banner-1 TopCenter", "SetBannerExtraParameter banner-1 adaptive_banner=true",
          "SetBannerBackgroundColor banner-1 0,0,0,1"},
         {"Initialized Banner"}},
        {"banner 1 switched off", false, true, false,
         {"CreateBanner banner-2 BottomRight", "SetBannerExtraParameter banner-2 adaptive_banner=false", "SetBannerWidth banner-2 300"},
         {"Initialized Banner2"}},
        {"banner 2 switched off", true, false, false,
         {"CreateBanner banner-1 BottomLeft", "SetBannerExtraParameter banner-1 adaptive_banner=false", "SetBannerWidth banner-1 300"},
         {"Initialized Banner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, because the whole call list is compared from its start and
        // must not hold an earlier case's set-up.
        AdsWorld world;
        // Neither position is the top centre, so the adaptive case can only pass if the set-up
        // overrides the scene.
        world.manager->_BannerPosition = BannerPosition::BottomLeft;
        world.manager->_BannerPosition2 = BannerPosition::BottomRight;
        world.remote->AdBanner = c.adBanner;
        world.remote->AdBanner2 = c.adBanner2;
        world.remote->AdBannerAdaptive = c.adaptive;
        world.manager->InitializeSmallBanner();
        world.manager->InitializeSmallBanner2();
        EXPECT_EQ(world.first().calls(), c.calls);
        EXPECT_EQ(AdsWorld::TakeLog(), c.log);
    }
}

TEST_F(BannerTest, ASwitchTurnedOnAfterTheSetUpMakesNoBannerUntilTheNextSetUp) {
    w.remote->AdBanner = false;
    w.manager->InitializeSmallBanner();
    w.remote->AdBanner = true;
    // More than the one frame a load takes: had the first set-up made a banner, it would be loaded
    // by now and the show below would reach the network.
    w.Step(3);
    w.manager->ShowSmallBanner();
    EXPECT_EQ(NewCalls(), Lines{}) << "not loaded, so not shown";
    w.manager->InitializeSmallBanner();
    // Creating is the first call of a set-up, so the front of the new calls tells whether a banner
    // was made at all.
    EXPECT_EQ(NewCalls().front(), "CreateBanner banner-1 TopCenter");
}

// Each show, hide and move with every condition it has: one switch or flag off at a time.
TEST_F(BannerTest, ShowsAndMovesAskTheNetworkOnlyWhenAllTheirConditionsHold) {
    enum class Op { Show1, Show2, Hide1, Hide2, Move1, Move2 };
    struct Case {
        const char* name;
        Op op;
        // The defaults let every operation through, so a row stops writing after the value it
        // turns off. The values are positional: `Op::Show1, false` means offline, `Op::Show1,
        // true, false` means AdBanner off. Inserting a field would shift the rows' meaning.
        bool online = true, adBanner = true, adBanner2 = true, adaptive = false, loaded1 = true, loaded2 = true;
        Lines calls = {};
        Lines log = {};
    };
    // A move takes the banner down, changes its position and puts it up again, in that order.
    const Lines move1{"HideBanner banner-1", "UpdateBannerPosition banner-1 BottomCenter", "ShowBanner banner-1"};
    const Lines move2{"HideBanner banner-2", "UpdateBannerPosition banner-2 BottomCenter", "ShowBanner banner-2"};
    // Show 1 needs the connection, AdBanner and its loaded mark. Show 2 needs the connection,
    // AdBanner2, its own mark and the adaptive switch off, and move 2 needs the same four. Move 1
    // is stopped only by the adaptive switch, so it asks even offline and unloaded. The hides have
    // no condition.
    const Case cases[] = {
        {"show 1", Op::Show1, true, true, true, false, true, true, {"ShowBanner banner-1"}, {"Show Banner"}},
        {"show 1 offline", Op::Show1, false},
        {"show 1 with AdBanner off", Op::Show1, true, false},
        {"show 1 not loaded", Op::Show1, true, true, true, false, false},
        {"show 1 ignores AdBanner2 and the adaptive switch", Op::Show1, true, true, false, true, true, true, {"ShowBanner banner-1"}, {"Show Banner"}},
        {"show 2", Op::Show2, true, true, true, false, true, true, {"ShowBanner banner-2"}, {"Show Banner2"}},
        {"show 2 ignores AdBanner", Op::Show2, true, false, true, false, false, true, {"ShowBanner banner-2"}, {"Show Banner2"}},
        {"show 2 offline", Op::Show2, false},
        {"show 2 with AdBanner2 off", Op::Show2, true, true, false},
        {"show 2 beside the adaptive banner", Op::Show2, true, true, true, true},
        {"show 2 not loaded", Op::Show2, true, true, true, false, true, false},
        {"hide 1 whatever holds", Op::Hide1, false, false, false, true, false, false, {"HideBanner banner-1"}, {"Hide Banner"}},
        {"hide 2 whatever holds", Op::Hide2, false, false, false, true, false, false, {"HideBanner banner-2"}, {"Hide Banner2"}},
        {"move 1 offline, switched off and not loaded", Op::Move1, false, false, false, false, false, false, move1, {"Show Banner on New Position"}},
        {"move 1 while adaptive", Op::Move1, true, true, true, true},
        {"move 2", Op::Move2, true, true, true, false, true, true, move2, {"Show Banner2 on New Position"}},
        {"move 2 offline", Op::Move2, false},
        {"move 2 with AdBanner2 off", Op::Move2, true, true, false},
        {"move 2 while adaptive", Op::Move2, true, true, true, true},
        {"move 2 not loaded", Op::Move2, true, true, true, false, true, false},
    };
    // One world serves all the rows, so each row sets all six inputs again and empties both
    // records before its operation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld::Online(c.online);
        w.remote->AdBanner = c.adBanner;
        w.remote->AdBanner2 = c.adBanner2;
        w.remote->AdBannerAdaptive = c.adaptive;
        // Written directly instead of loading a banner. Despite its name the flag records that the
        // banner is loaded, which is what the shows test.
        A::isBannerShowing(*w.manager) = c.loaded1;
        A::isBanner2Showing(*w.manager) = c.loaded2;
        NewCalls();
        AdsWorld::TakeLog();
        switch (c.op) {
            case Op::Show1: w.manager->ShowSmallBanner(); break;
            case Op::Show2: w.manager->ShowSmallBanner2(); break;
            case Op::Hide1: w.manager->HideSmallBanner(); break;
            case Op::Hide2: w.manager->HideSmallBanner2(); break;
            case Op::Move1: w.manager->ResetBannerPos(BannerPosition::BottomCenter); break;
            case Op::Move2: w.manager->ResetBanner2Pos(BannerPosition::BottomCenter); break;
        }
        EXPECT_EQ(NewCalls(), c.calls);
        EXPECT_EQ(AdsWorld::TakeLog(), c.log);
    }
    // Reachability belongs to the application, not to this world, so it is put back whichever row
    // comes last.
    AdsWorld::Online(true);
    EXPECT_TRUE(Trace::Texts("ad").empty()) << "no banner was ever made, so none came on the screen";
}

// The network's banner events are the format's: one banner's load runs both handlers.
TEST_F(BannerTest, OneBannersLoadMarksBothLoadedAndItsFailureBoth) {
    w.remote->AdBanner2 = true;
    // Makes a load handler show its banner at once, so that the order of handlers and shows
    // appears in the log.
    w.manager->isShowBanner = true;
    // Set before the set-ups so that it governs their loads: banner 1 is filled and banner 2 gets
    // no fill.
    ServiceSettings::Current().firstNetwork.banner.fill = {AdFill::fill, AdFill::nofill};
    SetUpBoth();
    NewCalls();
    AdsWorld::TakeLog();
    w.Step();
    // Both answers arrive in this one frame. Banner 1's load runs handler 1, which marks and shows
    // banner 1, then handler 2, which does the same for banner 2. Banner 2's failure then runs
    // both failure handlers and clears both marks.
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{"Banner ad loaded", "Show Banner", "Banner ad loaded", "Show Banner2",
                                          "Banner ad failed to load with error code: NoFill",
                                          "Banner ad failed to load with error code: NoFill"}));
    // Banner 2 is asked for on the strength of banner 1's load, before its own answer has come;
    // the trace below shows that it never reached the screen.
    EXPECT_EQ(NewCalls(), (Lines{"ShowBanner banner-1", "ShowBanner banner-2"}));
    EXPECT_FALSE(A::isBannerShowing(*w.manager)) << "banner 2's failure clears banner 1 too";
    EXPECT_FALSE(A::isBanner2Showing(*w.manager));
    EXPECT_EQ(Trace::Texts("ad"), Lines{"first network banner shown at top centre"}) << "banner 1 stays up: only its flag went";
}

TEST_F(BannerTest, ALoadedBannerWaitsWhileAnAppOpenAdHoldsTheScreenOrWhenNotToShowAtOnce) {
    struct Case {
        const char* name;
        bool showAtOnce, appOpenShowing;
        Lines calls;
    };
    const Case cases[] = {
        {"shown at once", true, false, {"ShowBanner banner-1"}},
        {"an app-open ad is up", true, true, {}},
        {"not to be shown at once", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        world.remote->AdBanner = true;
        world.manager->isShowBanner = c.showAtOnce;
        // Set before the step that delivers the load, since the handler reads it at that moment.
        A::isAppOpenShowing(*world.manager) = c.appOpenShowing;
        world.manager->InitializeSmallBanner();
        world.Step();
        EXPECT_TRUE(A::isBannerShowing(*world.manager)) << "marked loaded in any case";
        const Lines& calls = world.first().calls();
        // The set-up of banner 1 makes three calls, fixed or adaptive, so what follows the third
        // is what the load handler asked for. A fourth call in the set-up would need this offset
        // changed.
        EXPECT_EQ(Lines(calls.begin() + 3, calls.end()), c.calls);
    }
}

TEST_F(BannerTest, AClickOnTheBannerSkipsTheNextAppOpenAd) {
    // The banner has to be on the screen to be clicked, so it is shown as soon as it loads.
    w.manager->isShowBanner = true;
    SetUpBoth();
    w.Step(2);
    AdsWorld::TakeLog();
    ASSERT_TRUE(AdScreen::Current().ClickView(AdScreen::View::Banner));
    // The click reaches the manager's handlers with the next frame.
    w.Step();
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{"Banner ad clicked", "Banner ad clicked"})) << "once per handler set";
    // Both handlers set the same flag, so two click lines still cost only one app-open ad: the
    // next return consumes it.
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
}

// Another fetch runs the set-ups again: the handlers stay attached once, the network makes
// the banner anew, and what is on the screen and paid for is what the player sees.
TEST_F(BannerTest, ASecondSetUpAttachesNothingMoreAndMakesTheBannerAgainWithoutHarm) {
    w.manager->isShowBanner = true;
    w.manager->_BannerPosition = BannerPosition::BottomLeft;
    // AdBanner2 is left alone here, so each call makes only banner 1, yet it attaches the handlers
    // of both banners.
    SetUpBoth();
    w.Step(3);
    SetUpBoth();
    w.Step(3);
    const auto& events = w.first().banner;
    EXPECT_EQ(events.OnAdLoadedEvent.ListenerCount(), 2u) << "one for each banner";
    // Revenue has one listener for both banners; a second one would report each impression twice.
    EXPECT_EQ(events.OnAdRevenuePaidEvent.ListenerCount(), 1u);
    // Two set-ups give two loads of banner 1, and two handlers hear each: 2 x 2 = 4. Handlers
    // attached again by the second set-up would raise the count.
    EXPECT_EQ(Log::Count(LogLevel::Info, "Banner ad loaded"), 4) << "two loads, each heard by both handlers once";
    // Creating the banner again takes the old one off the screen, and the new one appears when its
    // own load arrives.
    EXPECT_EQ(Trace::Texts("ad"), (Lines{"first network banner shown at bottom left", "first network banner hidden",
                                         "first network banner shown at bottom left"}));
    EXPECT_EQ(Trace::Texts("analytics").size(), 2u) << "one impression each time it came on";
    // A warning or an error logged during the second set-up would fail the test here.
    EXPECT_TRUE(std::none_of(Log::Entries().begin(), Log::Entries().end(), [](const LogEntry& e) { return e.level != LogLevel::Info; }));
}

TEST_F(BannerTest, AMovedBannerIsDrawnWhereItWent) {
    SetUpBoth();
    // The load has to arrive first, because ShowSmallBanner does nothing until the banner is
    // marked loaded.
    w.Step();
    w.manager->ShowSmallBanner();
    w.manager->ResetBannerPos(BannerPosition::BottomRight);
    w.manager->HideSmallBanner();
    // The move accounts for the two middle lines: its hide, then its show at the new place. The
    // position change between them draws nothing of its own, as the banner is down at that moment.
    EXPECT_EQ(Trace::Texts("ad"), (Lines{"first network banner shown at top centre", "first network banner hidden",
                                         "first network banner shown at bottom right", "first network banner hidden"}));
}

}  // namespace
