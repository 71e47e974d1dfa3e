/*
 * Holds YamlBlockReader, which takes only a limited style of YAML, against the full parser behind
 * YamlDocument::ParseEvents. Both results are turned into text trees that include each node's
 * place, so a wrong line or column fails as surely as a wrong value. Texts in the style must be
 * read and give the same tree; the others must be refused, which leaves them to the parser. The
 * last test checks that YamlDocument::Parse gives the parser's answer in both situations.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/scene_io/ContentReader.h"
#include "platform/scene_io/YamlBlockReader.h"
#include "platform/scene_io/YamlDocument.h"
#include "support/YamlDump.h"

using namespace engine;
using testing_support::YamlTree;

namespace {

// What the YAML parser makes of a text, as a tree with its places.
std::string ParserTree(std::string_view text) {
    // Calls ParseEvents and not Parse, so the expected tree comes from the parser itself. A text
    // it refuses becomes "no document", which differs from the tree of a document that was read.
    const auto doc = YamlDocument::ParseEvents(text);
    return doc ? YamlTree(*doc) : "no document";
}

// Every file the game reads at start-up is in the style, and reads as the parser reads it.
TEST(YamlBlockReaderContent, ReadsEveryFileAsTheParserDoes) {
    size_t files = 0;
    for (const char* dir : {"/content", "/tests/platform/scene_io/fixtures/content"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DUSKROAD_SOURCE_DIR + std::string(dir))) {
            // The walk also yields directories and files of other kinds; these are passed over and
            // not counted.
            if (entry.path().extension() != ".yaml") continue;
            std::string text;
            ASSERT_TRUE(ContentReader::ReadText(entry.path().string(), text)) << entry.path();
            const auto doc = YamlBlockReader::Read(text);
            // Only files under /content have to be in the style. A fixture may be refused, but one
            // that is accepted must still match the parser's tree.
            if (std::string(dir) == "/content") {
                EXPECT_TRUE(doc) << entry.path() << " is not in the block style";
            }
            if (doc) {
                EXPECT_EQ(YamlTree(*doc), ParserTree(text)) << entry.path();
            }
            ++files;
        }
    // Without this, a wrong path or an almost empty folder would let the test pass with hardly a
    // file compared.
    EXPECT_GT(files, 5u);
}

struct Case {
    const char* what;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case. A
// failure then shows the short title in place of the raw members.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Test names may hold only letters, digits and underscores, so "list at the key's column" becomes
// list_at_the_key_s_column. Titles that differ only in punctuation would collide within a suite.
std::string Named(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class YamlBlockStyle : public testing::TestWithParam<Case> {};

TEST_P(YamlBlockStyle, ReadsAsTheParserDoes) {
    const auto doc = YamlBlockReader::Read(GetParam().text);
    // Stops here when the text is refused, because the next line dereferences the document.
    ASSERT_TRUE(doc) << GetParam().text;
    EXPECT_EQ(YamlTree(*doc), ParserTree(GetParam().text)) << GetParam().text;
}

// Each title names the feature its text is there for. In "back out by two", the key d ends the
// maps of both b and a at once.
INSTANTIATE_TEST_SUITE_P(
    Texts, YamlBlockStyle,
    testing::Values(
        Case{"nested maps and lists", "# head\nobjects:\n  - name: A\n    components:\n      - type: T\n        x: 1\n  - name: B\n"},
        Case{"list at the root", "- a\n- b: 1\n  c: 2\n-   d\n"},
        Case{"item on the next line", "-\n  a: 1\n- # note\n  - x\n"},
        Case{"indented root", "   a: 1\n   b:\n     - c\n"},
        Case{"flows", "a: [1, -2, {x: y z, w: []}, {}]\nb: {ref: A/B, n: [ 1 ,2 ]}\n"},
        Case{"nulls", "a: ~\nb: null\nc: [Null, NULL, nUll]\n~: {null: x}\n"},
        Case{"quotes", "a: \"x: y, #z\"\nb: 'it''s'\nc: [\"q\", '']\nd: \"\"  # empty\n"},
        Case{"plain texts", "a: b c   \nb: x#y\nc: http://h/p:1\nd: -3.5e-2\ne: ---\nf: a - b ...\n"},
        Case{"comments and blank lines", "\n\n# c\na: 1 # one\n\n   # deep comment\nb: 2\n  \n# end"},
        Case{"keys", "a b: 1\nc:d: 2\n-e: 3\nf  : 4\n"},
        Case{"no line end at the end", "a:\n  - [x]"},
        Case{"back out by two", "a:\n  b:\n    c: 1\nd: 2\n"}),
    Named);

class YamlBlockOther : public testing::TestWithParam<Case> {};

// Left to the parser, whose answer (a document or its message) stands.
TEST_P(YamlBlockOther, IsLeftToTheParser) { EXPECT_FALSE(YamlBlockReader::Read(GetParam().text)) << GetParam().text; }

// Being refused does not mean being wrong: a list at its key's column is valid YAML, while the
// text of "bad indent" is not. The reader has to turn down both sorts rather than guess. The last
// text is built in code, with 150 lists inside each other.
INSTANTIATE_TEST_SUITE_P(
    Texts, YamlBlockOther,
    testing::Values(
        Case{"nothing", ""}, Case{"only comments", "# a\n\n"}, Case{"a scalar root", "hello\n"},
        Case{"a flow root", "{a: 1}\n"}, Case{"empty value", "a:\nb: 1\n"}, Case{"empty item", "- \n- a\n"},
        Case{"list at the key's column", "a:\n- x\n"}, Case{"text over lines", "a: b\n  c\n"},
        Case{"flow over lines", "a: [1,\n  2]\n"}, Case{"tab", "a:\t1\n"}, Case{"carriage return", "a: 1\r\n"},
        Case{"byte order mark", "\xef\xbb\xbf" "a: 1\n"}, Case{"non-ASCII", "a: \xc3\xa9\n"},
        Case{"anchor and alias", "a: &x 1\nb: *x\n"}, Case{"tag", "a: !!str 1\n"}, Case{"block scalar", "a: |\n  x\n"},
        Case{"escape", "a: \"x\\ty\"\n"}, Case{"document marker", "a: 1\n---\nb: 2\n"}, Case{"directive", "%YAML 1.1\n"},
        Case{"second map in a value", "a: b: c\n"}, Case{"trailing comma", "a: [1, 2, ]\n"}, Case{"empty flow entry", "a: [1, , 2]\n"},
        Case{"pair in a list", "a: [x: 1]\n"}, Case{"colon without space", "a: {x:1}\n"}, Case{"quoted key", "\"a\": 1\n"},
        Case{"comment after a quote", "a: \"x\"#c\n"}, Case{"more after a quote", "a: 'x' y\n"}, Case{"list in an item", "- - a\n"},
        Case{"bad indent", "a:\n    b: 1\n  c: 2\n"}, Case{"item where a key belongs", "a: 1\n- b\n"},
        Case{"flow in a plain text", "a: b]\n"}, Case{"question mark", "? a\n: b\n"},
        Case{"deep", "a: " + std::string(150, '[') + std::string(150, ']') + "\n"}),
    Named);

// What the style takes reads as the parser reads it; the rest keeps the parser's answer.
TEST(YamlBlockReaderParse, GivesTheParsersAnswerEitherWay) {
    // One text in the style, one with an anchor and alias that the style leaves out, and one with
    // a list that is never closed, which fails both ways.
    for (const std::string text : {"a: [1, {b: c}]\n", "a: &x 1\nb: *x\n", "a: [1\n"}) {
        YamlError fast, full;
        const auto a = YamlDocument::Parse(text, &fast);
        const auto b = YamlDocument::ParseEvents(text, &full);
        // Either both give a document or neither does; past this point, checking a alone is enough
        // to know about b.
        ASSERT_EQ(a != nullptr, b != nullptr) << text;
        if (a) EXPECT_EQ(YamlTree(*a), YamlTree(*b)) << text;
        else EXPECT_EQ(fast.message, full.message) << text;
    }
}

}  // namespace
