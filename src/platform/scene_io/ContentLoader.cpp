#include "platform/scene_io/ContentLoader.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene_io/AssetLibrary.h"
#include "platform/scene_io/ContentReader.h"
#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/SceneBuilder.h"

namespace engine {

struct ContentLoader::State {
    std::string directory;
    std::vector<std::string> buildList;
    AssetLibrary assets;
    Diagnostics diagnostics;

    ~State() {
        // Templates refer into their own trees; nothing else breaks those circles.
        SceneBuilder::Discard(assets.Templates());
    }

    std::string Path(const std::string& name) const { return (std::filesystem::path(directory) / name).string(); }

    bool BuildScene(const std::string& scene, std::vector<Ref<GameObject>>& roots) {
        diagnostics.Clear();
        const std::string file = Path("scenes/" + scene + ".yaml");
        std::string text;
        if (!ContentReader::ReadText(file, text)) {
            diagnostics.Add(file, 1, 1, "cannot read the scene file");
            return false;
        }
        return ContentReader::Scene(file, text, assets, diagnostics, roots);
    }
};

ContentLoader::ContentLoader(std::string directory) : state_(std::make_shared<State>()) {
    state_->directory = std::move(directory);
}

ContentLoader::~ContentLoader() = default;

const std::string& ContentLoader::Directory() const { return state_->directory; }

bool ContentLoader::Load() {
    Diagnostics all;
    bool ok = LoadBuildList();
    all.Append(state_->diagnostics);
    ok = LoadAssets() && ok;
    all.Append(state_->diagnostics);
    state_->diagnostics = all;
    return ok;
}

bool ContentLoader::LoadBuildList() {
    state_->diagnostics.Clear();
    const std::string file = state_->Path("build.yaml");
    std::string text;
    if (!ContentReader::ReadText(file, text)) {
        state_->diagnostics.Add(file, 1, 1, "cannot read the build list");
        return false;
    }
    std::vector<ContentReader::SceneEntry> scenes;
    if (!ContentReader::BuildList(file, text, state_->diagnostics, scenes)) return false;
    state_->buildList.clear();
    for (const auto& s : scenes) state_->buildList.push_back(s.name);
    return true;
}

bool ContentLoader::LoadAssets() {
    const std::string file = state_->Path("assets.yaml");
    std::string text;
    if (!std::filesystem::exists(file)) {
        state_->diagnostics.Clear();
        return true;
    }
    if (!ContentReader::ReadText(file, text)) {
        state_->diagnostics.Clear();
        state_->diagnostics.Add(file, 1, 1, "cannot read the asset file");
        return false;
    }
    return LoadAssetsFromText(file, text);
}

bool ContentLoader::LoadAssetsFromText(const std::string& file, const std::string& text) {
    state_->diagnostics.Clear();
    AssetLibrary library;
    if (!ContentReader::Assets(file, text, state_->diagnostics, library)) {
        SceneBuilder::Discard(library.Templates());
        return false;
    }
    state_->assets = std::move(library);
    return true;
}

const std::vector<std::string>& ContentLoader::BuildList() const { return state_->buildList; }

Ref<Object> ContentLoader::FindAsset(std::string_view name) const { return state_->assets.Find(name); }

std::string ContentLoader::ScenePath(std::string_view scene) const {
    return state_->Path("scenes/" + std::string(scene) + ".yaml");
}

bool ContentLoader::BuildScene(const std::string& scene, std::vector<Ref<GameObject>>& roots) {
    return state_->BuildScene(scene, roots);
}

bool ContentLoader::BuildSceneFromText(const std::string& file, const std::string& text, std::vector<Ref<GameObject>>& roots) {
    state_->diagnostics.Clear();
    return ContentReader::Scene(file, text, state_->assets, state_->diagnostics, roots);
}

const std::vector<std::string>& ContentLoader::Errors() const { return state_->diagnostics.Messages(); }

void ContentLoader::Install(Engine& engine) {
    engine.SetBuildList(state_->buildList);
    engine.SetSceneFactory([state = state_](const std::string& name, std::vector<Ref<GameObject>>& roots) {
        if (state->BuildScene(name, roots)) return true;
        for (const auto& message : state->diagnostics.Messages()) Log::Error(message);
        return false;
    });
}

}  // namespace engine
