/*
 * Drives the simulated analytics client frame by frame and reads back what it leaves in memory, in
 * the trace and on disk. The fixture points the service context at a temporary directory, so a
 * logged event becomes a line of analytics.jsonl there as well as an entry in the client's list.
 * Dependency checks are asked for in one frame and observed after stepping the world, because
 * their continuations run in a later one. The JsonLines tests need no world: they call the writer
 * directly and compare its exact bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TestWorld.h"
#include "platform/services/JsonLines.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/SimAnalyticsClient.h"
#include "support/TempPath.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A file that cannot be opened gives an empty vector, so a missing file shows up as a wrong line
// count or content.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::TempPathForThisTest("analytics-");
        // Cleared before the test too: the file is appended to, so lines left by an aborted run
        // would shift the expected ones. The directory is not created here; the first write has to
        // do that.
        std::filesystem::remove_all(dir);
        ServiceContext::Current().dataDirectory = dir.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<std::string> FileLines() const { return ReadLines((dir / "analytics.jsonl").string()); }

    // Declared before client because members are initialised in this order, and the world has to
    // exist when Current() is asked.
    TestWorld w;
    SimAnalyticsClient& client = SimAnalyticsClient::Current();
    std::filesystem::path dir;
};

TEST_F(AnalyticsTest, DependencyCheckCompletesOnALaterFrameWithTheConfiguredStatus) {
    // A delay of 0 still means the next frame: max(0, 1) gives asked + 1, the same as a delay of
    // 1, while 3 gives asked + 3.
    struct Case { DependencyStatus status; int frames; };
    for (Case c : {Case{DependencyStatus::Available, 1}, Case{DependencyStatus::Missing, 0},
                   Case{DependencyStatus::PermissionDenied, 3}}) {
        ServiceSettings::Current().analytics = {c.status, c.frames};
        w.Step();
        const int64_t asked = w.engine.frameCount();
        auto check = client.CheckDependencies();
        // Stays -1 if the continuation does not run, which no expected frame can equal.
        int64_t ranAt = -1;
        DependencyStatus seen{};
        check->ContinueOnMainThread([&](const AnalyticsClient::DependencyCheck& done) {
            ranAt = w.engine.frameCount();
            seen = done.Result();
        });
        EXPECT_FALSE(check->IsCompleted()) << "never inside the request";
        // One step more than the delay, so 0 still gets the single step it needs. For 3 this makes
        // four steps, and ranAt shows that the third one ran the continuation.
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
    // The check is already complete here, yet the callback is queued, so callers can rely on it
    // not running inside their own call.
    check->ContinueOnMainThread([&](const AnalyticsClient::DependencyCheck&) { ++runs; });
    EXPECT_EQ(runs, 0);
    w.Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(AnalyticsTest, EveryEventIsAppendedInOrderWhetherOrNotCollectionIsEnabled) {
    // One step makes the frame 1 and the time 1/60, the 0.016666666666666666 written in the first
    // line.
    w.Step();
    client.LogEvent("Game_Start");
    // Changes the flag recorded with later events, not whether they are written: the first line
    // says false, the second true.
    client.SetCollectionEnabled(true);
    client.LogEvent("ad_impression", {{"ad_platform", "First"}, {"value", 0.0125}, {"currency", "USD"}});
    client.LogEvent("GamePlay_AD3", {});

    // Read while the client is still alive, so the lines must have reached the file by the time
    // LogEvent returned.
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
    // SetUp only removed the directory, so its absence at the end shows that logging created
    // nothing.
    ServiceContext::Current().dataDirectory.clear();
    client.LogEvent("Game_Start");
    EXPECT_EQ(client.events().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(JsonLinesTest, ALineIsCompactValidJsonInTheOrderGiven) {
    // The ordered JSON type keeps insertion order, so z, v, a comes out as given; the plain type
    // would sort the keys to a, v, z.
    struct Case { const char* name; nlohmann::ordered_json value; const char* line; };
    // JSON has no spelling for infinity or NaN, hence null. In the last case the bytes ff and c3
    // each become U+FFFD (ef bf bd), and the bracket after c3 survives because it is not a
    // continuation byte.
    const Case cases[] = {
        {"escapes", "a\"b\\c\n\t\x01 \xc3\xa9", "{\"z\":1,\"v\":\"a\\\"b\\\\c\\n\\t\\u0001 \xc3\xa9\",\"a\":2}"},
        {"shortest number", 0.1, R"({"z":1,"v":0.1,"a":2})"},
        {"infinity", 1.0 / 0.0, R"({"z":1,"v":null,"a":2})"},
        {"not a number", -0.0 / 0.0, R"({"z":1,"v":null,"a":2})"},
        {"not UTF-8", "a\xff\xc3(", "{\"z\":1,\"v\":\"a\xef\xbf\xbd\xef\xbf\xbd(\",\"a\":2}"},
    };
    for (const Case& c : cases) {
        nlohmann::ordered_json record;
        record["z"] = 1;
        record["v"] = c.value;
        record["a"] = 2;
        EXPECT_EQ(JsonLines::Line(record), c.line) << c.name;
    }
}

// Each line is in the file when Append returns, and a file or directory removed between two
// appends is made again.
TEST(JsonLinesTest, EachLineIsInTheFileAtOnceAndARemovedFileIsMadeAgain) {
    const auto dir = testing_support::TempPathForThisTest("jsonlines-");
    // Neither the directory nor its "sub" level exists yet, so the first Append has to create
    // both.
    const std::string path = (dir / "sub" / "records.jsonl").string();
    std::filesystem::remove_all(dir);
    JsonLines lines;
    ASSERT_TRUE(lines.Append(path, nlohmann::ordered_json{{"n", 1}}));
    EXPECT_EQ(ReadLines(path), std::vector<std::string>{R"({"n":1})"});
    ASSERT_TRUE(lines.Append(path, nlohmann::ordered_json{{"n", 2}}));
    EXPECT_EQ(ReadLines(path), (std::vector<std::string>{R"({"n":1})", R"({"n":2})"}));
    // The same writer goes on after the removal. A stream kept open on the deleted file would
    // accept record 3 without its showing up at the path.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(lines.Append(path, nlohmann::ordered_json{{"n", 3}}));
    EXPECT_EQ(ReadLines(path), std::vector<std::string>{R"({"n":3})"});
    std::filesystem::remove_all(dir);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsSaidOnceAndTheEventsStayInMemory) {
    // A directory standing at the file's own path makes opening it for writing fail, whatever the
    // user's permissions.
    std::filesystem::create_directories(dir / "analytics.jsonl");
    client.LogEvent("Game_Start");
    client.LogEvent("GamePlay_AD1");
    ASSERT_EQ(Log::Entries().size(), 1u);
    EXPECT_EQ(Log::Entries()[0].level, LogLevel::Warning);
    // Finding the prefix at position 0 means the text starts with it; the reason after the colon
    // is left open.
    EXPECT_EQ(Log::Entries()[0].text.rfind("Cannot write \"" + (dir / "analytics.jsonl").string() + "\": ", 0), 0u);
    EXPECT_EQ(client.events().size(), 2u);
}

}  // namespace
