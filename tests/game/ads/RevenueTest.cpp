/*
 * Checks that a paid ad impression ends up as one line in analytics.jsonl and one in
 * attribution.jsonl, with the right unit, format and amount. Prepare points the services at an
 * empty temporary directory and gives the formats their revenues; a test then shows an ad or calls
 * the revenue handler directly, and Records reads the files back. Both files live in the one
 * directory of the fixture, so it must be emptied before each world whose lines are counted. The
 * last test reads the in-memory trace instead of the files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ads/AdsWorld.h"
#include "platform/core/Trace.h"
#include "platform/services/ServiceContext.h"
#include "support/TempPath.h"

using namespace engine;
using testing_support::AdsWorld;
using Lines = std::vector<std::string>;
using Json = nlohmann::ordered_json;

namespace {

// A manager whose records go to a data directory of its own.
class RevenueTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so both the directory path and the world
    // exist by the time Prepare uses them.
    RevenueTest() { Prepare(w); }
    ~RevenueTest() override { std::filesystem::remove_all(dir); }

    // The world's records go to an empty data directory; its banners and rectangle are on.
    void Prepare(AdsWorld& world) {
        // Emptied for each world, so that lines left by one table case cannot be counted in the
        // next. A directory that does not exist yet is no error for remove_all.
        std::filesystem::remove_all(dir);
        ServiceContext::Current().dataDirectory = dir.string();
        // Has to be a reference: a copy would leave the current settings as they were. The amounts
        // differ by format, so a report that took another format's revenue fails on its value, for
        // example 0.0005 where a banner should give 0.0002.
        auto& s = ServiceSettings::Current().firstNetwork;
        s.networkName = "Sim Exchange";
        s.banner.revenue = 0.0002;
        s.mrec.revenue = 0.0005;
        s.interstitial.revenue = 0.004;
        s.rewarded.revenue = 0.012;
        s.appOpen.revenue = 0.003;
        world.remote->AdBanner = world.remote->AdBanner2 = world.remote->AdMrec = true;
        world.remote->AdInter = world.remote->AdAppopen = true;
    }

    // Reads one JSON document per line. A file that was never written gives an empty list, so the
    // caller's size check fails cleanly, while a malformed line makes the parser throw.
    std::vector<Json> Records(const char* file) const {
        std::vector<Json> lines;
        std::ifstream in(dir / file);
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }
    // The ordered JSON type keeps keys as they stand in the file, so comparing this list checks
    // their order as well as their names. The default type would sort them.
    static Lines Keys(const Json& object) {
        Lines keys;
        for (const auto& item : object.items()) keys.push_back(item.key());
        return keys;
    }

    std::filesystem::path dir = testing_support::TempPathForThisTest("revenue-");
    // The table test leaves this world alone and prepares a new one for each case; the other tests
    // work on this one.
    AdsWorld w;
};

// One impression, one report to each service, whichever format earned it, however often the
// set-ups ran (another fetch runs them again).
TEST_F(RevenueTest, EachPaidImpressionIsReportedOnceToAnalyticsAndOnceToAttribution) {
    struct Case {
        const char* name;
        std::function<void(Ads_Manager&)> setUp;
        std::function<void(Ads_Manager&)> show;
        const char* unit;
        const char* format;
        double revenue;
    };
    // Both banner cases set up both banners but show one, and expect a single record naming the
    // shown unit: a banner that is only loaded earns nothing. The two have the same revenue, so
    // the unit alone tells them apart.
    const Case cases[] = {
        {"both banners, banner 1 on the screen",
         [](Ads_Manager& m) {
             m.InitializeSmallBanner();
             m.InitializeSmallBanner2();
         },
         [](Ads_Manager& m) { m.ShowSmallBanner(); }, "banner-1", "BANNER", 0.0002},
        {"both banners, banner 2 on the screen",
         [](Ads_Manager& m) {
             m.InitializeSmallBanner();
             m.InitializeSmallBanner2();
         },
         [](Ads_Manager& m) { m.ShowSmallBanner2(); }, "banner-2", "BANNER", 0.0002},
        {"the medium rectangle", [](Ads_Manager& m) { m.InitializeMediumBanner(); }, [](Ads_Manager& m) { m.ShowMediumBanner(); }, "mrec",
         "MREC", 0.0005},
        {"the interstitial", [](Ads_Manager& m) { m.InitializeInterstitialAds(); }, [](Ads_Manager& m) { m.ShowInterstitial(); },
         "interstitial", "INTER", 0.004},
        {"the rewarded video", [](Ads_Manager& m) { m.InitializeRewardedAds(); }, [](Ads_Manager& m) { m.ShowRewardedVideo({}); },
         "rewarded", "REWARDED", 0.012},
        {"the app-open ad", [](Ads_Manager& m) { m.InitializeAppOppen(); }, [](Ads_Manager& m) { m.ShowAppOpen(); }, "app-open",
         "APPOPEN", 0.003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        Prepare(world);
        // If each set-up added its handler again, the one impression below would write two lines
        // and the size check for one would fail.
        for (int run = 0; run < 2; ++run) {
            c.setUp(*world.manager);
            world.Step();
        }
        c.show(*world.manager);
        world.Step(3);

        const auto analytics = Records("analytics.jsonl");
        // An assertion and not an expectation, because the lines below index the first record,
        // which an empty list does not have.
        ASSERT_EQ(analytics.size(), 1u);
        EXPECT_EQ(analytics[0]["event"], "ad_impression");
        const Json& params = analytics[0]["params"];
        EXPECT_EQ(Keys(params), (Lines{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
        EXPECT_EQ(params["ad_platform"], "AppLovin");
        EXPECT_EQ(params["ad_source"], "Sim Exchange");
        EXPECT_EQ(params["ad_unit_name"], c.unit);
        EXPECT_EQ(params["ad_format"], c.format);
        // Checked before the conversion, because get would also turn a whole number into a double
        // and hide a value written without its fraction.
        ASSERT_TRUE(params["value"].is_number_float());
        EXPECT_DOUBLE_EQ(params["value"].get<double>(), c.revenue);
        EXPECT_EQ(params["currency"], "USD");

        const auto attribution = Records("attribution.jsonl");
        ASSERT_EQ(attribution.size(), 1u);
        const Json& record = attribution[0];
        EXPECT_EQ(record["network"], "Sim Exchange");
        EXPECT_EQ(record["mediation"], 3);
        EXPECT_DOUBLE_EQ(record["revenue"].get<double>(), c.revenue);
        EXPECT_EQ(record["currency"], "USD");
        EXPECT_EQ(record["params"], (Json{{"ad_unit", c.unit}, {"ad_type", c.format}}));
        EXPECT_EQ(Keys(record["params"]), (Lines{"ad_unit", "ad_type"}));
        EXPECT_EQ(analytics[0]["frame"], record["frame"]) << "both at once";
    }
}

// The report takes what the ad information says: its unit (not the event's own argument),
// whatever network served it, and any amount, nothing left out.
TEST_F(RevenueTest, TheReportTakesTheAdInformationAsItIsAndLeavesNoAmountOut) {
    // Calls the handler directly, so no ad has to be loaded or shown. The fields are unit, format,
    // network and revenue, in that order. Zero is the amount a filter would drop first, and the
    // two calls are identical, so merging or skipping repeats would leave fewer than two lines.
    w.manager->OnAdRevenuePaidEvent("the-event-unit", AdInfo{"the-info-unit", "INTER", "Other Exchange", 0});
    w.manager->OnAdRevenuePaidEvent("the-event-unit", AdInfo{"the-info-unit", "INTER", "Other Exchange", 0});
    const auto analytics = Records("analytics.jsonl");
    const auto attribution = Records("attribution.jsonl");
    ASSERT_EQ(analytics.size(), 2u) << "two reports are two events: nothing is summed";
    ASSERT_EQ(attribution.size(), 2u);
    EXPECT_EQ(analytics[0]["params"], (Json{{"ad_platform", "AppLovin"},
                                            {"ad_source", "Other Exchange"},
                                            {"ad_unit_name", "the-info-unit"},
                                            {"ad_format", "INTER"},
                                            {"value", 0.0},
                                            {"currency", "USD"}}));
    EXPECT_EQ(attribution[0]["network"], "Other Exchange");
    EXPECT_EQ(attribution[0]["revenue"], 0.0);
    EXPECT_EQ(attribution[0]["params"]["ad_unit"], "the-info-unit");
    // The log is not emptied earlier in this test, so the set-up must have left nothing in it
    // either.
    EXPECT_EQ(AdsWorld::TakeLog(), Lines{}) << "nothing is logged";
}

// Ad units are scene values: the trace says what earned, never which unit.
TEST_F(RevenueTest, TheTraceNeverNamesTheAdUnit) {
    // With this set, the set-up itself brings the banner up. That is why no banner show is called
    // below, yet two impressions are expected: the banner's and the rectangle's.
    w.manager->isShowBanner = true;
    w.manager->InitializeSmallBanner();
    w.manager->InitializeMediumBanner();
    w.Step();
    w.manager->ShowMediumBanner();
    w.Step(2);
    // The counts come first because the search below would also pass on an empty trace.
    ASSERT_EQ(Trace::Texts("analytics").size(), 2u);
    ASSERT_EQ(Trace::Texts("attribution").size(), 2u);
    // Covers every trace event and not just the two revenue kinds. The search is case-sensitive,
    // so the format name MREC is allowed where the unit mrec is not.
    for (const auto& e : Trace::Events()) {
        EXPECT_EQ(e.text.find("banner-1"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("mrec"), std::string::npos) << e.text;
    }
}

}  // namespace
