/*
 * Checks how settings are filled from YAML text and from single KEY=VALUE assignments. The records
 * below form a tree, with Settings at the root and Format at the leaves, and their registration
 * gives the reader the keys, the accepted values and the bounds. Tests start from a Settings with
 * its default values, apply a text or an assignment, then compare the values or the exact error
 * messages. The messages list keys in the order they are registered, so reordering the
 * registrations changes the expected texts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/scene_io/SettingsReader.h"

using namespace engine;

namespace {

// Settings shaped like those of the ad networks and the remote configuration: sections in
// sections, a list of an enumeration, a map of names to texts, doubles with bounds.
enum class Fill { Fill, NoFill, Error };

}  // namespace

// An explicit specialisation must stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after it. The numbers are those of the
// enumerators: NoFill is 1 and is written as nofill.
template <>
struct engine::EnumNames<Fill> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"fill", 0}, {"nofill", 1}, {"error", 2}}; }
};

namespace {

struct Format {
    ENGINE_RECORD(Format);
    // The defaults here are not empty or zero, so a test can tell a key that was left out from one
    // that was cleared.
    std::vector<Fill> fill{Fill::Fill};
    int frames = 1;
    double revenue = 0.001;
};

struct Network {
    ENGINE_RECORD(Network);
    std::string key = "none";
    Format banner;
    Format interstitial;
};

struct RemoteConfig {
    ENGINE_RECORD(RemoteConfig);
    // The one default entry shows whether a map was replaced, as a file does, or added to, as an
    // assignment does.
    std::map<std::string, std::string> values{{"AdInter", "true"}};
};

struct Settings {
    ENGINE_RECORD(Settings);
    Network firstNetwork;
    RemoteConfig remoteConfig;
};

ENGINE_REGISTER_RECORD(Format) {
    t.Field("fill", &Format::fill);
    // The bounds also supply the wording of errors: AtLeast(0) reads "a whole number of 0 or
    // more", and Range(0, 10) reads "a number from 0 to 10".
    t.Field("frames", &Format::frames).AtLeast(0);
    t.Field("revenue", &Format::revenue).Range(0, 10);
}

ENGINE_REGISTER_RECORD(Network) {
    t.Field("key", &Network::key);
    t.Field("banner", &Network::banner);
    t.Field("interstitial", &Network::interstitial);
}

ENGINE_REGISTER_RECORD(RemoteConfig) { t.Field("values", &RemoteConfig::values); }

ENGINE_REGISTER_RECORD(Settings) {
    t.Field("firstNetwork", &Settings::firstNetwork);
    t.Field("remoteConfig", &Settings::remoteConfig);
}

// The file name is fixed, so each expected message starts with s.yaml. The caller's error list is
// replaced, not added to.
bool Read(const std::string& text, Settings& s, std::vector<std::string>& errors) {
    Diagnostics d;
    const bool ok = SettingsReader::ReadText("s.yaml", text, s, d);
    errors = d.Messages();
    return ok;
}

TEST(SettingsReaderTest, NestedSectionsListsAndMapsAreReadAndWhatIsLeftOutKeepsItsValue) {
    Settings s;
    std::vector<std::string> errors;
    // The text after << is evaluated only when the assertion fails, so front() is not called on
    // the empty list of a successful read.
    ASSERT_TRUE(Read("firstNetwork:\n"
                     "  interstitial:\n"
                     "    fill: [nofill, error, fill]\n"
                     "    revenue: 0.0125\n"
                     "  banner: {frames: 3}\n"
                     "remoteConfig:\n"
                     "  values: {GameIntroScene: true, someKey: hello, GamePlayAdTime: 30}\n",
                     s, errors))
        << errors.front();
    EXPECT_EQ(s.firstNetwork.interstitial.fill, (std::vector<Fill>{Fill::NoFill, Fill::Error, Fill::Fill}));
    EXPECT_EQ(s.firstNetwork.interstitial.revenue, 0.0125);
    // The file names interstitial but not its frames, so the default of 1 stays; a section that is
    // present does not reset its other keys.
    EXPECT_EQ(s.firstNetwork.interstitial.frames, 1);
    EXPECT_EQ(s.firstNetwork.banner.frames, 3);
    EXPECT_EQ(s.firstNetwork.banner.fill, std::vector<Fill>{Fill::Fill});
    EXPECT_EQ(s.firstNetwork.key, "none");
    EXPECT_EQ(s.remoteConfig.values, (std::map<std::string, std::string>{
                                         {"GameIntroScene", "true"}, {"someKey", "hello"}, {"GamePlayAdTime", "30"}}))
        << "a map given in the file replaces the default one";
}

TEST(SettingsReaderTest, AssignmentsReachEveryKindOfKey) {
    Settings s;
    std::string error;
    // The five assignments go to the same Settings, so the checks below see their joint result. A
    // list is split at its commas and the space after one is dropped: "nofill, fill" gives two
    // items. With nothing after the equals sign, a text becomes empty and a list has no items.
    for (const char* a : {"firstNetwork.interstitial.fill=nofill, fill", "firstNetwork.banner.revenue=2.5",
                          "firstNetwork.key=", "remoteConfig.values.GameIntroScene=true", "firstNetwork.banner.fill="})
        EXPECT_TRUE(SettingsReader::Assign(a, s, error)) << a << ": " << error;
    EXPECT_EQ(s.firstNetwork.interstitial.fill, (std::vector<Fill>{Fill::NoFill, Fill::Fill}));
    EXPECT_EQ(s.firstNetwork.banner.revenue, 2.5);
    EXPECT_EQ(s.firstNetwork.key, "");
    EXPECT_TRUE(s.firstNetwork.banner.fill.empty());
    EXPECT_EQ(s.remoteConfig.values, (std::map<std::string, std::string>{{"AdInter", "true"}, {"GameIntroScene", "true"}}))
        << "an assignment sets one entry of a map";
}

TEST(SettingsReaderTest, EveryProblemInAFileIsOneLineNamingTheKeyAndWhatItTakes) {
    struct Case { const char* text; std::vector<std::string> errors; };
    const Case cases[] = {
        {"firstNetwork:\n  interstitial:\n    fill: [fill, maybe]\n",
         {"s.yaml:3:18: firstNetwork.interstitial.fill item 2: takes one of fill, nofill, error (or its number), not 'maybe'"}},
        {"firstNetwork:\n  banner:\n    revenue: 11\n    frames: -1\n",
         {"s.yaml:3:14: firstNetwork.banner.revenue: takes a number from 0 to 10, not '11'",
          "s.yaml:4:13: firstNetwork.banner.frames: takes a whole number of 0 or more, not '-1'"}},
        {"firstNetwork:\n  banner:\n    fil: [fill]\n",
         {"s.yaml:3:5: unknown setting 'firstNetwork.banner.fil' (firstNetwork.banner takes fill, frames, revenue)"}},
        {"firstNetwork:\n  banner: x\n",
         {"s.yaml:2:11: firstNetwork.banner: takes a section (fill, frames, revenue), not 'x'"}},
        {"remoteConfig:\n  values: {a: [1]}\n", {"s.yaml:2:15: remoteConfig.values.a: takes a text, not a list of 1 item"}},
        {"remoteConfig:\n  values: [a]\n",
         {"s.yaml:2:11: remoteConfig.values: takes a map of names, each to a text, not a list of 1 item"}},
        {"firstNetwork:\n  interstitial:\n    fill: nofill\n",
         {"s.yaml:3:11: firstNetwork.interstitial.fill: takes a list, each item one of fill, nofill, error (or its number), "
          "not 'nofill'"}},
    };
    for (const Case& c : cases) {
        Settings s;
        // A value that is neither the default nor in one of the texts, so a partial read or a
        // reset to defaults would show.
        s.firstNetwork.banner.frames = 7;
        std::vector<std::string> errors;
        EXPECT_FALSE(Read(c.text, s, errors)) << c.text;
        EXPECT_EQ(errors, c.errors) << c.text;
        EXPECT_EQ(s.firstNetwork.banner.frames, 7) << "nothing of a file with a problem is taken";
    }
}

TEST(SettingsReaderTest, AWrongAssignmentNamesTheKeyAndWhatItTakes) {
    struct Case { const char* assignment; const char* error; };
    // These messages have no file position, because an assignment comes from no file. They cover
    // wrong values as well as paths that stop too early, go too deep or name an unknown key.
    const Case cases[] = {
        {"firstNetwork.interstitial.fill=fill,maybe",
         "firstNetwork.interstitial.fill: item 2 takes one of fill, nofill, error (or its number), not 'maybe'"},
        {"firstNetwork.banner.revenue=-1", "firstNetwork.banner.revenue: takes a number from 0 to 10, not '-1'"},
        {"remoteConfig.values=1",
         "remoteConfig.values: a map of names, each to a text; set one entry as remoteConfig.values.NAME=VALUE"},
        {"remoteConfig.values.a.b=1", "remoteConfig.values.a.b: remoteConfig.values.a is a single setting, with no keys of its own"},
        {"firstNetwork.banner=1",
         "firstNetwork.banner: a section (fill, frames, revenue); set one of its keys, e.g. firstNetwork.banner.fill=VALUE"},
        {"firstNetwork.appOpen.fill=fill",
         "firstNetwork.appOpen.fill: unknown setting 'firstNetwork.appOpen' (firstNetwork takes key, banner, interstitial)"},
    };
    for (const Case& c : cases) {
        Settings s;
        std::string error;
        EXPECT_FALSE(SettingsReader::Assign(c.assignment, s, error)) << c.assignment;
        EXPECT_EQ(error, c.error);
        // The size of 1 is the default AdInter entry. The path remoteConfig.values.a.b is the one
        // most likely to break this, if entry a were made before the rest of the path is checked.
        EXPECT_EQ(s.remoteConfig.values.size(), 1u) << "a failed assignment adds no map entry";
    }
}

TEST(SettingsReaderTest, KeysAreTheDottedPathsOfEverythingThatTakesAValue) {
    // The order is that of registration, depth first. A map counts as one key, since the names of
    // its entries are not fixed by the record.
    EXPECT_EQ(SettingsReader::Keys(Settings::RecordType()),
              (std::vector<std::string>{"firstNetwork.key", "firstNetwork.banner.fill", "firstNetwork.banner.frames",
                                        "firstNetwork.banner.revenue", "firstNetwork.interstitial.fill",
                                        "firstNetwork.interstitial.frames", "firstNetwork.interstitial.revenue",
                                        "remoteConfig.values"}));
    // Only the top level is listed: firstNetwork.banner is a section too, but does not appear.
    EXPECT_EQ(SettingsReader::Sections(Settings::RecordType()), (std::vector<std::string>{"firstNetwork", "remoteConfig"}));
}

}  // namespace
