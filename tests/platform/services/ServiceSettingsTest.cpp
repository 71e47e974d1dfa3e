#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/ServiceSettings.h"

using namespace engine;

namespace {

std::string WriteFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream(path) << text;
    return path.string();
}

TEST(ServiceSettingsTest, ProjectFileLoadsWithItsDefaults) {
    ServiceSettings s;
    s.analytics.checkFrames = 7;
    std::vector<std::string> errors;
    ASSERT_TRUE(ServiceSettings::Load(std::string(DUSKROAD_SOURCE_DIR) + "/content/services.yaml", s, errors))
        << (errors.empty() ? "" : errors.front());
    const ServiceSettings defaults;
    EXPECT_EQ(s.analytics.dependencyStatus, defaults.analytics.dependencyStatus);
    EXPECT_EQ(s.analytics.checkFrames, defaults.analytics.checkFrames);
    EXPECT_EQ(s.android.available, defaults.android.available);
    EXPECT_EQ(s.android.failStep, defaults.android.failStep);
}

TEST(ServiceSettingsTest, FileValuesOverrideAndEmptyFileChangesNothing) {
    ServiceSettings s;
    std::vector<std::string> errors;
    ASSERT_TRUE(ServiceSettings::Load(WriteFile("set-ok.yaml",
                                                "# comment\nanalytics:\n  dependencyStatus: Outdated\n  checkFrames: 4\n"
                                                "android:\n  failStep: startActivity\n  failMessage: \"no activity: gone\"\n"),
                                      s, errors));
    EXPECT_EQ(s.analytics.dependencyStatus, DependencyStatus::Outdated);
    EXPECT_EQ(s.analytics.checkFrames, 4);
    EXPECT_EQ(s.android.failStep, "startActivity");
    EXPECT_EQ(s.android.failMessage, "no activity: gone");
    EXPECT_TRUE(ServiceSettings::Load(WriteFile("set-empty.yaml", "# nothing\n"), s, errors));
    EXPECT_EQ(s.analytics.checkFrames, 4);
}

TEST(ServiceSettingsTest, EveryProblemIsOneLineWithPositionAndNothingIsApplied) {
    struct Case { const char* text; std::vector<std::string> messages; };
    const std::vector<Case> cases{
        {"analytics:\n  dependencyStatus: Gone\n", {":2:21: analytics.dependencyStatus: unknown status 'Gone'"}},
        {"analytics:\n  checkFrames: -1\n  colour: red\n",
         {":2:16: analytics.checkFrames: expected a whole number of 0 or more, got '-1'", ":3:3: unknown setting 'analytics.colour'"}},
        {"android:\n  available: maybe\n", {":2:14: android.available: expected true or false, got 'maybe'"}},
        {"android: [1, 2]\n", {":1:10: section 'android' must hold key: value lines"}},
        {"analytics:\n  checkFrames: [1]\n", {":2:16: analytics.checkFrames: expected a single value"}},
        {"analytics: {checkFrames: 2\n", {":2:1: "}},
        {"- a\n", {":1:1: expected sections"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = WriteFile("set-bad" + std::to_string(n++) + ".yaml", c.text);
        ServiceSettings s;
        s.analytics.checkFrames = 9;
        std::vector<std::string> errors;
        EXPECT_FALSE(ServiceSettings::Load(path, s, errors)) << c.text;
        ASSERT_EQ(errors.size(), c.messages.size()) << c.text;
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].rfind(path + c.messages[i], 0), 0u) << errors[i];
        EXPECT_EQ(s.analytics.checkFrames, 9) << "a failed load changes nothing";
    }
    ServiceSettings s;
    std::vector<std::string> errors;
    EXPECT_FALSE(ServiceSettings::Load("/nonexistent/services.yaml", s, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"/nonexistent/services.yaml:1:1: cannot read the file"});
}

TEST(ServiceSettingsTest, AssignmentsOverrideOneKey) {
    ServiceSettings s;
    std::string error;
    EXPECT_TRUE(ServiceSettings::Apply("analytics.dependencyStatus=Disabled", s, error));
    EXPECT_EQ(s.analytics.dependencyStatus, DependencyStatus::Disabled);
    EXPECT_TRUE(ServiceSettings::Apply("android.failMessage=a=b", s, error));
    EXPECT_EQ(s.android.failMessage, "a=b");
    for (const char* bad : {"analytics.checkFrames=x", "nothing", "android.colour=1"}) {
        EXPECT_FALSE(ServiceSettings::Apply(bad, s, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(s.analytics.checkFrames, 1);
    EXPECT_EQ(ServiceSettings::Keys().size(), 5u);
}

}  // namespace
