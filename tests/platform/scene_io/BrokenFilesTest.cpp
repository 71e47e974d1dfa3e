/*
 * Feeds small YAML texts, each with one mistake, to ContentLoader and compares its error list with
 * the exact message expected, place included. Two tables, one of scenes and one of asset files,
 * drive two parameterised tests, and each case gets a fresh world and loader. Scene cases load the
 * fixture assets first, because some of them name assets; asset cases start from the text alone.
 * Two further tests use YAML aliases, which stand for far more objects than the text shows, and
 * expect the loader to stop at its depth and size limits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "SceneTypes.h"
#include "platform/scene_io/ContentLoader.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The macro has to expand to a string literal, because it is joined to the rest of the path at
// compile time.
const std::string kContent = DUSKROAD_SOURCE_DIR "/tests/platform/scene_io/fixtures/content";

// One row of either table. It holds plain pointers to string literals, which live for the whole
// run, so GoogleTest can copy rows freely.
struct Broken {
    // Turned into the test's name by CaseName, so it must be non-empty and stay unique within its
    // table after the replacement: "a b" and "a-b" would both become a_b, and GoogleTest does not
    // accept the same name twice.
    const char* what;
    // The whole content of the file. Spacing counts, since a character added before the mistake
    // shifts the column that the message must give.
    const char* text;
    // Line and column both count from 1. In the "int" row the component's map opens at column 28,
    // the key count stands at 42 and its value 1.5 at 49, so the bad value is reported at 2:49. An
    // unknown key in that position is reported at 2:42, and a component without a type at 2:28,
    // where its map begins.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Broken.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.what; }

// Each file has one problem; a scene with an object "P" that has a probe and a child "L".
const Broken kBrokenScenes[] = {
    {"syntax", "objects: [\n  {name: P}\n",
     "s.yaml:3:1: YAML syntax: did not find expected ',' or ']' while parsing a flow sequence started at line 1, column 10"},
    {"empty file", "", "s.yaml:1:1: a scene file is a map, not nothing"},
    {"no objects", "objects:\n  - name: P\nlights: on\n", "s.yaml:3:1: unknown key 'lights' in a scene file (objects)"},
    {"unknown component", "objects:\n  - {name: P, components: [{type: Probee}]}\n",
     "s.yaml:2:35: unknown component type 'Probee'"},
    {"not a component", "objects:\n  - {name: P, components: [{type: ProbeData}]}\n",
     "s.yaml:2:35: 'ProbeData' is not a component type"},
    {"transform", "objects:\n  - {name: P, components: [{type: Transform}]}\n",
     "s.yaml:2:35: the transform is implicit: give the object a position and rotation"},
    {"component without type", "objects:\n  - {name: P, components: [{count: 1}]}\n",
     "s.yaml:2:28: a component needs a type"},
    {"unknown field", "objects:\n  - {name: P, components: [{type: Probe, speeed: 1}]}\n",
     "s.yaml:2:42: unknown field 'speeed' of Probe"},
    {"private field", "objects:\n  - {name: P, components: [{type: Probe, secret: 1}]}\n",
     "s.yaml:2:42: field 'secret' of Probe cannot be set from a file"},
    {"int", "objects:\n  - {name: P, components: [{type: Probe, count: 1.5}]}\n",
     "s.yaml:2:49: field 'count' of Probe takes an int, not '1.5'"},
    {"float", "objects:\n  - {name: P, components: [{type: Probe, speed: fast}]}\n",
     "s.yaml:2:49: field 'speed' of Probe takes a number, not 'fast'"},
    {"float not finite", "objects:\n  - {name: P, components: [{type: Probe, speed: nan}]}\n",
     "s.yaml:2:49: field 'speed' of Probe takes a number, not 'nan'"},
    {"vector not finite", "objects:\n  - {name: P, components: [{type: Probe, offset: [1, inf, 2]}]}\n",
     "s.yaml:2:50: field 'offset' of Probe takes a Vector3 [x, y, z], not a list of 3 items"},
    {"bool", "objects:\n  - {name: P, components: [{type: Probe, flag: 2}]}\n",
     "s.yaml:2:48: field 'flag' of Probe takes a bool (true or false), not '2'"},
    {"string", "objects:\n  - {name: P, components: [{type: Probe, label: [a]}]}\n",
     "s.yaml:2:49: field 'label' of Probe takes a string, not a list of 1 item"},
    {"vector", "objects:\n  - {name: P, components: [{type: Probe, offset: [1, 2]}]}\n",
     "s.yaml:2:50: field 'offset' of Probe takes a Vector3 [x, y, z], not a list of 2 items"},
    {"color", "objects:\n  - {name: P, components: [{type: Probe, tint: [1, 1, 1]}]}\n",
     "s.yaml:2:48: field 'tint' of Probe takes a Color [r, g, b, a], not a list of 3 items"},
    {"enum", "objects:\n  - {name: P, components: [{type: Probe, mood: Sad}]}\n",
     "s.yaml:2:48: field 'mood' of Probe takes one of Calm, Angry (or its number), not 'Sad'"},
    {"enum number", "objects:\n  - {name: P, components: [{type: Probe, mood: 3}]}\n",
     "s.yaml:2:48: field 'mood' of Probe takes one of Calm, Angry (or its number), not '3'"},
    {"map", "objects:\n  - {name: P, components: [{type: Probe, scores: [1]}]}\n",
     "s.yaml:2:50: field 'scores' of Probe is a map, not a list of 1 item"},
    {"map value", "objects:\n  - {name: P, components: [{type: Probe, scores: {a: x}}]}\n",
     "s.yaml:2:54: field 'scores' of Probe at 'a' takes an int, not 'x'"},
    {"double", "objects:\n  - {name: P, components: [{type: Probe, amount: inf}]}\n",
     "s.yaml:2:50: field 'amount' of Probe takes a number, not 'inf'"},
    {"list", "objects:\n  - {name: P, components: [{type: Probe, numbers: 5}]}\n",
     "s.yaml:2:51: field 'numbers' of Probe takes a list of int, not '5'"},
    {"list item", "objects:\n  - {name: P, components: [{type: Probe, numbers: [1, x]}]}\n",
     "s.yaml:2:55: field 'numbers' of Probe takes an int, not 'x'"},
    {"record field", "objects:\n  - {name: P, components: [{type: Probe, lines: [{speakr: A}]}]}\n",
     "s.yaml:2:51: unknown field 'speakr' of Line"},
    {"record", "objects:\n  - {name: P, components: [{type: Probe, lines: [Hi]}]}\n",
     "s.yaml:2:50: field 'lines' of Probe takes a map of Line fields, not 'Hi'"},
    {"reference by name alone", "objects:\n  - {name: P, components: [{type: Probe, other: P}]}\n",
     "s.yaml:2:49: field 'other' of Probe takes {ref: path} or {asset: name}, not 'P'"},
    {"reference key", "objects:\n  - {name: P, components: [{type: Probe, other: {path: P}}]}\n",
     "s.yaml:2:50: unknown key 'path' in a reference (ref, component, asset)"},
    {"dangling path", "objects:\n  - {name: P, components: [{type: Probe, other: {ref: P/Q}}]}\n",
     "s.yaml:2:55: no object 'P/Q' in this file"},
    {"no such component", "objects:\n  - {name: P, components: [{type: Probe, peer: {ref: L}}]}\n  - {name: L}\n",
     "s.yaml:2:54: object 'L' has no Probe"},
    {"component of another type",
     "objects:\n  - {name: P, components: [{type: Probe, peer: {ref: P, component: Image}}]}\n",
     "s.yaml:2:68: object 'P' has no Image"},
    {"component that does not fit",
     "objects:\n  - {name: P, components: [{type: Probe}, {type: Image, sprite: {ref: P, component: Probe}}]}\n",
     "s.yaml:2:85: field 'sprite' of Image takes Sprite, not Probe"},
    {"object for an asset field", "objects:\n  - {name: P, components: [{type: Probe, clip: {ref: P}}]}\n",
     "s.yaml:2:54: field 'clip' of Probe takes AudioClip, not object 'P'"},
    {"unknown asset", "objects:\n  - {name: P, components: [{type: Probe, clip: {asset: clik}}]}\n",
     "s.yaml:2:56: unknown asset 'clik'"},
    {"asset of another type", "objects:\n  - {name: P, components: [{type: Probe, clip: {asset: dot}}]}\n",
     "s.yaml:2:56: field 'clip' of Probe takes AudioClip, not asset 'dot' (Sprite)"},
    {"duplicate siblings", "objects:\n  - name: P\n    children:\n      - {name: L}\n      - {name: L}\n",
     "s.yaml:5:16: duplicate name 'L' among siblings (first at line 4)"},
    {"object without name", "objects:\n  - {tag: Player}\n", "s.yaml:2:5: an object needs a name"},
    {"unknown object key", "objects:\n  - {name: P, scale: [1, 1, 1]}\n",
     "s.yaml:2:15: unknown key 'scale' of object 'P' (name, tag, active, position, rotation, components, children)"},
    {"rotation", "objects:\n  - {name: P, rotation: 90}\n",
     "s.yaml:2:25: 'rotation' of object 'P' takes a rotation [x, y, z] in degrees, not '90'"},
    {"repeated key", "objects:\n  - {name: P, active: true, active: false}\n", "s.yaml:2:29: key 'active' is given twice"},
    {"unknown method", "objects:\n  - {name: P, components: [{type: Probe, onFire: [{target: P, method: Explode}]}]}\n",
     "s.yaml:2:71: unknown method 'Explode' of GameObject"},
    {"component method on the object",
     "objects:\n  - {name: P, components: [{type: Probe, onFire: [{target: P, method: Hear}]}]}\n",
     "s.yaml:2:71: unknown method 'Hear' of GameObject"},
    {"wrong argument kind",
     "objects:\n  - {name: P, components: [{type: Probe, onFire: [{target: P, method: SetActive, arg: maybe}]}]}\n",
     "s.yaml:2:87: method 'SetActive' of GameObject takes a bool (true or false), not 'maybe'"},
    {"argument for none",
     "objects:\n  - {name: P, components: [{type: Probe, onFire: [{target: P, component: Probe, method: Hear, arg: 1}]}]}\n",
     "s.yaml:2:100: method 'Hear' of Probe takes no argument"},
    {"missing argument", "objects:\n  - {name: P, components: [{type: Probe, onFire: [{target: P, method: SetActive}]}]}\n",
     "s.yaml:2:71: method 'SetActive' of GameObject needs an argument: a bool (true or false)"},
    {"object argument of another type",
     "objects:\n  - {name: P, components: [{type: Probe, onFire: [{target: P, component: Probe, method: HearObject, arg: {asset: dot}}]}]}\n",
     "s.yaml:2:114: method 'HearObject' of Probe takes GameObject, not asset 'dot' (Sprite)"},
    {"enum argument",
     "objects:\n  - {name: P, components: [{type: Probe, onFire: [{target: P, component: Probe, method: HearMood, arg: Sad}]}]}\n",
     "s.yaml:2:104: method 'HearMood' of Probe takes one of Calm, Angry (or its number), not 'Sad'"},
    {"event of two values needs the argument",
     "objects:\n  - {name: P, components: [{type: Probe, onPair: [{target: P, component: Probe, method: HearMood}]}]}\n",
     "s.yaml:2:89: method 'HearMood' of Probe needs an argument: one of Calm, Angry (or its number)"},
    {"binding target", "objects:\n  - {name: P, components: [{type: Probe, onFire: [{target: Q, method: Hear}]}]}\n",
     "s.yaml:2:60: no object 'Q' in this file"},
    {"binding component",
     "objects:\n  - {name: P, components: [{type: Probe, onFire: [{target: L, component: Probe, method: Hear}]}]}\n  - {name: L}\n",
     "s.yaml:2:74: object 'L' has no Probe"},
    {"binding key", "objects:\n  - {name: P, components: [{type: Probe, onFire: [{target: P, call: Hear}]}]}\n",
     "s.yaml:2:63: unknown key 'call' in a binding (target, component, method, arg)"},
    {"binding without method", "objects:\n  - {name: P, components: [{type: Probe, onFire: [{target: P}]}]}\n",
     "s.yaml:2:51: a binding needs a method"},
};

// GoogleTest builds a new fixture object for each row, so the loader's errors and assets do not
// carry over from one case to the next.
class BrokenSceneTest : public ::testing::TestWithParam<Broken> {
protected:
    // Declared before the loader, so it is constructed first and destroyed last: the world exists
    // for as long as the loader does.
    TestWorld w;
    ContentLoader content{kContent};
};

TEST_P(BrokenSceneTest, GivesItsOneMessageWithLineAndColumn) {
    // Needed by rows that name a real asset: "asset of another type" expects dot to be known as a
    // Sprite, and without this call it could only be an unknown asset. ASSERT ends the case here,
    // because the comparisons below mean nothing without the assets.
    ASSERT_TRUE(content.LoadAssets());
    // Starts empty, so the check after the build shows that a refused scene hands over no roots,
    // not even for objects that had nothing wrong with them.
    std::vector<Ref<GameObject>> roots;
    // The first argument only labels the messages. The text comes from the row, so no file of that
    // name is needed, but each expected message in the scene table has to begin with it.
    EXPECT_FALSE(content.BuildSceneFromText("s.yaml", GetParam().text, roots));
    EXPECT_TRUE(roots.empty());
    // Compares the whole list, so a second message that merely follows from the first mistake
    // fails the case just as a wrong column does. A vector with one infinite item, for example,
    // must give one message for the list at column 50 and none for the item.
    EXPECT_EQ(content.Errors(), std::vector<std::string>{GetParam().message});
}

// Shared by both suites. GoogleTest allows only letters, digits and underscores in a parameter's
// name, while the labels in the tables contain spaces.
std::string CaseName(const ::testing::TestParamInfo<Broken>& info) {
    std::string name;
    // The cast is needed because isalnum is defined only for unsigned char values and EOF, and a
    // plain char may be negative. "float not finite" becomes float_not_finite.
    for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// A new row in the table becomes a test by itself. The full name, as a filter needs it, is built
// like Scenes/BrokenSceneTest.GivesItsOneMessageWithLineAndColumn/int.
INSTANTIATE_TEST_SUITE_P(Scenes, BrokenSceneTest, ::testing::ValuesIn(kBrokenScenes), CaseName);

// Clips, sprites and templates share one set of names. In the "duplicate name" row the clip a is
// named at 1:16 and the sprite a at 2:18: the later one is the mistake, and its message points
// back to the first. "template name taken" does the same with a sprite and a template.
const Broken kBrokenAssets[] = {
    {"unknown section", "clip: []\n", "a.yaml:1:1: unknown key 'clip' in the asset file (clips, sprites, materials, data, templates)"},
    {"clip without length", "clips: [{name: a}]\n", "a.yaml:1:9: clip 'a' needs a length"},
    {"clip length", "clips: [{name: a, length: long}]\n", "a.yaml:1:27: field 'length' of AudioClip takes a number, not 'long'"},
    {"asset without name", "sprites: [{}]\n", "a.yaml:1:11: an asset needs a name"},
    {"duplicate name", "clips: [{name: a, length: 1}]\nsprites: [{name: a}]\n",
     "a.yaml:2:18: duplicate asset name 'a' (first at a.yaml:1:16)"},
    {"unknown pass", "materials: [{name: m, passes: [noise, blur]}]\n",
     "a.yaml:1:39: unknown pass kind 'blur' (invert, noise)"},
    {"unknown data type", "data: [{type: LevelInfo, name: d}]\n", "a.yaml:1:15: unknown data asset type 'LevelInfo'"},
    {"component as data", "data: [{type: Probe, name: d}]\n", "a.yaml:1:15: 'Probe' is not a data asset type"},
    {"data field", "data: [{type: ProbeData, name: d, levl: 1}]\n", "a.yaml:1:35: unknown field 'levl' of ProbeData"},
    {"data referring to an object", "data: [{type: ProbeData, name: d, music: {ref: P}}]\n",
     "a.yaml:1:48: a data asset refers to assets only, not to the object 'P'"},
    {"data referring to an unknown asset", "data: [{type: ProbeData, name: d, music: {asset: x}}]\n",
     "a.yaml:1:50: unknown asset 'x'"},
    {"template path", "templates:\n  - {name: T, components: [{type: Probe, other: {ref: P}}]}\n",
     "a.yaml:2:55: no object 'P' in this file"},
    {"template name taken", "sprites: [{name: T}]\ntemplates:\n  - {name: T}\n",
     "a.yaml:3:12: duplicate asset name 'T' (first at a.yaml:1:18)"},
};

// A class of its own although its members equal those of BrokenSceneTest: GoogleTest runs each
// TEST_P of a suite with the rows of all its instantiations, so a shared class would send scene
// rows through the asset test and asset rows through the scene test.
class BrokenAssetsTest : public ::testing::TestWithParam<Broken> {
protected:
    TestWorld w;
    ContentLoader content{kContent};
};

TEST_P(BrokenAssetsTest, GivesItsOneMessageWithLineAndColumn) {
    // The fixture assets are not loaded here, so the row's text is all that the loader has to
    // resolve names against. That is why asset x is unknown and why the object P of the template
    // row is looked for in this text only.
    EXPECT_FALSE(content.LoadAssetsFromText("a.yaml", GetParam().text));
    EXPECT_EQ(content.Errors(), std::vector<std::string>{GetParam().message});
}

// Labels have to be unique only within this table, since the suite's name already separates these
// tests from the scene cases.
INSTANTIATE_TEST_SUITE_P(Assets, BrokenAssetsTest, ::testing::ValuesIn(kBrokenAssets), CaseName);

}  // namespace

// Aliases let a short file name a tree again and again, or inside itself.
TEST(AliasTest, ATreeInsideItselfIsRefused) {
    TestWorld w;
    ContentLoader content{kContent};
    std::vector<Ref<GameObject>> roots;
    // The list anchored as a holds the object A, whose children are that same list, so A contains
    // A without end. Only the depth limit ends the descent, and the message points to 2:5, the one
    // place where the text shows A.
    EXPECT_FALSE(content.BuildSceneFromText("s.yaml", "objects: &a\n  - name: A\n    children: *a\n", roots));
    // Guards the index below, and shows that the descent ends with one message and not with one
    // for each level it had entered.
    ASSERT_EQ(content.Errors().size(), 1u);
    EXPECT_EQ(content.Errors()[0], "s.yaml:2:5: objects nested more than 64 deep");
}

TEST(AliasTest, ATreeRepeatedWithoutMeasureIsRefused) {
    TestWorld w;
    ContentLoader content{kContent};
    // Each level names the one before twice: 2^20 objects from 20 lines.
    std::string text = "objects:\n  - {name: L0, children: &c0 [{name: A}, {name: B}]}\n";
    // Level 0 has 2 objects, and each later level has A and B with a full copy of the level before
    // under both: 2 + 2 * 2 = 6, then 2 + 2 * 6 = 14, then 30. The tree is little more than 20
    // deep, well under the limit of 64, so it must be the count that stops it and not the depth.
    for (int i = 1; i <= 20; ++i) {
        const std::string prev = "*c" + std::to_string(i - 1);
        // For i = 1 this defines the anchor c1 and uses c0 twice. The lines must come in rising
        // order, because YAML accepts an alias only after its anchor. Siblings have different
        // names throughout, so no duplicate-name message gets in the way.
        text += "  - {name: L" + std::to_string(i) + ", children: &c" + std::to_string(i) + " [{name: A, children: " + prev +
                "}, {name: B, children: " + prev + "}]}\n";
    }
    std::vector<Ref<GameObject>> roots;
    EXPECT_FALSE(content.BuildSceneFromText("s.yaml", text, roots));
    // The limit has to end the whole build: going on with the remaining copies would repeat the
    // message.
    ASSERT_EQ(content.Errors().size(), 1u);
    // Placed at whichever repeated object ran out, which the file shows only once.
    EXPECT_THAT(content.Errors()[0], ::testing::MatchesRegex("s\\.yaml:[0-9]+:[0-9]+: too many objects and values in one file"));
}
