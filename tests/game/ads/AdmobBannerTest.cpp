/*
 * Checks how Ads_Manager requests, shows, hides and destroys its second network's banner, using a
 * simulated network. A request makes a view in the stored size and place; the view's events are
 * raised on the network's thread, wait in a queue and change the status when a step drains it on
 * the main thread. Tests compare whole sequences of log lines and network calls; TakeLog and
 * NewCalls empty what they read, so a bare call to either discards what the set-up left. The
 * status, the loaded flag and the ads gate are static, shared by all managers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/ads/AdsWorld.h"
#include "game/ads/CallLog.h"
#include "platform/core/Trace.h"
#include "platform/services/BannerView.h"
#include "platform/services/sim/AdScreen.h"
#include "platform/services/sim/SimAnalyticsClient.h"
#include "platform/services/sim/SimAttribution.h"

using namespace engine;
using testing_support::AdsWorld;
using A = Ads_ManagerTestAccess;
using Lines = std::vector<std::string>;

namespace {

const char* const kNoRequest = "QZ >> Admob:smallBanner: No Request Generated";
const char* const kLoadRequest = "QZ >> Admob:smallBanner:LoadRequest";

// Notes the thread each log line is written on.
class ThreadLog : public LogSink {
public:
    // The log is given a plain pointer to this object, so the destructor has to take the sink off
    // before the members go.
    ThreadLog() { Log::AddSink(this); }
    ~ThreadLog() override { Log::RemoveSink(this); }
    void Write(const LogEntry& entry) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(entry.text, std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so a caller can walk it while other threads go on
    // logging. Inside this class the name hides the Lines alias, hence the type spelled out.
    std::vector<std::pair<std::string, std::thread::id>> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::thread::id>> lines_;
};

// A manager whose second network is ready (its creation, on a device above the memory gate,
// let ads in and took the banner's size and place from its scene values).
class AdmobBannerTest : public ::testing::Test {
protected:
    AdmobBannerTest() {
        w.remote->AdBanner = true;
        A::isAdmobInitialized(m) = true;
        A::isAdmobBannerInitialized(m) = true;
    }

    // Another manager made as a scene makes it: `scene` sets its scene values before its
    // creation runs. It removes itself at the end of the frame, being a copy.
    Ads_Manager& Made(const std::function<void(Ads_Manager&)>& scene) {
        GameObject* go = w.Make("SceneManager", nullptr, false);
        auto* made = w.Add<Ads_Manager>(go);
        made->remoteSetting = w.remote;
        made->ADMOB_ID = m.ADMOB_ID;
        scene(*made);
        go->SetActive(true);
        return *made;
    }

    // What the game asked of the second network since the last call.
    Lines NewCalls() { return calls.Take(); }
    // A view requested and loaded.
    void Loaded() {
        m.LoadAdmobSmallBanner();
        ASSERT_TRUE(w.StepUntil([] { return Ads_Manager::isSmallBannerLoaded; }, 10));
    }

    // The order matters: m refers into w and calls is set up from w's second network, so w must be
    // built first and go last.
    AdsWorld w;
    Ads_Manager& m = *w.manager;
    testing_support::CallLog calls{w.second().calls()};
};

TEST_F(AdmobBannerTest, TheSizeSettingGivesTheNetworksSizeAndAnyOtherValueLeavesItAsItWas) {
    struct Case {
        BannerSize setting;
        const char* size;
    };
    // The order of the rows matters: 4 and -1 follow Adaptive and must leave it in place. A fall
    // back to the 320x50 of an unchanged manager would show up as a different text.
    const Case cases[] = {
        {BannerSize::LeaderBoard, "728x90"},
        {BannerSize::Small, "320x50"},
        {BannerSize::Smart, "smart"},
        {BannerSize::Adaptive, "adaptive at full width"},
        {static_cast<BannerSize>(4), "adaptive at full width"},
        {static_cast<BannerSize>(-1), "adaptive at full width"},
    };
    // The creation step itself, so that a value the scene files cannot hold shows it keeps the
    // size there was.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        m._AdmobBannerSize = c.setting;
        A::ApplyAdmobBannerSettings(m);
        ASSERT_TRUE(A::bannerSize(m).has_value());
        EXPECT_EQ(A::bannerSize(m)->Describe(), c.size);
    }
    m.LoadAdmobSmallBanner();
    EXPECT_EQ(NewCalls().front(), "CreateBannerView second-banner adaptive at full width Top");
}

// A manager takes its banner's size and place from its scene values when it is made.
TEST_F(AdmobBannerTest, AManagerMadeByASceneRequestsItsViewInTheSizeAndPlaceTheSceneGave) {
    Ads_Manager& made = Made([](Ads_Manager& scene) {
        scene._AdmobBannerSize = BannerSize::LeaderBoard;
        scene._AdmobBannerPos = BannerPos::BottomLeft;
    });
    // The fixture made only m ready, so the copy needs the flag set for itself before its request
    // can pass.
    A::isAdmobInitialized(made) = true;
    made.LoadAdmobSmallBanner();
    EXPECT_EQ(NewCalls().front(), "CreateBannerView second-banner 728x90 BottomLeft");
}

// The scene's place, at creation, by SetBannerPos and by a show with a place: one table, and
// a value outside it keeps the place there was.
TEST_F(AdmobBannerTest, ThePositionSettingGivesTheNetworksPlaceAndAnyOtherValueLeavesItAsItWas) {
    struct Case {
        BannerPos setting;
        AdPosition position;
    };
    const Case cases[] = {
        {BannerPos::Bottom, AdPosition::Bottom},
        {BannerPos::Top, AdPosition::Top},
        {BannerPos::TopLeft, AdPosition::TopLeft},
        {BannerPos::TopRight, AdPosition::TopRight},
        {BannerPos::BottomLeft, AdPosition::BottomLeft},
        {BannerPos::BottomRight, AdPosition::BottomRight},
        {static_cast<BannerPos>(6), AdPosition::BottomRight},
        {static_cast<BannerPos>(-1), AdPosition::BottomRight},
    };
    struct Way {
        const char* name;
        std::function<void(BannerPos)> set;
    };
    const Way ways[] = {
        {"at creation", [&](BannerPos p) { m._AdmobBannerPos = p; A::ApplyAdmobBannerSettings(m); }},
        {"SetBannerPos", [&](BannerPos p) { m.SetBannerPos(p); }},
        {"a show", [&](BannerPos p) { m.ShowAdmobSmallBanner(p); }},
    };
    for (const Way& way : ways) {
        // Center is in no row, so the first row passes only if the way under test really writes
        // the place. Later rows build on one another: 6 and -1 expect the BottomRight left by the
        // row before them.
        A::AdmobBannerPos(m) = AdPosition::Center;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.name) + " " + std::to_string(static_cast<int>(c.setting)));
            // No frame is stepped here, so no view has loaded; a show still stores the place asked
            // for.
            way.set(c.setting);
            EXPECT_EQ(A::AdmobBannerPos(m), c.position);
        }
    }
}

// The load request's tests, in their order: the first four log that no request was made,
// the next two stop without a word.
TEST_F(AdmobBannerTest, ALoadRequestPassesItsTestsInTheirOrder) {
    // Fields left out of a row keep these defaults, which describe a request that goes through. A
    // row names what stands in its way and the log and status that result.
    struct Case {
        const char* name;
        bool initialized = true, loaded = false;
        AdLoadingStatus status = AdLoadingStatus::NotLoaded;
        AdType ads = AdType::Ads;
        bool online = true, adBanner = true;
        Lines log = {kLoadRequest};
        AdLoadingStatus after = AdLoadingStatus::Loading;
    };
    // Rows with two obstacles fix the order. The network that is not ready is also offline, and
    // the logged line shows that readiness is tested first: with the offline test ahead of it, the
    // log would be empty. In the same way a loaded banner is tested before the switch, and the
    // memory gate before being offline.
    const Case cases[] = {
        {"all pass"},
        {"after no inventory", true, false, AdLoadingStatus::NoInventory},
        {"the network not ready, offline too", false, false, AdLoadingStatus::NotLoaded, AdType::Ads, false, true, {kNoRequest}, AdLoadingStatus::NotLoaded},
        {"loaded already, with the switch off", true, true, AdLoadingStatus::Loaded, AdType::Ads, true, false, {kNoRequest}, AdLoadingStatus::Loaded},
        {"loading", true, false, AdLoadingStatus::Loading, AdType::Ads, true, true, {kNoRequest}, AdLoadingStatus::Loading},
        {"below the memory gate, offline too", true, false, AdLoadingStatus::NotLoaded, AdType::NoAds, false, true, {kNoRequest}, AdLoadingStatus::NotLoaded},
        {"offline", true, false, AdLoadingStatus::NoInventory, AdType::Ads, false, true, {}, AdLoadingStatus::NoInventory},
        {"switched off", true, false, AdLoadingStatus::NotLoaded, AdType::Ads, true, false, {}, AdLoadingStatus::NotLoaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        Ads_Manager& manager = *world.manager;
        A::isAdmobInitialized(manager) = c.initialized;
        // These are static and outlive a world, so they are set for each row, after its world is
        // made; otherwise values left by the row before could decide the result.
        Ads_Manager::isSmallBannerLoaded = c.loaded;
        Ads_Manager::smallBannerStatus = c.status;
        Ads_Manager::adsStatus = c.ads;
        AdsWorld::Online(c.online);
        world.remote->AdBanner = c.adBanner;
        manager.LoadAdmobSmallBanner();
        EXPECT_EQ(AdsWorld::TakeLog(), c.log);
        EXPECT_EQ(Ads_Manager::smallBannerStatus, c.after);
        // Calls are expected only where the status moves to Loading. The "loading" row also ends
        // in Loading but began there, so its list is empty. A new view is hidden right after its
        // load is asked for, because isShowBanner is not set.
        const Lines made = c.after == AdLoadingStatus::Loading && c.status != AdLoadingStatus::Loading
                               ? Lines{"CreateBannerView second-banner 320x50 Top", "BannerView.LoadAd second-banner",
                                       "BannerView.Hide second-banner"}
                               : Lines{};
        EXPECT_EQ(world.second().calls(), made);
    }
}

TEST_F(AdmobBannerTest, AViewToBeShownAtOnceComesOnTheScreenWhenLoadedAndItsHandlersKeepTheStatus) {
    // With this set the request does not hide the new view, so it appears once loaded. The place
    // has to be set before the request for the view to be made at the bottom.
    m.isShowBanner = true;
    m.SetBannerPos(BannerPos::Bottom);
    Loaded();
    EXPECT_EQ(NewCalls(), (Lines{"CreateBannerView second-banner 320x50 Bottom", "BannerView.LoadAd second-banner"}));
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
    w.Step(3);
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{kLoadRequest, "QZ >> Admob:smallBanner:Loaded.", "QZ >> Admob:smallBanner:Displayed",
                                          "QZ >> Admob:smallBanner:Displayed recorded an impression",
                                          "Banner ad received a paid event. (currency: USD, value: 200"}));
    EXPECT_EQ(Trace::Texts("ad"), Lines{"second network banner shown at bottom"});
    EXPECT_TRUE(SimAnalyticsClient::Current().events().empty()) << "this network's revenue is only logged";
    EXPECT_TRUE(SimAttribution::Current().records().empty());
    m.LoadAdmobSmallBanner();
    EXPECT_EQ(AdsWorld::TakeLog(), Lines{kNoRequest}) << "loaded already";
}

TEST_F(AdmobBannerTest, AFailedLoadLeavesNoInventoryAndTheNextRequestMakesANewView) {
    // Answers are used in order, one to a load: the first request gets no fill and the second
    // succeeds.
    ServiceSettings::Current().secondNetwork.banner.fill = {AdFill::nofill, AdFill::fill};
    m.LoadAdmobSmallBanner();
    w.Step(3);
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{kLoadRequest, "QZ >> Admob:smallBanner:NoInventory :: no fill"}));
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NoInventory);
    EXPECT_FALSE(m.IsAdmobSmallBannerReady());
    EXPECT_TRUE(m.IsBannerAdAvailable()) << "the view stays until a new request";
    NewCalls();
    m.LoadAdmobSmallBanner();
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{kLoadRequest, "QZ >> Admob:smallBanner : Destroyed"}));
    // The old view is destroyed before its successor is made, so the manager does not hold two at
    // once.
    EXPECT_EQ(NewCalls(), (Lines{"BannerView.Destroy second-banner", "CreateBannerView second-banner 320x50 Top",
                                 "BannerView.LoadAd second-banner", "BannerView.Hide second-banner"}));
    w.Step(2);
    EXPECT_TRUE(m.IsAdmobSmallBannerReady());
    EXPECT_TRUE(Trace::Texts("ad").empty()) << "hidden at once, and nothing shows it";
}

// The view raises its events on the network's thread; each handler runs on the main thread,
// at the next drain of its queue.
TEST_F(AdmobBannerTest, TheViewsEventsAreHandledOnTheMainThread) {
    ThreadLog threads;
    m.LoadAdmobSmallBanner();
    auto view = A::banner(m);
    ASSERT_TRUE(view);
    std::thread::id raisedOn;
    // The test's own listener runs where the view raises the event, on the network's thread,
    // unlike the manager's handlers. The thread started below raises OnAdLoaded again and
    // overwrites raisedOn, so the two checks must stay ahead of it.
    view->OnAdLoaded.AddListener([&raisedOn] { raisedOn = std::this_thread::get_id(); });
    w.Step(2);
    EXPECT_EQ(raisedOn, w.second().threadId());
    EXPECT_NE(raisedOn, std::this_thread::get_id());

    // Every event, as another thread would raise it.
    AdsWorld::TakeLog();
    std::thread network([view] {
        view->OnAdLoadFailed.Invoke(LoadAdError{{"gone"}});
        view->OnAdLoaded.Invoke();
        view->OnAdImpressionRecorded.Invoke();
        view->OnAdClicked.Invoke();
        view->OnAdFullScreenContentOpened.Invoke();
        view->OnAdFullScreenContentClosed.Invoke();
        view->OnAdPaid.Invoke(AdValue{"EUR", 1500});
    });
    // Once joined, all seven events have been raised, so an empty log means that they wait in the
    // queue, not that they are still to come. The step after it drains them in the order they were
    // raised.
    network.join();
    EXPECT_EQ(AdsWorld::TakeLog(), Lines{}) << "nothing is handled on the network's thread";
    w.Step();
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{"QZ >> Admob:smallBanner:NoInventory :: gone", "QZ >> Admob:smallBanner:Loaded.",
                                          "QZ >> Admob:smallBanner:Displayed", "QZ >> Admob:smallBanner:Displayed recorded an impression",
                                          "QZ >> Admob:smallBanner : Click.", "QZ >> Admob:smallBanner : Opening.",
                                          "QZ >> Admob:smallBanner : Closed.", "Banner ad received a paid event. (currency: EUR, value: 1500"}));
    const auto lines = threads.Lines();
    ASSERT_FALSE(lines.empty());
    for (const auto& [text, thread] : lines) EXPECT_EQ(thread, std::this_thread::get_id()) << text;
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown) << "this network's click leaves the next app-open ad alone";
}

TEST_F(AdmobBannerTest, AShowAsksNothingUnlessTheNetworkIsReadyAdsAreOnAndTheBannerSwitchIsOn) {
    struct Case {
        const char* name;
        bool bannerInitialized = true, initialized = true;
        AdType ads = AdType::Ads;
        bool online = true, adBanner = true;
    };
    const Case cases[] = {
        {"banner not initialised", false},
        {"network not initialised", true, false},
        {"below the memory gate", true, true, AdType::NoAds},
        {"offline", true, true, AdType::Ads, false},
        {"switched off", true, true, AdType::Ads, true, false},
    };
    // A view is loaded first, so a show that got past its tests would reach the network and leave
    // calls to find.
    Loaded();
    AdsWorld::TakeLog();
    NewCalls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All five conditions are written for each row, so nothing switched off by the row before
        // carries over.
        A::isAdmobBannerInitialized(m) = c.bannerInitialized;
        A::isAdmobInitialized(m) = c.initialized;
        Ads_Manager::adsStatus = c.ads;
        AdsWorld::Online(c.online);
        w.remote->AdBanner = c.adBanner;
        m.ShowAdmobSmallBanner();
        m.ShowAdmobSmallBanner(BannerPos::BottomLeft);
        EXPECT_EQ(AdsWorld::TakeLog(), Lines{});
        EXPECT_EQ(NewCalls(), Lines{});
        // Bottom left was asked for just above, so a place still at Top means that the conditions
        // are tested before the place is stored.
        EXPECT_EQ(A::AdmobBannerPos(m), AdPosition::Top) << "a show that does not happen moves nothing";
    }
}

TEST_F(AdmobBannerTest, AShowWithAViewBringsItWhereAskedAndWithoutOneRequestsIt) {
    // With no view there is nothing to show: the call turns into a request, and the new view is
    // made at the place asked for.
    m.ShowAdmobSmallBanner(BannerPos::TopRight);
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{"QZ >> Admob:smallBanner:ShowCall", "QZ >> Admob:smallBanner: No Ad Loaded", kLoadRequest}));
    EXPECT_EQ(NewCalls().front(), "CreateBannerView second-banner 320x50 TopRight");
    w.Step(2);
    AdsWorld::TakeLog();
    // The calls of one show when a view exists. SetPosition comes last and is made even if the
    // place is unchanged, as the second and third shows check.
    const Lines shown{"BannerView.Hide second-banner", "BannerView.Show second-banner", "BannerView.SetPosition BottomRight second-banner"};
    const Lines shownLog{"QZ >> Admob:smallBanner:ShowCall", "QZ >> Admob:smallBanner:Hide Previous", "QZ >> Admob:smallBanner:WillDisplay"};
    NewCalls();
    m.ShowAdmobSmallBanner(BannerPos::BottomRight);
    EXPECT_EQ(NewCalls(), shown);
    m.ShowAdmobSmallBanner(static_cast<BannerPos>(9));
    EXPECT_EQ(NewCalls(), shown) << "a place outside the table keeps the last one";
    m.ShowAdmobSmallBanner();
    EXPECT_EQ(NewCalls(), shown);
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{shownLog[0], shownLog[1], shownLog[2], shownLog[0], shownLog[1], shownLog[2], shownLog[0],
                                          shownLog[1], shownLog[2]}));
    m.HideAdmobSmallBanner();
    EXPECT_EQ(AdsWorld::TakeLog(), Lines{"QZ >> Admob:smallBanner:Hide"});
    // Each show takes the view off and puts it back: the network counts a new impression.
    EXPECT_EQ(Trace::Texts("ad"), (Lines{"second network banner shown at top right", "second network banner moved to bottom right",
                                         "second network banner hidden", "second network banner shown at bottom right",
                                         "second network banner hidden", "second network banner shown at bottom right",
                                         "second network banner hidden"}));
}

TEST_F(AdmobBannerTest, WithoutAViewHideAndDestroyDoNothingAndDestroyKeepsTheStatus) {
    m.HideAdmobSmallBanner();
    m.DestroyBannerAd();
    EXPECT_EQ(AdsWorld::TakeLog(), Lines{});
    EXPECT_EQ(NewCalls(), Lines{});
    Loaded();
    AdsWorld::TakeLog();
    m.DestroyBannerAd();
    EXPECT_EQ(AdsWorld::TakeLog(), Lines{"QZ >> Admob:smallBanner : Destroyed"});
    EXPECT_FALSE(m.IsBannerAdAvailable());
    // Destroying drops the view but not the status, so Loaded does not prove that a view exists;
    // IsBannerAdAvailable tells that. Disabling the manager, in the next test, does reset the
    // status.
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
    m.DestroyBannerAd();
    m.HideAdmobSmallBanner();
    EXPECT_EQ(AdsWorld::TakeLog(), Lines{});
}

// The status is one for every copy of the manager: a copy that goes resets it while the
// surviving manager's view is still there, and the next request replaces that view.
TEST_F(AdmobBannerTest, ACopyThatGoesResetsTheStatusAndTheNextRequestReplacesTheView) {
    Loaded();
    // A later scene brings a manager of its own: it removes itself at the frame's end.
    Made([](Ads_Manager&) {});
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
    w.Step();
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded);
    EXPECT_FALSE(Ads_Manager::isSmallBannerLoaded);
    EXPECT_TRUE(m.IsBannerAdAvailable());
    AdsWorld::TakeLog();
    NewCalls();
    // The status says NotLoaded while m still holds a view, so the request passes its tests and
    // has to destroy that view before making another.
    m.LoadAdmobSmallBanner();
    EXPECT_EQ(AdsWorld::TakeLog(), (Lines{kLoadRequest, "QZ >> Admob:smallBanner : Destroyed"}));
    EXPECT_EQ(NewCalls().front(), "BannerView.Destroy second-banner");

    // The view requested above has not loaded yet. Disabling the manager destroys it and takes the
    // status from Loading back to NotLoaded.
    m.SetEnabled(false);
    EXPECT_FALSE(m.IsBannerAdAvailable()) << "its own view goes when the manager is disabled";
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded);
    // Other tests see a view load within two frames, so after three a late answer would have
    // arrived and changed the status.
    w.Step(3);
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded) << "a destroyed view answers nothing";
}

}  // namespace
