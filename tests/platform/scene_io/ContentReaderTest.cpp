/*
 * Tests which files ContentReader::ReadText accepts and what reason it gives for the others, then
 * how ContentLoader passes such a reason on. Each reader test works on one path in a directory of
 * its own, and a table of small functions puts something unreadable there. The last test covers
 * another limit, the nesting depth of lists and maps in a YAML text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/scene_io/ContentLoader.h"
#include "platform/scene_io/ContentReader.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A directory of the test's own, with one would-be content file "f.yaml" in it.
class ContentReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("duskroad-reader-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Only the path is set here. Nothing exists at it until a test or a case's make function
        // creates it, which the "Missing" case relies on.
        file = (dir / "f.yaml").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string file;
};

// Binary mode keeps the file at exactly the given size, which matters for the tests one byte apart
// at the bound.
void WriteBytes(const std::string& path, size_t size) { std::ofstream(path, std::ios::binary) << std::string(size, '#'); }

TEST_F(ContentReaderTest, ARegularFileUpToTheBoundIsReadWhole) {
    // Exactly the bound is still accepted; the case OneBytePastTheBound shows that one more byte
    // is not.
    WriteBytes(file, ContentReader::kMaxFileBytes);
    std::string text, why;
    ASSERT_TRUE(ContentReader::ReadText(file, text, &why)) << why;
    EXPECT_EQ(text.size(), ContentReader::kMaxFileBytes);
    // Through a link too.
    fs::create_symlink(file, dir / "link.yaml");
    // Leaves out the third argument, so a caller that does not need the reason can do without it.
    EXPECT_TRUE(ContentReader::ReadText((dir / "link.yaml").string(), text));
}

struct Refused {
    const char* name;
    // Puts the case's file, directory, FIFO or link at the given path. It returns nothing, which
    // the ASSERT_EQ in the Fifo case requires.
    std::function<void(const std::string& path)> make;
    const char* why;
};

class RefusedFile : public ContentReaderTest, public ::testing::WithParamInterface<Refused> {};

// None of them is waited on: a FIFO without a writer or a link to an endless device would hang.
TEST_P(RefusedFile, IsRefusedAtOnceWithItsReason) {
    GetParam().make(file);
    // Filled beforehand so that the last check can show that a refused read leaves the caller's
    // text alone.
    std::string text = "kept", why;
    EXPECT_FALSE(ContentReader::ReadText(file, text, &why));
    EXPECT_EQ(why, GetParam().why);
    EXPECT_EQ(text, "kept");
}

// LinkToDevZero is judged by what the link leads to and not for being a link, since a link to a
// regular file is read in the test above.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(Refused{"Missing", [](const std::string&) {}, "there is no such file"},
                      Refused{"Directory", [](const std::string& p) { fs::create_directory(p); }, "it is a directory"},
                      Refused{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                              "it is not a regular file"},
                      Refused{"LinkToDevZero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
                              "it is not a regular file"},
                      Refused{"OneBytePastTheBound", [](const std::string& p) { WriteBytes(p, ContentReader::kMaxFileBytes + 1); },
                              "it is larger than 1 MiB, the most a content file may be"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentReaderTest, ASceneFileThatCannotBeReadSaysWhy) {
    testing_support::TestWorld w;
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "build.yaml") << "scenes: [A]\n";
    ASSERT_EQ(::mkfifo((dir / "scenes" / "A.yaml").c_str(), 0600), 0);
    ContentLoader content(dir.string());
    // Succeeds although A.yaml is a FIFO: the scene file is read only when BuildScene asks for it,
    // so its problem appears there, placed at 1:1 because no text was read.
    ASSERT_TRUE(content.Load());
    std::vector<Ref<GameObject>> roots;
    EXPECT_FALSE(content.BuildScene("A", roots));
    EXPECT_EQ(content.Errors(),
              std::vector<std::string>{(dir / "scenes" / "A.yaml").string() + ":1:1: cannot read the scene file: it is not a regular file"});
}

TEST(YamlNesting, TooDeepSaysSo) {
    testing_support::TestWorld w;
    ContentLoader content(DUSKROAD_SOURCE_DIR "/tests/platform/scene_io/fixtures/content");
    // The 600 brackets pass the limit of 500. The key x is not one that an object has, but the
    // single error expected below is about the nesting, so reading ends before keys are looked at.
    const std::string text = "objects:\n  - {name: P, x: " + std::string(600, '[') + std::string(600, ']') + "}\n";
    std::vector<Ref<GameObject>> roots;
    EXPECT_FALSE(content.BuildSceneFromText("s.yaml", text, roots));
    ASSERT_EQ(content.Errors().size(), 1u);
    EXPECT_NE(content.Errors()[0].find("lists and maps nested more than 500 deep"), std::string::npos) << content.Errors()[0];
}

}  // namespace
