/*
 * Checks how scripted player actions and simulated ads shut each other out. Ads are loaded and
 * shown through the simulated network, text lines are handed to the runner, and the result carries
 * either success or the exact reason for refusal. Ad callbacks write into the same notes as the
 * game objects, so one list shows both what the ad did and what reached the game. Loading takes
 * frames, so the world must be stepped between asking for an ad and acting on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InputWorld.h"
#include "platform/core/Trace.h"
#include "platform/input/WalkthroughRunner.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/AdScreen.h"
#include "platform/services/sim/SimFirstNetwork.h"

using namespace engine;
using input_test::InputWorld;
using input_test::notes;
using Notes = std::vector<std::string>;

namespace {

// InputWorld is a base class and is therefore complete before first and runner are set up. Its
// constructor also empties the notes before the ad listeners below can add to them.
class AdActionsTest : public ::testing::Test, public InputWorld {
protected:
    AdActionsTest() {
        auto& s = ServiceSettings::Current().firstNetwork;
        // Short loading times let the helpers below have their ads ready after two steps.
        s.interstitial.loadFrames = 1;
        s.banner.loadFrames = 1;
        s.mrec.loadFrames = 1;
        first.interstitial.OnAdHiddenEvent.AddListener([](const std::string&, const AdInfo&) { notes.push_back("hidden"); });
        first.interstitial.OnAdClickedEvent.AddListener([](const std::string&, const AdInfo&) { notes.push_back("ad clicked"); });
        first.banner.OnAdClickedEvent.AddListener([](const std::string&, const AdInfo&) { notes.push_back("banner clicked"); });
        first.mrec.OnAdClickedEvent.AddListener([](const std::string&, const AdInfo&) { notes.push_back("rectangle clicked"); });
    }
    // An interstitial over the whole screen, the focus gone with it.
    void InterstitialUp() {
        first.LoadInterstitial("inter");
        w.Step(2);
        first.ShowInterstitial("inter");
        w.Step();
        // Drops the focus loss and anything noted earlier, so a test that calls this sees only
        // what happens under the ad.
        notes.clear();
    }
    void ViewsUp() {
        first.CreateBanner("banner", BannerPosition::TopCenter);
        first.ShowBanner("banner");
        first.CreateMRec("mrec", AdViewPosition::BottomLeft);
        first.ShowMRec("mrec");
        // Created and shown is not enough for a click; these frames let both views finish loading.
        w.Step(2);
    }

    // What reached the world, each focus change once (every Notes component hears it).
    static Notes Heard() {
        Notes heard = notes;
        // Only neighbours that are equal are folded together, so a focus that is lost, regained
        // and lost again still gives three entries. The work is done on a copy, and notes stays as
        // it is.
        heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
        return heard;
    }

    SimFirstNetwork& first = SimFirstNetwork::Current();
    WalkthroughRunner runner;
};

TEST_F(AdActionsTest, ThePlayerClosesAndClicksWhatIsOnTheScreen) {
    ViewsUp();
    EXPECT_TRUE(runner.RunLine("ad click banner"));
    EXPECT_TRUE(runner.RunLine("ad click mrec"));
    InterstitialUp();
    EXPECT_TRUE(runner.RunLine("ad click"));
    EXPECT_TRUE(runner.RunLine("ad close"));
    // The focus returns before the hidden event is raised. The two clicks on the views are absent
    // because InterstitialUp cleared the notes after them.
    EXPECT_EQ(Heard(), (Notes{"ad clicked", "focus back", "hidden"}));
    EXPECT_TRUE(runner.RunLine("tap Canvas/Play")) << "the game takes taps again";
    const auto ad = Trace::Texts("ad");
    // The first two entries were traced before the banner was clicked, so the comparison starts at
    // the third.
    EXPECT_EQ(std::vector<std::string>(ad.begin() + 2, ad.end()),
              (std::vector<std::string>{"first network banner clicked", "first network medium rectangle clicked",
                                        "first network interstitial shown", "first network interstitial clicked",
                                        "first network interstitial closed"}));
}

struct UnderAdCase {
    const char* name;
    const char* line;
    const char* reason;
};

// The test framework finds this by its name and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const UnderAdCase& c, std::ostream* os) { *os << c.name; }

class UnderAnAd : public AdActionsTest, public ::testing::WithParamInterface<UnderAdCase> {};

TEST_P(UnderAnAd, TheGameTakesNoTouchWhileAFullScreenAdCoversIt) {
    const UnderAdCase& c = GetParam();
    ViewsUp();
    InterstitialUp();
    const ActionResult r = runner.RunLine(c.line);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, c.reason);
    // A refused action that had been queued all the same would take effect in these frames and
    // leave a note.
    w.Step(5);
    EXPECT_TRUE(notes.empty());
}

// ClickBanner is refused although ViewsUp did put a banner on the screen, because the interstitial
// lies over it. The last function turns each name into part of the test's name, which allows no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnderAnAd,
    ::testing::Values(UnderAdCase{"Tap", "tap Canvas/Play", "tap Canvas/Play: an ad covers the screen"},
                      UnderAdCase{"TapByLabel", "tap Play", "tap Play: an ad covers the screen"},
                      UnderAdCase{"Slide", "slide Canvas/Volume 0.5", "slide Canvas/Volume 0.5: an ad covers the screen"},
                      UnderAdCase{"Walk", "walk Goal", "walk Goal: an ad covers the screen"},
                      UnderAdCase{"Look", "look Shelf", "look Shelf: an ad covers the screen"},
                      UnderAdCase{"Use", "use Shelf", "use Shelf: an ad covers the screen"},
                      UnderAdCase{"ClickBanner", "ad click banner", "ad click banner: an ad covers the screen"},
                      UnderAdCase{"FocusBack", "focus back", "focus back: an ad covers the screen; close it first"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdActionsTest, EachAdActionIsRefusedWhenThereIsNoSuchAdOnTheScreen) {
    struct Case {
        const char* line;
        const char* reason;
    };
    for (const Case& c : {Case{"ad close", "ad close: no full-screen ad is on the screen"},
                          Case{"ad click", "ad click: no full-screen ad is on the screen"},
                          Case{"ad click banner", "ad click banner: no banner is on the screen"},
                          Case{"ad click mrec", "ad click mrec: no medium rectangle is on the screen"},
                          Case{"ad", "ad: say close, click, click banner or click mrec"},
                          Case{"ad click video", "ad: say close, click, click banner or click mrec"}}) {
        const ActionResult r = runner.RunLine(c.line);
        EXPECT_FALSE(r.ok) << c.line;
        EXPECT_EQ(r.reason, c.reason);
    }
    // A banner created and shown counts only once it has loaded.
    first.CreateBanner("banner", BannerPosition::BottomCenter);
    first.ShowBanner("banner");
    EXPECT_FALSE(runner.RunLine("ad click banner"));
    // One step matches the loadFrames of 1 set in the constructor, and the same line that was just
    // refused now succeeds.
    w.Step();
    EXPECT_TRUE(runner.RunLine("ad click banner"));
}

TEST_F(AdActionsTest, ATapQueuedBeforeAnAdCameUpFailsWhenItWouldBeApplied) {
    first.LoadInterstitial("inter");
    w.Step(2);
    // The tap is accepted here because nothing covers the screen yet. It is judged again when the
    // next step applies it, and by then the ad is up.
    ASSERT_TRUE(input().Tap("Canvas/Play"));
    first.ShowInterstitial("inter");
    w.Step();
    // The late refusal can't come back through Tap, which has already returned, so it is collected
    // here. The notes hold no click, only the loss of focus.
    EXPECT_EQ(input().TakeFailures(), (Notes{"tap Canvas/Play: an ad covers the screen"}));
    EXPECT_EQ(Heard(), (Notes{"focus lost"}));
}

}  // namespace
