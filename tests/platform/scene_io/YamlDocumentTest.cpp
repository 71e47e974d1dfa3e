/*
 * Checks the tree, the places and the error messages that YamlDocument gives for a text. Most of
 * the work is done by a table: Dump turns a text into a tree or an error as one string, which is
 * compared with the expected string. Aliases are tested through the nodes themselves, since what
 * matters there is which node is reached. The last test goes through YamlReader and Diagnostics,
 * where places count from 1 and not from 0.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/YamlDocument.h"
#include "platform/scene_io/YamlReader.h"
#include "support/YamlDump.h"

using namespace engine;

namespace {

// A tree has one node to a line, with line and column counted from 0. "a: 1" gives 0:0 {1 for a
// map of one pair, then 0:0 'a' and 0:3 '1'. Lists are written with [ and their size, nulls as ~,
// and texts in quotes.
std::string Dump(const std::string& text) {
    YamlError error;
    const auto doc = YamlDocument::Parse(text, &error);
    // The same "line:column" form, with the word error in front, so a failure cannot pass for a
    // tree.
    if (!doc) return "error " + std::to_string(error.mark.line) + ":" + std::to_string(error.mark.column) + " " + error.message;
    return testing_support::YamlTree(*doc);
}

struct Case {
    const char* what;
    std::string text;
    std::string tree;
};

// Shows the title in failure output; it must stay in the namespace of Case to be found.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class YamlDocumentRead : public testing::TestWithParam<Case> {};

TEST_P(YamlDocumentRead, GivesTheTreeWithItsPlaces) { EXPECT_EQ(Dump(GetParam().text), GetParam().tree) << GetParam().text; }

// The readers tell an empty value from an empty text, and place messages by these marks.
INSTANTIATE_TEST_SUITE_P(
    Texts, YamlDocumentRead,
    testing::Values(
        Case{"no document", "# only a comment\n", "-1:-1 ~\n"},
        Case{"plain nulls", "[~, null, Null, NULL, nUll, '', \"~\", !!str null]\n",
             "0:0 [8\n0:1 ~\n0:4 ~\n0:10 ~\n0:16 ~\n0:22 'nUll'\n0:28 ''\n0:32 '~'\n0:37 'null'\n"},
        // An empty value is placed where what follows it starts.
        Case{"empty map values", "a:\nb:   # c\n  c:\nd: 1\n", "0:0 {3\n0:0 'a'\n1:0 ~\n1:0 'b'\n2:2 {1\n2:2 'c'\n3:0 ~\n3:0 'd'\n3:3 '1'\n"},
        Case{"empty items", "- \n- a\n-\n", "0:0 [3\n1:0 ~\n1:2 'a'\n3:0 ~\n"},
        Case{"empty with a tag", "a: !x\nb: &n\n", "0:0 {2\n0:0 'a'\n0:3 ''\n1:0 'b'\n1:3 ~\n"},
        Case{"first document only", "a: 1\n---\nb: [\n", "0:0 {1\n0:0 'a'\n0:3 '1'\n"},
        // Columns count bytes, and a byte order mark is not counted.
        Case{"columns in bytes", "\xc3\xa9t\xc3\xa9: [\xe2\x82\xac, x]\n", "0:0 {1\n0:0 '\xc3\xa9t\xc3\xa9'\n0:7 [2\n0:8 '\xe2\x82\xac'\n0:13 'x'\n"},
        Case{"error context in bytes", "\xc3\xa9: [a\n",
             "error 1:0 YAML syntax: did not find expected ',' or ']' while parsing a flow sequence started at line 1, column 5"},
        Case{"byte order mark", "\xef\xbb\xbf" "a: 1\nb: 2\n", "0:0 {2\n0:0 'a'\n0:3 '1'\n1:0 'b'\n1:3 '2'\n"},
        Case{"windows line ends", "a: 1\r\nb:\r\n  - x\r\n", "0:0 {2\n0:0 'a'\n0:3 '1'\n1:0 'b'\n2:2 [1\n2:4 'x'\n"},
        Case{"no line end at the end", "a: 1\nb:", "0:0 {2\n0:0 'a'\n0:3 '1'\n1:0 'b'\n1:0 ~\n"},
        Case{"undefined alias", "a: *x\n", "error 0:3 YAML syntax: found undefined alias 'x'"},
        Case{"bytes that are no text", "a: \xff\n", "error 0:3 YAML syntax: invalid leading UTF-8 octet"},
        Case{"nesting", std::string(500, '[') + std::string(500, ']'), "error 0:499 lists and maps nested more than 500 deep"}),
    [](const testing::TestParamInfo<Case>& info) {
        // Turns a title into a valid test name: "byte order mark" becomes byte_order_mark.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(YamlDocumentAlias, IsTheNodeItsAnchorNames) {
    // Anchor p is given twice, so b and d use the same alias name for different nodes, and l
    // contains itself.
    const auto doc = YamlDocument::Parse("a: &p {x: 1}\nb: *p\nc: &p 2\nd: *p\nl: &l [*l]\n");
    ASSERT_TRUE(doc);
    const YamlNode root = doc->Root();
    // Has to hold before the indexed reads below, which go up to index 4.
    ASSERT_EQ(root.size(), 5u);
    EXPECT_EQ(root.Value(1).Mark().line, 0);  // the map of 'a', not a copy
    EXPECT_EQ(root.Value(1).Value(0).Scalar(), "1");
    EXPECT_EQ(root.Value(3).Scalar(), "2");  // a name given again names the later value
    const YamlNode list = root.Value(4);
    // Going three items in leads back to the same list each time, so the column is still that of
    // l's value.
    EXPECT_EQ(list.Item(0).Item(0).Item(0).Mark().column, list.Mark().column);  // a list that holds itself
}

TEST(YamlDocumentError, IsOneMessageAtFileLineAndColumn) {
    Diagnostics diagnostics;
    YamlReader reader("s.yaml", diagnostics);
    std::shared_ptr<const YamlDocument> doc;
    EXPECT_FALSE(reader.Parse("a: 1\nb: [c\n", doc));
    // Checked first because the next line reads element 0.
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Messages()[0],
              "s.yaml:3:1: YAML syntax: did not find expected ',' or ']' while parsing a flow sequence started at line 2, "
              "column 4");
}

}  // namespace
