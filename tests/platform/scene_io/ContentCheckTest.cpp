#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "SceneTypes.h"
#include "platform/scene_io/ContentCheck.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A content directory of its own for each test.
class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("duskroad-check-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::string File(const std::string& name) const { return (dir / name).string(); }
    int Check() { return CheckContent(dir.string(), out); }

    fs::path dir;
    std::ostringstream out;
};

TEST_F(ContentCheckTest, GoodContentPassesSilently) {
    Write("build.yaml", "scenes: [A]\n");
    Write("assets.yaml", "clips: [{name: c, length: 1}]\n");
    Write("scenes/A.yaml", "objects:\n  - {name: P, components: [{type: Probe, clip: {asset: c}}]}\n");
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(ContentCheckTest, EveryProblemOfEveryFileIsPrinted) {
    Write("build.yaml", "scenes: [A, B, A]\n");
    Write("assets.yaml", "clips: [{name: c, length: 1}, {name: d, length: x}]\n");
    // Not on the build list, checked all the same.
    Write("scenes/Extra.yaml", "objects:\n  - {name: P, components: [{type: Probe, clip: {asset: d}, count: x}]}\n");
    Write("scenes/A.yaml", "objects:\n  - {name: P, components: [{type: Probe, clip: {asset: c}, flag: 1}]}\n");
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
    ASSERT_EQ(::mkfifo(File("scenes/Pipe.yaml").c_str(), 0600), 0);
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(out.str(), File("scenes/Pipe.yaml") + ":1:1: cannot read the scene file: it is not a regular file\n");
}

TEST_F(ContentCheckTest, AMissingBuildListIsAProblem) {
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(out.str(), File("build.yaml") + ":1:1: cannot read the build list: there is no such file\n");
}

}  // namespace
