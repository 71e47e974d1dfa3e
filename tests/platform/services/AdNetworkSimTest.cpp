/*
 * Runs two simulated ad networks and the screen they share, stepping a test world frame by frame
 * while ads are loaded, shown, clicked and closed. What the networks raise ends up in an
 * AdWatcher, which logs it with the number of the frame, so tests check both the order and the
 * timing. Listeners of the first network call the watcher directly; handlers of the second go
 * through OnMainThread and are logged a frame after the event. A test therefore has to step the
 * world before it reads the log, and needs one step more for the second network.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Trace.h"
#include "platform/services/AppOpenAd.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/AdScreen.h"
#include "platform/services/sim/SimFirstNetwork.h"
#include "platform/services/sim/SimSecondNetwork.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Stands in for the game: notes what reaches it, with the frame, and on which thread.
class AdWatcher : public Behaviour {
    ENGINE_OBJECT(AdWatcher, Behaviour)
public:
    void OnApplicationFocus(bool hasFocus) override { Note(hasFocus ? "focus gained" : "focus lost"); }
    // An entry is the frame number, a space and the text, such as "12 hidden"; tests that ignore
    // timing cut at the first space. The thread is noted in a separate list, which TakeLog does
    // not empty, so it covers the whole test.
    void Note(const std::string& what) {
        log.push_back(std::to_string(Engine::Current().frameCount()) + " " + what);
        threads.push_back(std::this_thread::get_id());
    }
    // Handlers of the second network, brought to the main thread.
    void Opened() { Note("opened"); }
    void Closed() { Note("closed"); }
    void Failed(const AdError& e) { Note("failed: " + e.message); }
    void Paid(const AdValue& v) { Note("paid " + std::to_string(v.value) + " " + v.currencyCode); }
    // A null ad means the load failed, and the error says why. A failure leaves the ad of an
    // earlier load in place, so code that waits for a new one must reset the member first.
    void InterstitialLoaded(std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error) {
        Note(ad ? "loaded" : "no ad: " + error.value_or(LoadAdError{}).message);
        if (ad) interstitial = ad;
    }
    void AppOpenLoaded(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error) {
        Note(ad ? "loaded" : "no ad: " + error.value_or(LoadAdError{}).message);
        if (ad) appOpen = ad;
    }
    // Builds one line from the adapter map, in the map's order: a name followed by "ready", or by
    // "not ready" with the description in brackets.
    void Initialized(const InitializationStatus& status) {
        std::string text = "initialised:";
        for (const auto& [name, s] : status.AdapterStatusMap())
            text += " " + name + (s.state == AdapterState::Ready ? " ready" : " not ready (" + s.description + ")");
        Note(text);
    }

    std::vector<std::string> log;
    std::vector<std::thread::id> threads;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<AppOpenAd> appOpen;
};

// Registers the type with no fields or methods, as the tests use it from C++ only.
ENGINE_REGISTER(AdWatcher) {}

class AdNetworkSimTest : public ::testing::Test {
protected:
    // Runs after the member initialisers, so the world, the watcher and both networks already
    // exist. It sets short load times and connects the first network's events to the watcher.
    AdNetworkSimTest() {
        auto& s = ServiceSettings::Current();
        for (auto* f : std::vector<ServiceSettings::FirstNetwork::Format*>{&s.firstNetwork.banner, &s.firstNetwork.mrec,
                                                                           &s.firstNetwork.interstitial, &s.firstNetwork.rewarded,
                                                                           &s.firstNetwork.appOpen})
            f->loadFrames = 2;
        for (auto* f : std::vector<ServiceSettings::SecondNetwork::Format*>{
                 &s.secondNetwork.banner, &s.secondNetwork.interstitial, &s.secondNetwork.appOpen})
            f->loadFrames = 2;
        s.secondNetwork.initFrames = 2;
        // The first network's events, as the game's handlers would take them.
        auto note = [this](const char* what) { return [this, what](const std::string&, const AdInfo&) { watcher->Note(what); }; };
        // Makes a listener that logs the title, the code's name and the message, as in "load
        // failed NoFill: no fill".
        auto failed = [this](const char* what) {
            return [this, what](const std::string&, const AdErrorInfo& e) {
                watcher->Note(std::string(what) + " " + AdErrorCodeName(e.code) + ": " + e.message);
            };
        };
        // The cast gives the three pointers one type. Without it the braced list has no single
        // element type, because the rewarded events have a type of their own with the reward event
        // added.
        for (auto* ev :
             {&first.interstitial, &first.appOpen, static_cast<FirstNetworkClient::FullScreenEvents*>(&first.rewarded)}) {
            ev->OnAdLoadedEvent.AddListener(note("loaded"));
            ev->OnAdLoadFailedEvent.AddListener(failed("load failed"));
            ev->OnAdDisplayFailedEvent.AddListener([this](const std::string&, const AdErrorInfo& e, const AdInfo&) {
                watcher->Note("display failed " + AdErrorCodeName(e.code) + ": " + e.message);
            });
            ev->OnAdHiddenEvent.AddListener(note("hidden"));
            ev->OnAdClickedEvent.AddListener(note("clicked"));
            ev->OnAdRevenuePaidEvent.AddListener([this](const std::string&, const AdInfo& info) {
                // std::to_string gives six decimals; the first six characters keep four of them,
                // so 0.004 is logged as 0.0040.
                watcher->Note("revenue " + info.adFormat + " " + std::to_string(info.revenue).substr(0, 6));
            });
        }
        // The reward event exists on the rewarded format only, so it is connected outside the
        // loop.
        first.rewarded.OnAdReceivedRewardEvent.AddListener([this](const std::string&, const AdReward& r, const AdInfo&) {
            watcher->Note("reward " + std::to_string(r.amount) + " " + r.label);
        });
        // The entries start with "view", which keeps them apart from those of full-screen ads in
        // the same log.
        for (auto* ev : {&first.banner, &first.mrec}) {
            ev->OnAdLoadedEvent.AddListener(note("view loaded"));
            ev->OnAdLoadFailedEvent.AddListener(failed("view load failed"));
            ev->OnAdClickedEvent.AddListener(note("view clicked"));
            ev->OnAdRevenuePaidEvent.AddListener(
                [this](const std::string&, const AdInfo& info) { watcher->Note("revenue " + info.adFormat); });
        }
    }

    // A first-network full-screen ad of `unit` loaded and ready.
    void LoadInterstitial(const std::string& unit = "inter") {
        first.LoadInterstitial(unit);
        // A failed assertion in a helper leaves only the helper: the test goes on, with the
        // failure recorded.
        ASSERT_TRUE(w.StepUntil([&] { return first.IsInterstitialReady(unit); }, 10));
    }
    // Loads an ad of the second network and connects its events to the watcher. Returns null if
    // none arrives within the limit, so callers check the result before they use it.
    std::shared_ptr<InterstitialAd> LoadSecondInterstitial() {
        // The wait below ends when this is set, so an ad left from an earlier load would end it at
        // once.
        watcher->interstitial.reset();
        InterstitialAd::Load("inter-2", AdRequest{}, OnMainThread(watcher, &AdWatcher::InterstitialLoaded));
        w.StepUntil([&] { return watcher->interstitial != nullptr; }, 10);
        auto ad = watcher->interstitial;
        if (ad) {
            // Connected only after the load, because the events belong to the ad object and not to
            // the network. An ad loaded in another way logs none of these unless its test adds
            // listeners.
            ad->OnAdFullScreenContentOpened.AddListener(OnMainThread(watcher, &AdWatcher::Opened));
            ad->OnAdFullScreenContentClosed.AddListener(OnMainThread(watcher, &AdWatcher::Closed));
            ad->OnAdFullScreenContentFailed.AddListener(OnMainThread(watcher, &AdWatcher::Failed));
            ad->OnAdPaid.AddListener(OnMainThread(watcher, &AdWatcher::Paid));
        }
        return ad;
    }
    // The current frame as text, or one near it: after Step(2), Frame(-1) is the first of the two
    // frames and Frame() the second.
    std::string Frame(int64_t offset = 0) const { return std::to_string(w.engine.frameCount() + offset); }
    // Returns the entries since the last call and leaves the log empty.
    std::vector<std::string> TakeLog() { return std::exchange(watcher->log, {}); }

    // Members are initialised in the order they are declared, so the world must come first: the
    // watcher is made in it. It is also destroyed last, after the other members.
    TestWorld w;
    AdWatcher* watcher = w.Add<AdWatcher>(w.Make("Watcher"));
    SimFirstNetwork& first = SimFirstNetwork::Current();
    SimSecondNetwork& second = SimSecondNetwork::Current();
    AdScreen& screen = AdScreen::Current();
    ServiceSettings& settings = ServiceSettings::Current();
};

// As on the phone: the ad takes the application's focus when it shows, and closing it gives
// the focus back in the frame of its closed event and before it.
TEST_F(AdNetworkSimTest, AFirstNetworkAdTakesTheFocusAndGivesItBackBeforeItsHiddenEvent) {
    LoadInterstitial();
    // Drops the entry of the load, so that the next check sees only what the show causes.
    TakeLog();
    first.ShowInterstitial("inter");
    // The screen is covered as soon as the call returns; the focus change and the events wait for
    // the next step.
    EXPECT_TRUE(screen.Covered());
    w.Step();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{Frame() + " focus lost", Frame() + " revenue INTER 0.0040"}));
    EXPECT_FALSE(w.engine.HasFocus());
    // Some frames with nothing to report, so that closing is clearly the cause of what follows.
    w.Step(5);
    ASSERT_TRUE(screen.Close());
    EXPECT_FALSE(screen.Covered());
    w.Step();
    // Both entries carry the same frame, and their order matters: the game has its focus back when
    // it hears that the ad is hidden.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{Frame() + " focus gained", Frame() + " hidden"}));
    EXPECT_FALSE(first.IsInterstitialReady("inter")) << "a shown ad is used up";
    EXPECT_EQ(Trace::Texts("ad"),
              (std::vector<std::string>{"first network interstitial shown", "first network interstitial closed"}));
}

TEST_F(AdNetworkSimTest, ASecondNetworkAdTakesTheFocusAndGivesItBackBeforeItsClosedHandlerRuns) {
    auto ad = LoadSecondInterstitial();
    ASSERT_TRUE(ad);
    // Compared with the check after the close, this shows that it is the showing that uses the ad
    // up.
    EXPECT_TRUE(ad->CanShowAd());
    TakeLog();
    ad->Show();
    w.Step();
    // Raised on the network's thread in this frame, handled on the main thread in the next.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{Frame() + " focus lost"}));
    w.Step();
    // The focus was lost in the frame before. Opened and paid were raised then as well, but pass
    // through the main thread's queue, so they carry the later frame.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{Frame() + " opened", Frame() + " paid 3000 USD"}));
    ASSERT_TRUE(screen.Close());
    // Two steps are needed: the focus returns in the first, and the closed handler runs in the
    // second.
    w.Step(2);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{Frame(-1) + " focus gained", Frame() + " closed"}));
    EXPECT_FALSE(ad->CanShowAd()) << "it shows once";
    // Includes the entry of the load, since the list of threads is not emptied by TakeLog.
    for (auto id : watcher->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// The player closed it, so its closed event is owed: destroying the ad (and letting it go)
// before the event arrives does not lose it. A destroyed ad says nothing else.
TEST_F(AdNetworkSimTest, AClosedEventOwedArrivesThoughTheAdIsDestroyedAndDroppedBeforeIt) {
    auto ad = LoadSecondInterstitial();
    ASSERT_TRUE(ad);
    ad->Show();
    w.Step(2);
    TakeLog();
    ASSERT_TRUE(screen.Close());
    // Destroyed and released by both holders, the test and the watcher, with no step since the
    // close. The closed event can then reach the handler only if something else keeps what it
    // needs.
    ad->Destroy();
    ad.reset();
    watcher->interstitial.reset();
    w.Step(2);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{Frame(-1) + " focus gained", Frame() + " closed"}));

    ad = LoadSecondInterstitial();
    ASSERT_TRUE(ad);
    TakeLog();
    ad->Show();
    // No step between the show and this call, so the ad goes before its opened event is handled.
    // Focus is lost and regained in the first of the three frames below, hence Frame(-2) for both.
    ad->Destroy();
    w.Step(3);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{Frame(-2) + " focus lost", Frame(-2) + " focus gained"}))
        << "destroyed while it showed: nothing opens, and no close is owed";
    EXPECT_FALSE(screen.Covered());
}

TEST_F(AdNetworkSimTest, AFullScreenShowWhileAnotherIsUpFailsToDisplayAndThatAdIsUsedUp) {
    LoadInterstitial();
    first.LoadRewardedAd("rewarded");
    auto other = LoadSecondInterstitial();
    // Checks both at once: the second ad was returned, and the rewarded one became ready while the
    // other loads were being stepped.
    ASSERT_TRUE(other && first.IsRewardedAdReady("rewarded"));
    TakeLog();
    first.ShowInterstitial("inter");
    // The interstitial is up from the line before, so this show and the next must both fail, one
    // for each network.
    first.ShowRewardedAd("rewarded");
    other->Show();
    // Already true before a step is made: the failed attempt uses the ad up at once, and the event
    // reports it later.
    EXPECT_FALSE(first.IsRewardedAdReady("rewarded"));
    EXPECT_FALSE(other->CanShowAd());
    w.Step(2);
    const std::vector<std::string> log = TakeLog();
    // Searched for and not compared as a whole, because the log also holds the focus and revenue
    // entries of the ad that did show. The first network reports in the first of the two frames,
    // the second one in the next.
    EXPECT_NE(std::find(log.begin(), log.end(), Frame(-1) + " display failed AlreadyShowing: another ad is already showing"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), Frame() + " failed: another ad is already showing"), log.end());
    // The ad that was up first stays, and the failed ones leave nothing on the screen.
    EXPECT_EQ(screen.Describe(), (std::vector<std::string>{"first network interstitial, over the whole screen"}));
    EXPECT_EQ(Trace::Texts("ad"),
              (std::vector<std::string>{"first network interstitial shown",
                                        "first network rewarded video failed to show: another ad is already showing",
                                        "second network interstitial failed to show: another ad is already showing"}));
    // A show of nothing ready fails too, and a failed second-network ad cannot be shown again.
    ASSERT_TRUE(screen.Close());
    first.ShowInterstitial("inter");
    // The reason differs from the first failure. The screen is free by now, so the message says
    // that this ad cannot be shown, not that another is showing.
    other->Show();
    w.Step(2);
    const std::vector<std::string> after = TakeLog();
    EXPECT_NE(std::find(after.begin(), after.end(), Frame(-1) + " display failed AdNotReady: the ad is not ready"), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), Frame() + " failed: the ad cannot be shown"), after.end());
    EXPECT_FALSE(screen.Covered());
}

TEST_F(AdNetworkSimTest, AShowPatternOfFailUsesTheReadyAdUp) {
    // The first show fails and the second works; a pattern is used up one entry at a time.
    settings.firstNetwork.interstitial.show = {AdShow::fail, AdShow::show};
    settings.firstNetwork.interstitial.showErrorMessage = "the player is not there";
    LoadInterstitial();
    TakeLog();
    first.ShowInterstitial("inter");
    EXPECT_FALSE(screen.Covered());
    w.Step();
    // The text is the one set above. There is no "focus lost" entry, since the ad never came on
    // the screen.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{Frame() + " display failed DisplayFailed: the player is not there"}));
    EXPECT_FALSE(first.IsInterstitialReady("inter"));
    // A new load is needed, because the failed show used up the ready ad.
    LoadInterstitial();
    first.ShowInterstitial("inter");
    EXPECT_TRUE(screen.Covered()) << "the last entry repeats";
}

// One fill pattern with the answers expected from each network. The texts differ because the first
// network reports a code and a message, the second a message only.
struct FillCase {
    const char* name;
    std::vector<AdFill> pattern;
    std::vector<std::string> firstNetwork;   // the answers to five loads
    std::vector<std::string> secondNetwork;  // the same
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Takes the fixture and the parameter from separate bases, as AdNetworkSimTest already derives
// from testing::Test. WithParamInterface adds only the parameter.
class FillPatternTest : public AdNetworkSimTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillPatternTest, EachLoadTakesTheNextAnswerAndTheLastRepeats) {
    const FillCase& c = GetParam();
    settings.firstNetwork.interstitial.fill = c.pattern;
    // Only the first network's answers show a code, so the second has just its message set.
    settings.firstNetwork.interstitial.errorCode = AdErrorCode::NetworkError;
    settings.firstNetwork.interstitial.errorMessage = "server trouble";
    settings.secondNetwork.interstitial.fill = c.pattern;
    settings.secondNetwork.interstitial.errorMessage = "server trouble";
    std::vector<std::string> firstAnswers, secondAnswers;
    // Five loads against patterns of at most three entries, so the last entry has to repeat at
    // least twice.
    for (int i = 0; i < 5; ++i) {
        TakeLog();
        first.LoadInterstitial("inter");
        // Enough for the two frames of loading. The second network gets four steps below, one more
        // for the pass through the main thread.
        w.Step(3);
        // Cuts off the frame number: for "12 loaded" the space is at index 2, so the rest from
        // index 3 is "loaded".
        for (const std::string& line : TakeLog()) firstAnswers.push_back(line.substr(line.find(' ') + 1));
        InterstitialAd::Load("inter-2", AdRequest{}, OnMainThread(watcher, &AdWatcher::InterstitialLoaded));
        w.Step(4);
        for (const std::string& line : TakeLog()) secondAnswers.push_back(line.substr(line.find(' ') + 1));
    }
    EXPECT_EQ(firstAnswers, c.firstNetwork);
    EXPECT_EQ(secondAnswers, c.secondNetwork);
}

// What the log holds after the frame number is cut off; the error message in them must match the
// one set in the test.
const std::string kNoFill = "load failed NoFill: no fill", kError = "load failed NetworkError: server trouble",
                  kLoaded = "loaded";
const std::string kNoFill2 = "no ad: no fill", kError2 = "no ad: server trouble";

// The name of a case becomes part of the test's name unchanged, so it may hold only letters,
// digits and underscores and must not be used twice.
INSTANTIATE_TEST_SUITE_P(Patterns, FillPatternTest,
                         ::testing::Values(FillCase{"empty",
                                                    {},
                                                    {kLoaded, kLoaded, kLoaded, kLoaded, kLoaded},
                                                    {kLoaded, kLoaded, kLoaded, kLoaded, kLoaded}},
                                           FillCase{"nofill",
                                                    {AdFill::nofill},
                                                    {kNoFill, kNoFill, kNoFill, kNoFill, kNoFill},
                                                    {kNoFill2, kNoFill2, kNoFill2, kNoFill2, kNoFill2}},
                                           FillCase{"nofill_error_fill",
                                                    {AdFill::nofill, AdFill::error, AdFill::fill},
                                                    {kNoFill, kError, kLoaded, kLoaded, kLoaded},
                                                    {kNoFill2, kError2, kLoaded, kLoaded, kLoaded}},
                                           FillCase{"fill_error",
                                                    {AdFill::fill, AdFill::error},
                                                    {kLoaded, kError, kError, kError, kError},
                                                    {kLoaded, kError2, kError2, kError2, kError2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdNetworkSimTest, LoadsAnsweredOfflineAreNetworkErrorsAndEmptyUnitsAreErrors) {
    first.LoadInterstitial("inter");
    InterstitialAd::Load("inter-2", AdRequest{}, OnMainThread(watcher, &AdWatcher::InterstitialLoaded));
    // Comes after both requests and before their two frames are over. The loads still fail, so the
    // connection matters when the answer is given and not only when it is asked for.
    Application::SetReachability(NetworkReachability::NotReachable);
    w.Step(4);
    first.LoadAppOpenAd("");
    AppOpenAd::Load("", AdRequest{}, OnMainThread(watcher, &AdWatcher::AppOpenLoaded));
    first.SetSdkKey("");
    first.InitializeSdk();
    w.Step(3);
    std::vector<std::string> answers;
    for (const std::string& line : TakeLog()) answers.push_back(line.substr(line.find(' ') + 1));
    // Four answers for the four loads. Starting the first network adds none; its refusal is found
    // in the engine's log, as the single warning below.
    EXPECT_EQ(answers, (std::vector<std::string>{"load failed NoNetwork: no network connection", "no ad: no network connection",
                                                 "load failed InvalidAdUnit: the ad unit identifier is empty",
                                                 "no ad: the ad unit identifier is empty"}));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "First ad network: no SDK key is set, so the network does not start"), 1);
}

// The reward comes at most once a show, only after watchSeconds of real time on the screen,
// and before the video closes.
TEST_F(AdNetworkSimTest, ARewardedVideoEarnsItsRewardOnceWhenWatchedLongEnough) {
    settings.firstNetwork.rewarded.watchSeconds = 1;
    settings.firstNetwork.rewarded.rewardLabel = "coins";
    settings.firstNetwork.rewarded.rewardAmount = 50;
    // Loads a rewarded ad, shows it for the given time, closes it and returns what was heard
    // without frame numbers. The load's own entry is dropped before the show, and the two steps
    // after the close let the last events arrive.
    auto watch = [&](double seconds) {
        first.LoadRewardedAd("rewarded");
        w.StepUntil([&] { return first.IsRewardedAdReady("rewarded"); }, 10);
        TakeLog();
        first.ShowRewardedAd("rewarded");
        w.StepSeconds(seconds);
        screen.Close();
        w.Step(2);
        std::vector<std::string> heard;
        for (const std::string& line : TakeLog()) heard.push_back(line.substr(line.find(' ') + 1));
        return heard;
    };
    // Half a second is less than the one second needed, so there is no reward, yet the revenue of
    // the show is still paid.
    EXPECT_EQ(watch(0.5), (std::vector<std::string>{"focus lost", "revenue REWARDED 0.0120", "focus gained", "hidden"}));
    // Three seconds is three times what is needed and still gives one reward, placed before the
    // focus returns.
    EXPECT_EQ(watch(3),
              (std::vector<std::string>{"focus lost", "revenue REWARDED 0.0120", "reward 50 coins", "focus gained", "hidden"}));
    const auto ad = Trace::Texts("ad");
    // Counted over both shows: none from the first, one from the second.
    EXPECT_EQ(std::count(ad.begin(), ad.end(), "first network rewarded video reward earned"), 1);
}

TEST_F(AdNetworkSimTest, AppOpenAdsOfBothNetworksExpireFourHoursAfterTheyLoaded) {
    first.LoadAppOpenAd("open");
    AppOpenAd::Load("open-2", AdRequest{}, OnMainThread(watcher, &AdWatcher::AppOpenLoaded));
    ASSERT_TRUE(w.StepUntil([&] { return watcher->appOpen != nullptr; }, 10));
    // Asked for first and ready by now, although only the second network's ad was waited for.
    ASSERT_TRUE(first.IsAppOpenAdReady("open"));
    const double start = Clock::StartUtcSeconds();
    // The clock runs on with real time; moving its start moves the time.
    Clock::Configure(start + 4 * 3600 - 1, 0);
    EXPECT_TRUE(first.IsAppOpenAdReady("open"));
    EXPECT_TRUE(watcher->appOpen->CanShowAd());
    // Moves the start by the full 14400 seconds. Since the ads loaded after the original start,
    // the time the test itself has run makes up the difference.
    Clock::Configure(start + 4 * 3600, 0);
    EXPECT_FALSE(first.IsAppOpenAdReady("open"));
    EXPECT_FALSE(watcher->appOpen->CanShowAd());
    first.ShowAppOpenAd("open");
    // Connected here because this ad did not come from LoadSecondInterstitial, which would have
    // done it.
    watcher->appOpen->OnAdFullScreenContentFailed.AddListener(OnMainThread(watcher, &AdWatcher::Failed));
    watcher->appOpen->Show();
    w.Step(2);
    EXPECT_FALSE(screen.Covered());
    const auto log = TakeLog();
    // Only the second network's reason is looked for; that the first network's ad did not show
    // either follows from the uncovered screen.
    EXPECT_NE(std::find(log.begin(), log.end(), Frame() + " failed: the ad has expired"), log.end());
}

// A view is on the screen while it is shown (the first network's) or not hidden (the second
// network's) and loaded; each time it comes on it earns once.
TEST_F(AdNetworkSimTest, BannersAreOnScreenOnceLoadedAndShownAndEarnAtEachAppearance) {
    first.CreateBanner("banner", BannerPosition::TopCenter);
    w.Step(3);
    EXPECT_TRUE(screen.Describe().empty()) << "a first-network banner is created hidden";
    // Four calls without a step between them. The trace below has an entry for each one, so they
    // are carried out in turn and not merged into the final state.
    first.ShowBanner("banner");
    first.UpdateBannerPosition("banner", BannerPosition::BottomLeft);
    first.HideBanner("banner");
    first.ShowBanner("banner");
    w.Step();
    // Made without a call to show it: a view of the second network appears once it has loaded. Its
    // paid listener is the only one added, so that is the only event heard from it.
    auto banner2 = second.CreateBannerView("banner-2", AdSize::Banner, AdPosition::Bottom);
    banner2->OnAdPaid.AddListener(OnMainThread(watcher, &AdWatcher::Paid));
    banner2->LoadAd(AdRequest{});
    w.Step(4);
    EXPECT_EQ(screen.Describe(),
              (std::vector<std::string>{"first network banner at bottom left", "second network banner at bottom"}));
    banner2->SetPosition(AdPosition::Top);
    // Takes the view off the screen, which the trace reports as hidden.
    banner2->Destroy();
    first.CreateMRec("mrec", AdViewPosition::BottomLeft);
    first.ShowMRec("mrec");
    w.Step(3);
    first.HideMRec("mrec");
    EXPECT_EQ(Trace::Texts("ad"),
              (std::vector<std::string>{"first network banner shown at top centre", "first network banner moved to bottom left",
                                        "first network banner hidden", "first network banner shown at bottom left",
                                        "second network banner shown at bottom", "second network banner moved to top",
                                        "second network banner hidden", "first network medium rectangle shown at bottom left",
                                        "first network medium rectangle hidden"}));
    std::vector<std::string> heard;
    for (const std::string& line : TakeLog()) heard.push_back(line.substr(line.find(' ') + 1));
    // The first banner earns twice, as it was shown, hidden and shown again. Moving the second one
    // earned nothing more: it is paid once.
    EXPECT_EQ(heard, (std::vector<std::string>{"view loaded", "revenue BANNER", "revenue BANNER", "paid 200 USD", "view loaded",
                                               "revenue MREC"}));
}

TEST_F(AdNetworkSimTest, ClicksReachTheAdOnTheScreenOnly) {
    first.CreateBanner("banner", BannerPosition::TopCenter);
    first.ShowBanner("banner");
    w.Step(3);
    EXPECT_FALSE(screen.Click()) << "no full-screen ad";
    // A click on a kind of view that is not on the screen reports false and raises nothing.
    EXPECT_FALSE(screen.ClickView(AdScreen::View::MediumRectangle));
    EXPECT_TRUE(screen.ClickView(AdScreen::View::Banner));
    LoadInterstitial();
    first.ShowInterstitial("inter");
    // Clicked before the step that reports the show, yet "clicked" comes after the focus and
    // revenue entries.
    EXPECT_TRUE(screen.Click());
    w.Step();
    std::vector<std::string> heard;
    for (const std::string& line : TakeLog()) heard.push_back(line.substr(line.find(' ') + 1));
    // "view clicked" stands before "loaded" because the banner's click is delivered in the frames
    // that LoadInterstitial steps through.
    EXPECT_EQ(heard, (std::vector<std::string>{"view loaded", "revenue BANNER", "view clicked", "loaded", "focus lost",
                                               "revenue INTER 0.0040", "clicked"}));
    EXPECT_TRUE(screen.Covered()) << "a click leaves the ad up";
}

// The second network raises on its own thread; what the handlers post runs on the main thread
// in the next frame.
TEST_F(AdNetworkSimTest, TheSecondNetworkRaisesOnItsThreadAndHandlersRunOnTheMainThread) {
    // Makes the network's own adapter report not ready, while the partner's adapter is ready, so
    // one status holds both outcomes.
    settings.secondNetwork.initializes = false;
    settings.secondNetwork.notReadyDescription = "timed out";
    settings.secondNetwork.adapters = {{"partner.MediationAdapter", true, "ok"}};
    std::thread::id raisedOn;
    int64_t raisedIn = -1;
    // Made here, on the main thread, and called below on the network's thread; calling it posts
    // the work and does not run it there.
    auto handler = OnMainThread(watcher, &AdWatcher::Initialized);
    // A plain lambda, not wrapped in OnMainThread, so it runs where the network raises and can
    // note that thread and frame. It writes to locals of the test, which must outlive the call.
    second.Initialize([&](const InitializationStatus& status) {
        raisedOn = std::this_thread::get_id();
        raisedIn = Engine::Current().frameCount();
        handler(status);
    });
    w.Step(4);
    EXPECT_NE(raisedOn, std::this_thread::get_id());
    EXPECT_EQ(raisedOn, second.threadId());
    // Checked before the entries are read by index. It also shows that the status arrives once.
    ASSERT_EQ(watcher->log.size(), 1u);
    // One frame after the raise, as the posted handler waits for the next frame.
    EXPECT_EQ(watcher->log[0], std::to_string(raisedIn + 1) + " initialised: " + SimSecondNetwork::kCoreAdapter +
                                   " not ready (timed out) partner.MediationAdapter ready");
    EXPECT_EQ(watcher->threads[0], std::this_thread::get_id());
}

// The network's thread hands what it raised to the main thread in the same order every run.
std::vector<std::string> PlayAds() {
    // Each call has a world of its own, and the settings the run relies on are set again below, so
    // the second run does not build on the first.
    TestWorld w;
    auto* watcher = w.Add<AdWatcher>(w.Make("Watcher"));
    auto& s = ServiceSettings::Current();
    s.secondNetwork.initFrames = 1;
    s.secondNetwork.interstitial.loadFrames = 1;
    s.secondNetwork.appOpen.loadFrames = 1;
    // The first app-open load fails and the two after it succeed, so the run includes a failure as
    // well.
    s.secondNetwork.appOpen.fill = {AdFill::nofill, AdFill::fill};
    s.firstNetwork.interstitial.loadFrames = 1;
    auto& first = SimFirstNetwork::Current();
    first.interstitial.OnAdLoadedEvent.AddListener(
        [watcher](const std::string&, const AdInfo&) { watcher->Note("first loaded"); });
    first.interstitial.OnAdHiddenEvent.AddListener(
        [watcher](const std::string&, const AdInfo&) { watcher->Note("first hidden"); });
    SimSecondNetwork::Current().Initialize(OnMainThread(watcher, &AdWatcher::Initialized));
    // Nine loads asked for in one frame, taking turns between the networks and formats, so that
    // many answers fall due together and a change in their order would show.
    for (int i = 0; i < 3; ++i) {
        InterstitialAd::Load("inter-2", AdRequest{}, OnMainThread(watcher, &AdWatcher::InterstitialLoaded));
        AppOpenAd::Load("open-2", AdRequest{}, OnMainThread(watcher, &AdWatcher::AppOpenLoaded));
        first.LoadInterstitial("inter");
    }
    w.Step(3);
    first.ShowInterstitial("inter");
    w.Step(2);
    AdScreen::Current().Close();
    w.Step(2);
    std::vector<std::string> out = watcher->log;
    // The trace is added after the watcher's log, each event with its frame and channel, so a
    // shift by a single frame makes two runs differ.
    for (const auto& e : Trace::Events()) out.push_back(std::to_string(e.frame) + " " + e.channel + " " + e.text);
    return out;
}

TEST(AdNetworkSimRuns, TheSameRequestsGiveTheSameTraceTwice) {
    const auto a = PlayAds();
    const auto b = PlayAds();
    EXPECT_EQ(a, b);
    // Two empty runs would be equal too; the lower bound makes sure that something happened.
    EXPECT_GE(a.size(), 10u);
}

TEST(AdErrorCodeTest, CodesPrintByNameOrByNumber) {
    EXPECT_EQ(AdErrorCodeName(AdErrorCode::NoFill), "NoFill");
    // A value without a name is printed as its number, so an unknown code can still be read in a
    // log.
    EXPECT_EQ(AdErrorCodeName(static_cast<AdErrorCode>(7)), "7");
}

}  // namespace
