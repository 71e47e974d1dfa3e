#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/JsonLines.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/SimAnalyticsClient.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceSettings::ResetForTests();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        DataDirectory::Set(dir.string());
    }
    void TearDown() override {
        DataDirectory::Set("");
        std::filesystem::remove_all(dir);
        ServiceSettings::ResetForTests();
    }
    std::vector<std::string> FileLines() const { return ReadLines((dir / "analytics.jsonl").string()); }

    TestWorld w;
    SimAnalyticsClient& client = SimAnalyticsClient::InstallFresh();
    std::filesystem::path dir;
};

TEST_F(AnalyticsTest, DependencyCheckCompletesOnALaterFrameWithTheConfiguredStatus) {
    struct Case { DependencyStatus status; int frames; };
    for (Case c : {Case{DependencyStatus::Available, 1}, Case{DependencyStatus::Missing, 0},
                   Case{DependencyStatus::PermissionDenied, 3}}) {
        ServiceSettings::Current().analytics = {c.status, c.frames};
        w.Step();
        const int64_t asked = w.engine.frameCount();
        auto check = client.CheckDependencies();
        int64_t ranAt = -1;
        DependencyStatus seen{};
        check->ContinueOnMainThread([&](const AnalyticsClient::DependencyCheck& done) {
            ranAt = w.engine.frameCount();
            seen = done.Result();
        });
        EXPECT_FALSE(check->IsCompleted()) << "never inside the request";
        w.Step(c.frames + 1);
        ASSERT_TRUE(check->IsCompleted());
        EXPECT_EQ(seen, c.status);
        EXPECT_EQ(ranAt, asked + std::max(c.frames, 1)) << DependencyStatusName(c.status);
    }
}

TEST_F(AnalyticsTest, ContinuationAttachedAfterCompletionRunsAtTheNextDrainNotInline) {
    auto check = client.CheckDependencies();
    w.Step(2);
    ASSERT_TRUE(check->IsCompleted());
    int runs = 0;
    check->ContinueOnMainThread([&](const AnalyticsClient::DependencyCheck&) { ++runs; });
    EXPECT_EQ(runs, 0);
    w.Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(AnalyticsTest, EveryEventIsAppendedInOrderWhetherOrNotCollectionIsEnabled) {
    w.Step();
    client.LogEvent("Game_Start");
    client.SetCollectionEnabled(true);
    client.LogEvent("ad_impression", {{"ad_platform", "First"}, {"value", 0.0125}, {"currency", "USD"}});
    client.LogEvent("GamePlay_AD3", {});

    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"frame":1,"time":0.016666666666666666,"event":"Game_Start","collection":false,"params":{}})");
    EXPECT_NE(lines[1].find(R"("event":"ad_impression","collection":true,)"
                            R"("params":{"ad_platform":"First","value":0.0125,"currency":"USD"}})"),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find(R"("event":"GamePlay_AD3")"), std::string::npos);
    EXPECT_EQ(Trace::Texts("analytics"),
              (std::vector<std::string>{"Game_Start", "ad_impression (ad_platform=First, value=0.0125, currency=USD)",
                                        "GamePlay_AD3"}));
    ASSERT_EQ(client.events().size(), 3u);
    EXPECT_FALSE(client.events()[0].collectionEnabled);
}

TEST_F(AnalyticsTest, EventsWithoutADataDirectoryStayInMemory) {
    DataDirectory::Set("");
    client.LogEvent("Game_Start");
    EXPECT_EQ(client.events().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(JsonLinesTest, QuotesAndNumbersAreValidJson) {
    EXPECT_EQ(JsonLines::Quote("a\"b\\c\n\t\x01 \xc3\xa9"), "\"a\\\"b\\\\c\\n\\t\\u0001 \xc3\xa9\"");
    EXPECT_EQ(JsonLines::Number(0.1), "0.1");
    EXPECT_EQ(JsonLines::Number(1.0 / 0.0), "null");
    EXPECT_EQ(JsonLines::Number(-0.0 / 0.0), "null");
}

}  // namespace
