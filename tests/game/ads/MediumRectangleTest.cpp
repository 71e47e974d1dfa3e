/*
 * These tests drive the first network's medium rectangle through set-up, load, show, hide, move
 * and click. They compare the calls that reach the simulated network with the manager's log lines
 * and, through the "ad" trace, with what really appeared on the screen. The set-up creates the
 * rectangle, the load's answer arrives in a later frame, and only then does a show have any
 * effect. Whether a load has succeeded is kept in isMRecShowing, which does not tell whether the
 * rectangle is visible.
 */
#include <gtest/gtest.h>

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

// Every show hides the rectangle and places it anew before bringing it up, even when it is already
// on the screen.
const Lines kShowCalls{"HideMRec mrec", "UpdateMRecPosition mrec BottomLeft", "ShowMRec mrec"};
const Lines kShowLog{"Show MRec AppLovin", "Show MRec on New Position"};

class MediumRectangleTest : public ::testing::Test {
protected:
    // The set-up reads this switch when it runs, so it has to be on beforehand.
    MediumRectangleTest() { w.remote->AdMrec = true; }

    // What the game asked of the first network since the last call.
    Lines NewCalls() { return calls.Take(); }

    AdsWorld w;
    // The log keeps a reference to a list inside w, so it has to be declared after it.
    testing_support::CallLog calls{w.first().calls()};
};

TEST_F(MediumRectangleTest, TheSetUpMakesTheRectangleWhereTheSceneSaysOnlyWithItsSwitchOn) {
    w.manager->_MRecPosition = AdViewPosition::TopRight;
    w.manager->InitializeMediumBanner();
    EXPECT_EQ(NewCalls(), Lines{"CreateMRec mrec TopRight"});
    EXPECT_EQ(AdsWorld::TakeLog(), Lines{"Initial MRec AppLovin"});
    EXPECT_TRUE(Trace::Texts("ad").empty()) << "made hidden";

    AdsWorld off;
    off.manager->InitializeMediumBanner();
    off.remote->AdMrec = true;
    off.Step(3);
    off.manager->ShowMediumBanner();
    EXPECT_EQ(off.first().calls(), Lines{}) << "switched on too late: nothing was made, nothing loaded";
    EXPECT_EQ(AdsWorld::TakeLog(), Lines{});
}

TEST_F(MediumRectangleTest, AShowNeedsTheNetworkItsSwitchAndALoadedRectangle) {
    struct Case {
        const char* name;
        bool online, adMrec, loaded;
        Lines calls, log;
    };
    const Case cases[] = {
        {"all hold", true, true, true, kShowCalls, kShowLog},
        {"offline", false, true, true, {}, {}},
        {"switched off after the set-up", true, false, true, {}, {}},
        {"not loaded yet", true, true, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld::Online(c.online);
        w.remote->AdMrec = c.adMrec;
        // The flag is set by hand, so no set-up or load is needed here and each row can vary one
        // condition.
        A::isMRecShowing(*w.manager) = c.loaded;
        // Calls left over from the row before are thrown away, so the comparison covers this show
        // alone.
        NewCalls();
        w.manager->ShowMediumBanner();
        EXPECT_EQ(NewCalls(), c.calls);
        EXPECT_EQ(AdsWorld::TakeLog(), c.log);
    }
}

TEST_F(MediumRectangleTest, ALoadedRectangleComesOnTheScreenAtEachShowAndGoesAtEachHide) {
    w.manager->InitializeMediumBanner();
    w.manager->ShowMediumBanner();
    EXPECT_TRUE(Trace::Texts("ad").empty()) << "a show before the load does nothing";
    w.Step();
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{"Initial MRec AppLovin", "MRec ad loaded"}));
    NewCalls();
    w.manager->ShowMediumBanner();
    w.manager->ShowMediumBanner();
    EXPECT_EQ(NewCalls(), (Lines{kShowCalls[0], kShowCalls[1], kShowCalls[2], kShowCalls[0], kShowCalls[1], kShowCalls[2]}));
    // With the switch off a show would be refused, but the hide below must still go through.
    w.remote->AdMrec = false;
    w.manager->HideMediumBanner();
    EXPECT_EQ(NewCalls(), Lines{"HideMRec mrec"}) << "a hide makes no test";
    // The first show's own hide leaves no trace, as nothing was visible yet. The second show's
    // hide does, which gives shown, hidden, shown, and the last hide ends the series.
    EXPECT_EQ(Trace::Texts("ad"), (Lines{"first network medium rectangle shown at bottom left", "first network medium rectangle hidden",
                                         "first network medium rectangle shown at bottom left", "first network medium rectangle hidden"}));
    EXPECT_TRUE(A::isMRecShowing(*w.manager)) << "hiding leaves it loaded";
}

TEST_F(MediumRectangleTest, AHideOrMoveOfARectangleNeverMadeIsAnsweredWithoutHarm) {
    w.manager->HideMediumBanner();
    w.manager->ResetMediumBannerPos(AdViewPosition::Centered);
    w.Step();
    // The first call is the hide's and the other three are the move's, which goes ahead without
    // asking whether a rectangle is loaded.
    EXPECT_EQ(NewCalls(), (Lines{"HideMRec mrec", "HideMRec mrec", "UpdateMRecPosition mrec Centered", "ShowMRec mrec"}));
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{"Hide MRec AppLovin", "Show MRec on New Position"}));
    EXPECT_TRUE(Trace::Texts("ad").empty());
}

TEST_F(MediumRectangleTest, AFailedLoadIsLoggedByTheCodesNameOrNumberAndRefusesShows) {
    struct Case {
        const char* name;
        AdFill fill;
        AdErrorCode code;
        const char* log;
    };
    const Case cases[] = {
        {"no fill", AdFill::nofill, AdErrorCode::NetworkError, "MRec ad failed to load with error code: NoFill"},
        {"a named error", AdFill::error, AdErrorCode::NetworkError, "MRec ad failed to load with error code: NetworkError"},
        {"a code without a name", AdFill::error, static_cast<AdErrorCode>(7), "MRec ad failed to load with error code: 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        ServiceSettings::Current().firstNetwork.mrec.fill = {c.fill};
        ServiceSettings::Current().firstNetwork.mrec.errorCode = c.code;
        world.remote->AdMrec = true;
        // Set beforehand, so that finding it clear afterwards shows that the failure cleared it.
        A::isMRecShowing(*world.manager) = true;
        world.manager->InitializeMediumBanner();
        world.Step();
        EXPECT_EQ(AdsWorld::TakeLog(), (Lines{"Initial MRec AppLovin", c.log}));
        EXPECT_FALSE(A::isMRecShowing(*world.manager));
        world.manager->ShowMediumBanner();
        EXPECT_EQ(AdsWorld::TakeLog(), Lines{});
    }
}

TEST_F(MediumRectangleTest, AClickOnTheRectangleSkipsTheNextAppOpenAd) {
    w.manager->InitializeMediumBanner();
    w.Step();
    w.manager->ShowMediumBanner();
    ASSERT_TRUE(AdScreen::Current().ClickView(AdScreen::View::MediumRectangle));
    AdsWorld::TakeLog();
    // The click reaches the manager in the next frame, so the log is emptied first and read after
    // this step.
    w.Step();
    EXPECT_EQ(AdsWorld::TakeLog(), Lines{"MRec ad clicked"});
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
}

TEST_F(MediumRectangleTest, ASecondSetUpAttachesNothingMoreAndMakesTheRectangleAgain) {
    w.manager->InitializeMediumBanner();
    w.manager->InitializeMediumBanner();
    w.Step();
    const auto& events = w.first().mrec;
    // With a second listener attached, the single load would be logged twice.
    for (size_t count : {events.OnAdLoadedEvent.ListenerCount(), events.OnAdLoadFailedEvent.ListenerCount(), events.OnAdClickedEvent.ListenerCount(),
                         events.OnAdRevenuePaidEvent.ListenerCount()})
        EXPECT_EQ(count, 1u);
    EXPECT_EQ(NewCalls(), (Lines{"CreateMRec mrec BottomLeft", "CreateMRec mrec BottomLeft"}));
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{"Initial MRec AppLovin", "Initial MRec AppLovin", "MRec ad loaded"}))
        << "the first rectangle made is replaced before it loads";
}

}  // namespace
