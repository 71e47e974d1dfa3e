/*
 * Checks how service settings are read from a YAML file by Load and from a single KEY=VALUE text
 * by Apply. Both write into a ServiceSettings passed in and report problems as text, and the
 * failures tried here leave the settings as they were. File problems carry file, line and column,
 * while assignment problems begin with the key or the text given. The broken files also go through
 * CheckContent, which must report the same lines. Other tests hold the project's own file and its
 * comments to the list of keys that ServiceSettings::Keys gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene_io/ContentCheck.h"
#include "platform/services/ServiceSettings.h"
#include "support/TempPath.h"

using namespace engine;

namespace {

// The real content file, used by the first two tests; both fail if it can't be read.
const std::string kProjectFile = std::string(DUSKROAD_SOURCE_DIR) + "/content/services.yaml";

// Writes a settings file for one test and returns its path. The names share one temporary area, so
// two tests that use the same name would overwrite each other's file.
std::string WriteFile(const std::string& name, const std::string& text) {
    const auto path = testing_support::TempPath(name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anyone loads it.
    std::ofstream(path) << text;
    return path.string();
}

TEST(ServiceSettingsTest, ProjectFileLoadsWithItsDefaults) {
    ServiceSettings s;
    // A value that isn't the default. Load leaves a key alone when the file doesn't give it, so
    // the comparison below passes only if the project file itself sets checkFrames back to the
    // default.
    s.analytics.checkFrames = 7;
    std::vector<std::string> errors;
    ASSERT_TRUE(ServiceSettings::Load(kProjectFile, s, errors)) << (errors.empty() ? "" : errors.front());
    const ServiceSettings defaults;
    EXPECT_EQ(s.analytics.dependencyStatus, defaults.analytics.dependencyStatus);
    EXPECT_EQ(s.analytics.checkFrames, defaults.analytics.checkFrames);
    EXPECT_EQ(s.android.available, defaults.android.available);
    EXPECT_EQ(s.android.failStep, defaults.android.failStep);
    EXPECT_EQ(s.android.failMessage, defaults.android.failMessage);
}

// The file's comments describe every key under its section's heading ("# section:", or
// "# outer.inner:" for a section inside another, and then "#   key  what it does").
TEST(ServiceSettingsTest, ProjectFileDescribesEveryKey) {
    std::ifstream in(kProjectFile);
    std::vector<std::string> described;
    std::string section, line;
    // A heading holds one dotted name and a colon with nothing after it. A key line has exactly
    // three spaces after the '#', then a word, a gap and some description. Text indented deeper is
    // passed over, but a continuation line with just three spaces would count as a key.
    const std::regex heading(R"(^# ([\w.]+):\s*$)"), key(R"(^#   (\w+)\s+\S)");
    std::smatch m;
    while (std::getline(in, line)) {
        // A heading stays in force until the next one, and key lines before the first heading are
        // skipped. For example, "# analytics:" followed by "#   checkFrames  text" records
        // "analytics.checkFrames".
        if (std::regex_match(line, m, heading)) section = m[1];
        else if (std::regex_search(line, m, key) && !section.empty()) described.push_back(section + "." + m[1].str());
    }
    // The lists are compared in both directions: a new setting must be described in the file, and
    // a description must go when its setting goes.
    for (const std::string& k : ServiceSettings::Keys())
        EXPECT_NE(std::find(described.begin(), described.end(), k), described.end()) << k << " is not described";
    for (const std::string& k : described) {
        const auto keys = ServiceSettings::Keys();
        EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k << " is described but no setting";
    }
}

TEST(ServiceSettingsTest, FileValuesOverrideAndEmptyFileChangesNothing) {
    ServiceSettings s;
    std::vector<std::string> errors;
    // The quotes around failMessage matter: a plain YAML value can't contain a colon followed by a
    // space.
    ASSERT_TRUE(ServiceSettings::Load(WriteFile("set-ok.yaml",
                                                "# comment\nanalytics:\n  dependencyStatus: Outdated\n  checkFrames: 4\n"
                                                "android:\n  failStep: startActivity\n  failMessage: \"no activity: gone\"\n"),
                                      s, errors));
    EXPECT_EQ(s.analytics.dependencyStatus, DependencyStatus::Outdated);
    EXPECT_EQ(s.analytics.checkFrames, 4);
    EXPECT_EQ(s.android.failStep, "startActivity");
    EXPECT_EQ(s.android.failMessage, "no activity: gone");
    // Loads into the same settings. A file with only a comment and a section without a value is
    // valid, and the 4 from the first load stays.
    EXPECT_TRUE(ServiceSettings::Load(WriteFile("set-empty.yaml", "# nothing\nandroid:\n"), s, errors));
    EXPECT_EQ(s.analytics.checkFrames, 4);
    EXPECT_TRUE(errors.empty());
}

// One broken file and the messages it must give, in order. The name also becomes part of the
// temporary paths and the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct FileCase {
    const char* name;
    const char* text;
    std::vector<std::string> messages;  // each after "<file>"
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the
// struct's bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class BrokenSettingsFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(BrokenSettingsFileTest, EachProblemIsOneLineAtItsPlaceAndNothingIsApplied) {
    const FileCase& c = GetParam();
    const std::string path = WriteFile(std::string("set-") + c.name + ".yaml", c.text);
    ServiceSettings s;
    // The 9 appears in none of the case files, so it is still there afterwards only if the failed
    // load wrote no checkFrames.
    s.analytics.checkFrames = 9;
    std::vector<std::string> errors;
    EXPECT_FALSE(ServiceSettings::Load(path, s, errors));
    std::vector<std::string> expected;
    for (const auto& m : c.messages) expected.push_back(path + m);
    // The text after this prefix comes from the YAML parser, so only the start of the one message
    // is compared. In the other cases the whole list must match, in both wording and order.
    if (std::string(c.name) == "syntax") {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(expected[0], 0), 0u) << errors[0];
    } else {
        EXPECT_EQ(errors, expected);
    }
    EXPECT_EQ(s.analytics.checkFrames, 9) << "a failed load changes nothing";

    // `duskroad check` says the same of the content's settings file.
    const auto dir = testing_support::TempPath(std::string("check-") + c.name);
    // Builds a small content tree from scratch. The scene list and the scenes directory are empty,
    // so settings problems are the only output expected.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "build.yaml") << "scenes: []\n";
    std::ofstream(dir / "services.yaml") << c.text;
    std::ostringstream out;
    EXPECT_NE(CheckContent(dir.string(), out), 0);
    const std::string file = (dir / "services.yaml").string();
    std::string said = out.str();
    for (const auto& m : c.messages) {
        // A position of 0 means that the output starts with this message. One line is then cut
        // off, so the next message must begin the next line.
        EXPECT_EQ(said.rfind(file + m, 0), 0u) << said;
        // If no newline is found, npos + 1 wraps to 0 and the text stays whole, so the check after
        // the loop reports it.
        said = said.substr(std::min(said.size(), said.find('\n') + 1));
    }
    // Nothing may be left over, which catches extra messages that the prefix comparisons would
    // miss.
    EXPECT_EQ(said, "");
}

// Positions count lines and columns from 1 and point at the value, or at the key when the key
// itself is wrong. In "  checkFrames: -1" two spaces, eleven letters, a colon and a space come
// before the value, which gives column 16. The unknown "colour" is reported at its own start,
// column 3.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSettingsFileTest,
    ::testing::Values(
        FileCase{"unknown_status",
                 "analytics:\n  dependencyStatus: Gone\n",
                 {":2:21: analytics.dependencyStatus: takes one of Available, Missing, Outdated, Updating, Disabled, "
                  "PermissionDenied, Invalid, Other (or its number), not 'Gone'"}},
        FileCase{"negative_count_and_unknown_key",
                 "analytics:\n  checkFrames: -1\n  colour: red\n",
                 {":2:16: analytics.checkFrames: takes a whole number of 0 or more, not '-1'",
                  ":3:3: unknown setting 'analytics.colour' (analytics takes dependencyStatus, checkFrames)"}},
        FileCase{"not_a_bool", "android:\n  available: maybe\n",
                 {":2:14: android.available: takes true or false, not 'maybe'"}},
        FileCase{"section_as_list", "android: [1, 2]\n",
                 {":1:10: android: takes a section (available, failStep, failMessage), not a list of 2 items"}},
        FileCase{"list_for_a_number", "analytics:\n  checkFrames: [1]\n",
                 {":2:16: analytics.checkFrames: takes a whole number of 0 or more, not a list of 1 item"}},
        FileCase{"unknown_section", "analytic:\n  checkFrames: 1\n",
                 {":1:1: unknown section 'analytic' (the sections are analytics, android, firstNetwork, secondNetwork, remoteConfig)"}},
        FileCase{"key_twice", "android:\n  failStep: a\n  failStep: b\n", {":3:3: key 'failStep' is given twice"}},
        FileCase{"not_sections", "- a\n", {":1:1: the settings file holds sections (analytics, android, firstNetwork, secondNetwork, remoteConfig), not a list of 1 item"}},
        FileCase{"syntax", "analytics: {checkFrames: 2\n", {":2:1: YAML syntax: "}}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST(ServiceSettingsTest, AMissingFileIsOneLine) {
    ServiceSettings s;
    std::vector<std::string> errors;
    EXPECT_FALSE(ServiceSettings::Load("/nonexistent/services.yaml", s, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"/nonexistent/services.yaml:1:1: cannot read the settings file"});
}

TEST(ServiceSettingsTest, AnAssignmentSetsAnyKey) {
    ServiceSettings s;
    std::string error;
    EXPECT_TRUE(ServiceSettings::Apply("analytics.dependencyStatus=Disabled", s, error)) << error;
    EXPECT_EQ(s.analytics.dependencyStatus, DependencyStatus::Disabled);
    // The text is split at the first '=' only, so "a=b" arrives whole as the value.
    EXPECT_TRUE(ServiceSettings::Apply("android.failMessage=a=b", s, error)) << error;
    EXPECT_EQ(s.android.failMessage, "a=b");
    // Nothing after the '=' is a valid, empty value for a text setting, unlike text with no '=' at
    // all, which is refused.
    EXPECT_TRUE(ServiceSettings::Apply("android.failStep=", s, error)) << error;
    EXPECT_EQ(s.android.failStep, "");
    // Zero is the lowest count accepted; a negative one is refused.
    EXPECT_TRUE(ServiceSettings::Apply("analytics.checkFrames=0", s, error)) << error;
    EXPECT_EQ(s.analytics.checkFrames, 0);
}

// The cases cover a bad value, a missing '=' or key, an unknown key or section, and paths that
// stop too early, go too deep or have an empty part. A message starts with the key, or with the
// whole text when no key could be split off.
TEST(ServiceSettingsTest, AWrongAssignmentNamesItsKeyAndWhatItTakesAndChangesNothing) {
    struct Case { const char* assignment; const char* error; };
    const Case cases[] = {
        {"analytics.checkFrames=x", "analytics.checkFrames: takes a whole number of 0 or more, not 'x'"},
        {"android.available=yes please", "android.available: takes true or false, not 'yes please'"},
        {"nothing", "nothing: give KEY=VALUE, e.g. analytics.dependencyStatus=VALUE"},
        {"=1", "=1: give KEY=VALUE, e.g. analytics.dependencyStatus=VALUE"},
        {"android.colour=1", "android.colour: unknown setting 'android.colour' (android takes available, failStep, failMessage)"},
        {"colour.x=1",
         "colour.x: unknown section 'colour' (the sections are analytics, android, firstNetwork, secondNetwork, remoteConfig)"},
        {"analytics=1",
         "analytics: a section (dependencyStatus, checkFrames); set one of its keys, e.g. analytics.dependencyStatus=VALUE"},
        {"analytics.checkFrames.x=1", "analytics.checkFrames.x: analytics.checkFrames is a single setting, with no keys of its own"},
        {"analytics..checkFrames=1", "analytics..checkFrames: not a setting; a key is a dotted path such as analytics.dependencyStatus"},
    };
    for (const Case& c : cases) {
        // Fresh settings and a fresh error for each case, so neither a value nor a message can
        // come from the case before.
        ServiceSettings s;
        s.analytics.checkFrames = 5;
        std::string error;
        EXPECT_FALSE(ServiceSettings::Apply(c.assignment, s, error)) << c.assignment;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(s.analytics.checkFrames, 5) << c.assignment;
    }
}

TEST(ServiceSettingsTest, SectionsAndKeysComeFromTheRegistry) {
    EXPECT_EQ(ServiceSettings::Sections(),
              (std::vector<std::string>{"analytics", "android", "firstNetwork", "secondNetwork", "remoteConfig"}));
    const auto keys = ServiceSettings::Keys();
    // Must stop the test when it fails, because begin() + 5 below would run past the end of a
    // shorter list.
    ASSERT_GE(keys.size(), 5u);
    // Only the first five keys are tied to an order. The later ones are looked up by name, so
    // those sections can gain keys without breaking this test.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 5),
              (std::vector<std::string>{"analytics.dependencyStatus", "analytics.checkFrames", "android.available", "android.failStep",
                                        "android.failMessage"}));
    for (const char* k : {"firstNetwork.interstitial.fill", "firstNetwork.rewarded.watchSeconds", "secondNetwork.appOpen.show",
                          "secondNetwork.adapters", "remoteConfig.values"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
}

// The fill and show patterns and the served values are set as the program's options set them.
TEST(ServiceSettingsTest, AdPatternsAndServedValuesTakeTheirDottedKeys) {
    ServiceSettings s;
    std::string error;
    // A pattern is a list separated by commas, and the space before "error" isn't part of the
    // item.
    ASSERT_TRUE(ServiceSettings::Apply("firstNetwork.interstitial.fill=nofill, error,fill", s, error)) << error;
    ASSERT_TRUE(ServiceSettings::Apply("secondNetwork.appOpen.show=fail,show", s, error)) << error;
    // Below remoteConfig.values the last part of the key is a name of the caller's choosing, and
    // its value is kept as text: "true" stays a string.
    ASSERT_TRUE(ServiceSettings::Apply("remoteConfig.values.AdInter=true", s, error)) << error;
    ASSERT_TRUE(ServiceSettings::Apply("firstNetwork.banner.errorCode=NoNetwork", s, error)) << error;
    EXPECT_EQ(s.firstNetwork.interstitial.fill, (std::vector<AdFill>{AdFill::nofill, AdFill::error, AdFill::fill}));
    EXPECT_EQ(s.secondNetwork.appOpen.show, (std::vector<AdShow>{AdShow::fail, AdShow::show}));
    EXPECT_EQ(s.remoteConfig.values.at("AdInter"), "true");
    EXPECT_EQ(s.firstNetwork.banner.errorCode, AdErrorCode::NoNetwork);
    // Items are counted from 1, so "maybe" is item 2. The valid "fill" before it isn't applied
    // either: the three items set above remain.
    EXPECT_FALSE(ServiceSettings::Apply("firstNetwork.interstitial.fill=fill,maybe", s, error));
    EXPECT_EQ(error, "firstNetwork.interstitial.fill: item 2 takes one of fill, nofill, error (or its number), not 'maybe'");
    EXPECT_EQ(s.firstNetwork.interstitial.fill.size(), 3u) << "a refused assignment changes nothing";
}

}  // namespace
