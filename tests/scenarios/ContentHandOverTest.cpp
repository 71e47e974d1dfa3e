#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/LevelData.h"
#include "platform/scene_io/ContentCheck.h"
#include "platform/scene_io/ContentFiles.h"
#include "platform/scene_io/ContentLoader.h"
#include "platform/scene_io/SceneBuilder.h"
#include "scenarios/Launch.h"

using namespace engine;

namespace {

// The level list of the gameplay scene's game manager, as built.
const LevelData* FirstLevel(const std::vector<Ref<GameObject>>& roots) {
    for (const auto& root : roots)
        if (auto manager = root->GetComponent<GameManager>(); manager && !manager->levels.empty())
            return manager->levels[0].get();
    return nullptr;
}

class ContentHandOver : public ::testing::Test {
protected:
    void SetUp() override {
        std::ostringstream out;
        ASSERT_EQ(CheckContent(scenarios::kContent, out, *files), 0) << out.str();
        ASSERT_TRUE(content.Load());
    }
    void TearDown() override {
        SceneBuilder::Discard(first);
        SceneBuilder::Discard(again);
    }

    std::shared_ptr<ContentFiles> files = std::make_shared<ContentFiles>();
    ContentLoader content{scenarios::kContent, files};
    std::vector<Ref<GameObject>> first, again;
};

// The first load of a scene takes the objects the check built, made with the assets the loader
// took from it too; a later load builds afresh.
TEST_F(ContentHandOver, TheFirstLoadOfASceneTakesWhatTheCheckBuilt) {
    ASSERT_TRUE(content.BuildScene("GameplayScene", first));
    std::vector<Ref<GameObject>> kept;
    EXPECT_FALSE(files->TakeScene(content.ScenePath("GameplayScene"), kept)) << "not taken from the check";
    EXPECT_TRUE(files->TakeScene(content.ScenePath("MainMenu"), kept));
    SceneBuilder::Discard(kept);
    ASSERT_TRUE(content.BuildScene("GameplayScene", again));
    ASSERT_EQ(first.size(), again.size());
    EXPECT_NE(first[0].get(), again[0].get());
    const LevelData* level = content.Asset<LevelData>("Level1Data").get();
    ASSERT_TRUE(level);
    EXPECT_EQ(FirstLevel(first), level);
    EXPECT_EQ(FirstLevel(again), level);
}

// Assets read afresh are not those the check's scenes were built with: none of those is taken.
TEST_F(ContentHandOver, AssetsReadAgainLeaveTheCheckedScenesUntaken) {
    ASSERT_TRUE(content.LoadAssets());
    std::vector<Ref<GameObject>> kept;
    EXPECT_FALSE(files->TakeScene(content.ScenePath("MainMenu"), kept));
    ASSERT_TRUE(content.BuildScene("GameplayScene", first));
    EXPECT_EQ(FirstLevel(first), content.Asset<LevelData>("Level1Data").get());
}

}  // namespace
