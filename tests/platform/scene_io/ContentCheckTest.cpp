/*
 * Runs CheckContent on small content directories written for each test and compares its return
 * value and printed text with what is expected. The fixture makes the directory, the test writes
 * the build list, assets and scenes into it, and Check collects the report in a stream. A
 * component class declared here attaches rules to its fields, and a table of cases breaks them one
 * at a time. The scene name "A", declared here as one that the game loads, affects the whole
 * program, so a readable build list without A gives a further problem.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "SceneTypes.h"
#include "platform/core/List.h"
#include "platform/core/LoadedScene.h"
#include "platform/scene_io/ContentCheck.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A content directory of its own for each test.
class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart, and the test's name
        // separates the tests within one program.
        dir = fs::temp_directory_path() /
              ("duskroad-check-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, since a stray scene
        // file would be checked too and add to the output.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Check reads it. The directory must exist already: SetUp makes scenes/ for names such as
    // scenes/A.yaml.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // Expected messages start with this path, spelled from the same dir that Check passes on.
    std::string File(const std::string& name) const { return (dir / name).string(); }
    // Gives 0 when all is in order and 1 when there are problems, however many. The report is
    // added to out, which is not cleared, so a test calls this once.
    int Check() { return CheckContent(dir.string(), out); }

    fs::path dir;
    std::ostringstream out;
};

TEST_F(ContentCheckTest, GoodContentIsSaidToBeInOrderInOneLine) {
    Write("build.yaml", "scenes: [A]\n");
    Write("assets.yaml", "clips: [{name: c, length: 1}]\n");
    Write("scenes/A.yaml", "objects:\n  - {name: P, components: [{type: Probe, clip: {asset: c}}]}\n");
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(out.str(), dir.string() + ": no problems in 1 scene file, 1 asset and the build list of 1 scene, which holds "
                                        "the 1 that the game loads by name\n");
}

// What a component needs of its scene, as its class declares it next to its registration.
class Needs : public Behaviour {
    // Takes the class and its base; the registration below then names the fields that a scene file
    // may set.
    ENGINE_OBJECT(Needs, Behaviour)
public:
    Ref<GameObject> target;
    Ref<GameObject> spare;
    List<Ref<AudioClip>> clips;
    float duration = 1;
    float weight = 0.5f;
    // The defaults from duration to next all satisfy their rules, so a case can leave these fields
    // out and break only the one it is about. This one sits on the lower end of its range, which
    // therefore counts as inside.
    int steps = 1;
    std::string next = "A";
};

// Each field gets its name in the file and, chained to it, its rule. The field spare has none, so
// leaving it out is no problem, in contrast to target, which has the same type.
ENGINE_REGISTER(Needs) {
    t.Field("target", &Needs::target).Required();
    t.Field("spare", &Needs::spare);
    // Asks for at least two entries, each of them set: a list of one clip fails on its length, and
    // a clip followed by an empty entry fails on entry 1, counted from 0.
    t.Field("clips", &Needs::clips).Required(2);
    t.Field("duration", &Needs::duration).AtLeast(0);
    t.Field("weight", &Needs::weight).Range(0, 1);
    t.Field("steps", &Needs::steps).Range(1, 3);
    t.Field("next", &Needs::next).SceneName();
}

// The scene this test program loads by name, as game code declares the scenes it loads.
const LoadedScene kLoaded("A");

struct RuleCase {
    // Used unchanged as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* component;  // the Needs component as the scene file gives it, on line 3
    // Starts at the line number; the test puts the path and a colon before it and a line break
    // after it.
    const char* problem;    // "" when there is none
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class ContentRules : public ContentCheckTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ContentRules, EachBrokenRuleIsOneLineAtItsPlace) {
    const RuleCase& c = GetParam();
    Write("build.yaml", "scenes: [A]\n");
    Write("assets.yaml", "clips: [{name: c, length: 1}]\n");
    Write("scenes/A.yaml", std::string("objects:\n  - name: T\n  - {name: P, components: [") + c.component + "]}\n");
    const bool broken = *c.problem != 0;
    EXPECT_EQ(Check(), broken ? 1 : 0);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the scene file's path. The report for good content begins with the
    // directory and ": no problems" instead.
    EXPECT_EQ(out.str().rfind(File("scenes/A.yaml") + ":", 0) == 0, broken) << out.str();
    if (broken) {
        EXPECT_EQ(out.str(), File("scenes/A.yaml") + ":" + c.problem + "\n");
    }
}

const RuleCase kRules[] = {
    {"AllGiven", "{type: Needs, target: {ref: T}, clips: [{asset: c}, {asset: c}]}", ""},
    {"RequiredReferenceLeftOut", "{type: Needs, clips: [{asset: c}, {asset: c}]}",
     "3:28: field 'target' of Needs is required and not set"},
    {"RequiredReferenceGivenAsNothing", "{type: Needs, target: ~, clips: [{asset: c}, {asset: c}]}",
     "3:42: field 'target' of Needs is required and not set"},
    {"ListShorterThanNeeded", "{type: Needs, target: {ref: T}, clips: [{asset: c}]}",
     "3:67: field 'clips' of Needs needs at least 2 entries, not 1"},
    {"ListEntryLeftEmpty", "{type: Needs, target: {ref: T}, clips: [{asset: c}, ~]}",
     "3:80: entry 1 of field 'clips' of Needs is required and not set"},
    {"NumberBelowItsLeastValue", "{type: Needs, target: {ref: T}, clips: [{asset: c}, {asset: c}], duration: -1}",
     "3:103: field 'duration' of Needs is -1, below its least value 0"},
    {"NumberOutsideItsRange", "{type: Needs, target: {ref: T}, clips: [{asset: c}, {asset: c}], weight: 1.5}",
     "3:101: field 'weight' of Needs is 1.5, outside 0 to 1"},
    {"WholeNumberOutsideItsRange", "{type: Needs, target: {ref: T}, clips: [{asset: c}, {asset: c}], steps: 0}",
     "3:100: field 'steps' of Needs is 0, outside 1 to 3"},
    {"SceneNameNotOnTheBuildList", "{type: Needs, target: {ref: T}, clips: [{asset: c}, {asset: c}], next: B}",
     "3:99: field 'next' of Needs names scene 'B', which is not on the build list"},
};

INSTANTIATE_TEST_SUITE_P(Needs, ContentRules, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// The template leaves out target and the child gives a weight of 2, so one problem lies in each
// file. The child's rule is broken in its second component, one level down, which shows that the
// check goes through whole trees.
TEST_F(ContentCheckTest, ComponentsOfTemplatesAndOfChildrenAreHeldToTheRulesToo) {
    Write("build.yaml", "scenes: [A]\n");
    Write("assets.yaml",
          "clips: [{name: c, length: 1}]\n"
          "templates:\n"
          "  - name: Panel\n"
          "    components: [{type: Needs, clips: [{asset: c}, {asset: c}]}]\n");
    Write("scenes/A.yaml",
          "objects:\n"
          "  - name: Root\n"
          "    children:\n"
          "      - name: Child\n"
          "        components: [{type: Probe}, {type: Needs, target: {ref: Root}, clips: [{asset: c}, {asset: c}], weight: 2}]\n");
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(out.str(), File("assets.yaml") + ":4:18: field 'target' of Needs is required and not set\n" +
                             File("scenes/A.yaml") + ":5:113: field 'weight' of Needs is 2, outside 0 to 1\n");
}

// There is no assets.yaml here, and the expected output does not mention it: a directory without
// assets is accepted. The message points to the list itself, at column 9, since a missing name has
// no place of its own.
TEST_F(ContentCheckTest, ASceneThatTheGameLoadsByNameMustBeOnTheBuildList) {
    Write("build.yaml", "# scenes by build position\nscenes: [B]\n");
    Write("scenes/B.yaml", "objects: []\n");
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(out.str(), File("build.yaml") + ":2:9: scene 'A', which the game loads by name, is not on the build list\n");
}

TEST_F(ContentCheckTest, EveryProblemOfEveryFileIsPrinted) {
    // The repeated A at column 16 is reported before B at column 13, so these messages follow the
    // order of the checks and not of the places. Although A is listed twice, the problem inside
    // its file is printed once.
    Write("build.yaml", "scenes: [A, B, A]\n");
    // The length of d is wrong, yet Extra.yaml may still refer to d without an "unknown asset"
    // message. One mistake in an asset does not spread to the scenes.
    Write("assets.yaml", "clips: [{name: c, length: 1}, {name: d, length: x}]\n");
    // Not on the build list, checked all the same.
    Write("scenes/Extra.yaml", "objects:\n  - {name: P, components: [{type: Probe, clip: {asset: d}, count: x}]}\n");
    Write("scenes/A.yaml", "objects:\n  - {name: P, components: [{type: Probe, clip: {asset: c}, flag: 1}]}\n");
    // Lies in scenes/ without being YAML and must leave no trace in the output.
    Write("scenes/notes.txt", "not a scene");
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(out.str(), File("build.yaml") + ":1:16: scene 'A' is on the build list twice\n" +
                             File("build.yaml") + ":1:13: scene 'B' has no file scenes/B.yaml\n" +
                             File("assets.yaml") + ":1:49: field 'length' of AudioClip takes a number, not 'x'\n" +
                             File("scenes/A.yaml") + ":2:66: field 'flag' of Probe takes a bool (true or false), not '1'\n" +
                             File("scenes/Extra.yaml") + ":2:67: field 'count' of Probe takes an int, not 'x'\n")
        << "an asset with a problem is still there for the scenes that use it";
}

TEST_F(ContentCheckTest, ASceneNameCannotLeadOutOfTheScenesDirectory) {
    // The single quotes make YAML take the backslash literally, so the last name is a\b. A refused
    // name gives one message only, without a second one about a missing scene file.
    Write("build.yaml", "scenes: [A, ../A, sub/A, 'a\\b']\n");
    Write("scenes/A.yaml", "objects: []\n");
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(out.str(), File("build.yaml") + ":1:13: a scene name is a plain file name in scenes/, not '../A'\n" +
                             File("build.yaml") + ":1:19: a scene name is a plain file name in scenes/, not 'sub/A'\n" +
                             File("build.yaml") + ":1:26: a scene name is a plain file name in scenes/, not 'a\\b'\n");
}

TEST_F(ContentCheckTest, AFileThatIsNotAFileIsAProblemNotAHang) {
    Write("build.yaml", "scenes: [A]\n");
    Write("scenes/A.yaml", "objects: []\n");
    // Opening a FIFO for reading normally blocks until a writer appears, so the check has to look
    // at the kind of file first. Pipe is not on the build list either and is still examined.
    ASSERT_EQ(::mkfifo(File("scenes/Pipe.yaml").c_str(), 0600), 0);
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(out.str(), File("scenes/Pipe.yaml") + ":1:1: cannot read the scene file: it is not a regular file\n");
}

// The directory holds only an empty scenes/. No message about scene A follows, since without a
// build list there is nothing to compare the name with.
TEST_F(ContentCheckTest, AMissingBuildListIsAProblem) {
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(out.str(), File("build.yaml") + ":1:1: cannot read the build list: there is no such file\n");
}

}  // namespace
