// When app-open ads are asked for: on the return to the app, after a full-screen ad has
// closed, and just before an interstitial.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/ads/AppOpenWorld.h"
#include "platform/audio/AudioListener.h"

using namespace engine;
using namespace testing_support;
using Lines = std::vector<std::string>;

namespace {

// ReadyWorld both loads and checks its sources through this list, so a new source must be added
// here to be covered.
const AppOpenSource kAllSources[] = {AppOpenSource::First, AppOpenSource::Slot1, AppOpenSource::Slot2, AppOpenSource::Slot3};

// Every source holds a ready ad, so that what an entry point asks for shows in the networks'
// calls as a show of that source.
class ReadyWorld : public AppOpenWorld {
public:
    // Loads all four sources, checks that each is ready, then drops the log and marks the ends of
    // the call lists. What a test reads afterwards therefore comes from its own actions, not from
    // the loading.
    ReadyWorld() {
        for (AppOpenSource s : kAllSources) Request(s);
        // All four requests go out before the first frame, and AdsWorld sets the networks to
        // answer in one, so two frames bring every ad in.
        Step(2);
        for (AppOpenSource s : kAllSources) EXPECT_TRUE(Ready(s)) << SourceName(s);
        AdsWorld::TakeLog();
        firstMark = Mark(AppOpenSource::First);
        // The three slots share the second network's one call list, so the mark taken through
        // Slot1 serves them all.
        secondMark = Mark(AppOpenSource::Slot1);
    }
    // The app-open shows asked of both networks since the world was ready (the banners hidden
    // around them are the banners' tests' business).
    Lines Asked() {
        // The first network's shows come first whatever the real order was; within the second
        // network the order of the calls is kept. An expected {kSlot1, kSlot2} therefore also
        // checks that slot 1 was asked before slot 2.
        Lines asked;
        for (const std::string& call : CallsSince(AppOpenSource::First, firstMark))
            if (call.starts_with("ShowAppOpenAd ")) asked.push_back(call);
        for (const std::string& call : CallsSince(AppOpenSource::Slot1, secondMark))
            if (call.starts_with("AppOpenAd.Show ")) asked.push_back(call);
        return asked;
    }
    size_t firstMark = 0, secondMark = 0;
};

// The exact text of a recorded show: the operation, a space and the ad unit that AdsWorld gave the
// manager. A changed unit name there must be changed here too.
const std::string kFirst = "ShowAppOpenAd app-open";
const std::string kSlot1 = "AppOpenAd.Show second-app-open-1";
const std::string kSlot2 = "AppOpenAd.Show second-app-open-2";
const std::string kSlot3 = "AppOpenAd.Show second-app-open-3";

// ---- the return to the app: its gates -------------------------------------------------------

struct ReturnCase {
    // Becomes part of the generated test's name, so it may hold only letters, digits and
    // underscores and must be unique in the suite.
    const char* name;
    // The defaults describe a return that passes every gate, so a case names only the input that
    // differs. The expected results default to nothing asked and no new stamp, so a passing case
    // has to state both.
    bool hasFocus = true;
    bool firstOpen = false;
    bool skip = false;
    std::optional<double> sinceStamp = std::nullopt;  // seconds of UTC since the last passing return; none: no return passed yet
    bool inGameAppOpen = true;
    Lines asked = {};
    bool skipAfter = false;
    bool stamped = false;  // the stamp is renewed to now
};

class ReturnToTheApp : public ::testing::TestWithParam<ReturnCase> {};

// Sets up one combination of gates, reports a focus change straight to the manager, and checks the
// shows, the skip flag, the stamp and the audio together, since a gate that refuses may still have
// changed one of them.
TEST_P(ReturnToTheApp, ShowsAnAppOpenAdOnlyWhenEveryGatePasses) {
    const ReturnCase& c = GetParam();
    ReadyWorld w;
    // The flags are set after the world is built, so nothing that its loading did to them can
    // reach the case.
    Ads_Manager::firstOpen = c.firstOpen;
    Ads_Manager::OppenApp_Not_Shown = c.skip;
    w.remote->InGameAppOpen = c.inGameAppOpen;
    // A reference to the manager's own static stamp: writing here sets what the manager will
    // compare, and reading it after the call gives what the call left.
    DateTime& stamp = Ads_ManagerTestAccess::TimeForAppOpenAds();
    if (c.sinceStamp) stamp = DateTime::UtcNow() - TimeSpan::FromSeconds(*c.sinceStamp);
    const DateTime before = stamp;
    // Paused by hand so that the unpausing can be seen: after a loss of focus it must still be
    // paused, after a return it must not.
    AudioListener::SetPause(true);

    w.manager->OnApplicationFocus(c.hasFocus);

    EXPECT_EQ(w.Asked(), c.asked);
    EXPECT_EQ(Ads_Manager::OppenApp_Not_Shown, c.skipAfter);
    // An exact comparison works because no frame is stepped between the call and the check, so the
    // clock reads the same in both.
    EXPECT_EQ(stamp, c.stamped ? DateTime::UtcNow() : before);
    EXPECT_EQ(AudioListener::pause(), !c.hasFocus) << "a return always unpauses the audio first";
}

// The results also fix the order of the gates. With firstOpen set the skip flag survives, so that
// gate comes before the skip is consumed. A consumed skip leaves the stamp alone, so it comes
// before the spacing. At 11 s with the switch off the stamp is renewed though nothing is asked, so
// the switch comes last. The spacing is strict: 10.0 s is refused and 10.0000001 s passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReturnToTheApp,
    ::testing::Values(ReturnCase{.name = "LosingFocusDoesNothing", .hasFocus = false, .skip = true, .skipAfter = true},
                      ReturnCase{.name = "BeforeTheFirstAdHasLoaded", .firstOpen = true, .skip = true, .skipAfter = true},
                      ReturnCase{.name = "SkipPendingIsConsumed", .skip = true},
                      ReturnCase{.name = "FirstCheckOfTheRunPasses", .asked = {kFirst}, .stamped = true},
                      ReturnCase{.name = "TenSecondsExactly", .sinceStamp = 10.0},
                      ReturnCase{.name = "JustOverTenSeconds", .sinceStamp = 10.0000001, .asked = {kFirst}, .stamped = true},
                      ReturnCase{.name = "SwitchOffStillRenewsTheStamp", .sinceStamp = 11.0, .inGameAppOpen = false, .stamped = true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the three entry points: which sources each asks for -------------------------------------

enum class Entry { Return, AfterAd, BeforeInter };

struct ChainCase {
    const char* name;
    Entry entry;
    bool admob;  // isAdmobAppOpen
    // InGameAppOpen, InGameAppOpen2, InGameAppOpen3 and OpenAdBeforeInter2, in that order. Only
    // the first is on unless a case says otherwise.
    bool inGame = true, inGame2 = false, inGame3 = false, beforeInter2 = false;
    Lines asked = {};
    bool firstOpen = false;  // the entry points other than the return do not wait for the first load
};

class EntryPoints : public ::testing::TestWithParam<ChainCase> {};

// Sets all the switches, calls one entry point and compares the shows it asked for. The return
// also has its spacing gate to pass, which it does because no return has passed yet in this world.
TEST_P(EntryPoints, AskForTheSourcesTheirSwitchesName) {
    const ChainCase& c = GetParam();
    ReadyWorld w;
    w.manager->isAdmobAppOpen = c.admob;
    w.remote->InGameAppOpen = c.inGame;
    w.remote->InGameAppOpen2 = c.inGame2;
    w.remote->InGameAppOpen3 = c.inGame3;
    w.remote->OpenAdBeforeInter2 = c.beforeInter2;
    Ads_Manager::firstOpen = c.firstOpen;
    switch (c.entry) {
        case Entry::Return: w.manager->OnApplicationFocus(true); break;
        case Entry::AfterAd: w.manager->ShowAppOpenAd2(); break;
        case Entry::BeforeInter: w.manager->ShowAppOpenAdBeforeInter(); break;
    }
    EXPECT_EQ(w.Asked(), c.asked);
}

// The entry points chain the slots differently. On the return, slot 3 is asked only if slot 2's
// switch is on too; after an ad, switches 2 and 3 act independently, so 3 alone gives slots 1 and
// 3. Before an interstitial the InGameAppOpen switches are ignored and OpenAdBeforeInter2 alone
// adds slot 2. With isAdmobAppOpen off, each asks only the first network.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryPoints,
    ::testing::Values(
        ChainCase{.name = "ReturnFirstNetworkNeverAsksSlots", .entry = Entry::Return, .admob = false, .inGame2 = true, .inGame3 = true,
                  .asked = {kFirst}},
        ChainCase{.name = "ReturnSlot1", .entry = Entry::Return, .admob = true, .asked = {kSlot1}},
        ChainCase{.name = "ReturnSlot2", .entry = Entry::Return, .admob = true, .inGame2 = true, .asked = {kSlot1, kSlot2}},
        ChainCase{.name = "ReturnSlot3NeedsSlot2", .entry = Entry::Return, .admob = true, .inGame3 = true, .asked = {kSlot1}},
        ChainCase{.name = "ReturnAllSlots", .entry = Entry::Return, .admob = true, .inGame2 = true, .inGame3 = true,
                  .asked = {kSlot1, kSlot2, kSlot3}},
        ChainCase{.name = "AfterAdSwitchOff", .entry = Entry::AfterAd, .admob = true, .inGame = false, .inGame2 = true, .inGame3 = true},
        ChainCase{.name = "AfterAdFirstNetwork", .entry = Entry::AfterAd, .admob = false, .inGame2 = true, .inGame3 = true, .asked = {kFirst}},
        ChainCase{.name = "AfterAdSlot2", .entry = Entry::AfterAd, .admob = true, .inGame2 = true, .asked = {kSlot1, kSlot2}},
        ChainCase{.name = "AfterAdSlot3OnItsOwn", .entry = Entry::AfterAd, .admob = true, .inGame3 = true, .asked = {kSlot1, kSlot3}},
        ChainCase{.name = "AfterAdBeforeTheFirstLoad", .entry = Entry::AfterAd, .admob = true, .inGame2 = true, .inGame3 = true,
                  .asked = {kSlot1, kSlot2, kSlot3}, .firstOpen = true},
        ChainCase{.name = "BeforeInterFirstNetwork", .entry = Entry::BeforeInter, .admob = false, .inGame = false, .inGame2 = true,
                  .inGame3 = true, .beforeInter2 = true, .asked = {kFirst}, .firstOpen = true},
        ChainCase{.name = "BeforeInterSlot1", .entry = Entry::BeforeInter, .admob = true, .inGame = false, .inGame2 = true, .inGame3 = true,
                  .asked = {kSlot1}, .firstOpen = true},
        ChainCase{.name = "BeforeInterSlot2NeverSlot3", .entry = Entry::BeforeInter, .admob = true, .inGame3 = true, .beforeInter2 = true,
                  .asked = {kSlot1, kSlot2}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pending skip and a stamp of this very moment would each stop a return. ShowAppOpenAd2 asks all
// the same and leaves the skip set, so the next return still consumes it.
TEST(AfterAnAd, AsksWhateverTheSkipFlagAndTheSpacingSay) {
    ReadyWorld w;
    w.remote->InGameAppOpen = true;
    Ads_Manager::OppenApp_Not_Shown = true;
    Ads_ManagerTestAccess::TimeForAppOpenAds() = DateTime::UtcNow();
    w.manager->ShowAppOpenAd2();
    EXPECT_EQ(w.Asked(), (Lines{kFirst}));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_EQ(Ads_ManagerTestAccess::TimeForAppOpenAds(), DateTime::UtcNow());
}

// ---- leaving the app and coming back, through the engine and its clock ------------------------

class ComingBack : public ::testing::TestWithParam<AppOpenSource> {
protected:
    // Focus changes are queued and need a frame to reach the manager, hence a step after each. The
    // time away is thus `seconds` plus those frames.
    void Leave(double seconds) {
        w.engine.QueueFocus(false);
        w.Step();
        w.StepSeconds(seconds);
        w.engine.QueueFocus(true);
        w.Step();
    }
    // Not a ReadyWorld: only the source under test is loaded, so an ad on the screen can come from
    // nowhere else.
    AppOpenWorld w;
};

TEST_P(ComingBack, MoreThanTenSecondsAfterTheLastPassingReturnAnAdShowsAndItsCloseGivesTheGameBack) {
    const AppOpenSource source = GetParam();
    w.manager->isAdmobAppOpen = source != AppOpenSource::First;
    w.remote->InGameAppOpen = true;
    w.Request(source);
    w.Step(2);
    ASSERT_TRUE(w.Ready(source));
    // The load must have cleared this flag, or the return would be refused before its spacing was
    // looked at.
    ASSERT_FALSE(Ads_Manager::firstOpen);
    const std::string name = source == AppOpenSource::First ? "first network app-open ad" : "second network app-open ad";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Emptied each round, so that the check below sees this round's single show and not the
        // last one's.
        Trace::Clear();
        // The first return of the run passes at once; the next passing one comes over 10 s later.
        Leave(round == 0 ? 1 : 10);
        ASSERT_TRUE(w.Covered());
        EXPECT_TRUE(w.Showing());
        EXPECT_EQ(Trace::Texts("ad"), (Lines{name + " shown"}));
        w.Step(2);
        EXPECT_FALSE(w.engine.HasFocus()) << "the ad has the focus";

        ASSERT_TRUE(AdScreen::Current().Close());
        w.Step(2);
        EXPECT_TRUE(w.engine.HasFocus());
        EXPECT_FALSE(w.Covered()) << "closing is a return too, too soon after the last to show anything";
        EXPECT_FALSE(w.Showing()) << "the banners may come back";
        // The test never calls Request again: the ad that is ready here was asked for by the
        // manager after the close, and the second round shows it.
        w.Step(2);
        EXPECT_TRUE(w.Ready(source)) << "the next ad is on its way";

        // An ad is known to be ready at this point, so an empty screen after the short absence is
        // due to the spacing and not to a lack of ads.
        if (round == 0) {
            // Less than 10 s after the return that passed: nothing, and the stamp stays.
            Leave(1);
            EXPECT_FALSE(w.Covered());
        }
    }
}

// One source for each network is enough here, as EntryPoints covers which slots are asked.
INSTANTIATE_TEST_SUITE_P(EachNetwork, ComingBack, ::testing::Values(AppOpenSource::First, AppOpenSource::Slot1),
                         [](const auto& info) { return std::string(SourceName(info.param)); });

}  // namespace
